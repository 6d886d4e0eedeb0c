#!/usr/bin/python3
"""Draws the client's window pictures into client/resources/themes/default,
and the programs' icon into client/orvelbrsvgw.ico; or the start artwork,
which shows the product version, into one file.

The pictures and the icon are committed; run this again after changing a
drawing. The artwork is drawn by the build for the version of
cmake/product.cmake (its cef/main1.png in the staged resources). Drawing is
deterministic (seeded noise), so a rerun without changes gives the same files.
Usage: scripts/draw_resources.py [theme folder]
       scripts/draw_resources.py --artwork FILE VERSION
"""
import io
import math
import os
import random
import re
import struct
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
THEME = sys.argv[1] if len(sys.argv) == 2 else os.path.join(
    ROOT, "client", "resources", "themes", "default")
FONT_DIR = "/usr/share/fonts/truetype/liberation"
SS = 4  # supersampling of small glyphs

GREY = (0x8E, 0x99, 0xA6, 255)
WHITE = (255, 255, 255, 255)
RED = (0xC6, 0x35, 0x35, 255)
GOLD = (0xE8, 0xC2, 0x6A, 255)


def font(name, size):
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


def save(img, *parts):
    path = os.path.join(THEME, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)


def supersampled(size, paint):
    """Paints at SS times the size, then scales down for smooth edges."""
    w, h = size
    big = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    paint(ImageDraw.Draw(big), SS)
    return big.resize((w, h), Image.LANCZOS)


# ---- glyphs of the window buttons (12 x 12, drawn at dest 4,4,16,16) ----

def glyph(kind, color):
    def paint(d, s):
        lw = int(1.4 * s)
        if kind == "min":
            d.line([(1 * s, 6 * s), (11 * s, 6 * s)], fill=color, width=lw)
        elif kind == "max":
            d.rectangle([1 * s, 1 * s, 11 * s - 1, 11 * s - 1], outline=color, width=lw)
        elif kind == "restore":
            d.rectangle([1 * s, 4 * s, 8 * s, 11 * s - 1], outline=color, width=lw)
            d.line([(4 * s, 4 * s), (4 * s, 1 * s), (11 * s - 1, 1 * s),
                    (11 * s - 1, 8 * s), (8 * s, 8 * s)], fill=color, width=lw)
        elif kind == "close":
            d.line([(1.5 * s, 1.5 * s), (10.5 * s, 10.5 * s)], fill=color, width=lw)
            d.line([(10.5 * s, 1.5 * s), (1.5 * s, 10.5 * s)], fill=color, width=lw)
        elif kind == "menu":
            for y in (2, 6, 10):
                d.line([(1 * s, y * s), (11 * s, y * s)], fill=color, width=lw)
        elif kind == "settings":
            d.ellipse([2 * s, 2 * s, 10 * s, 10 * s], outline=color, width=lw)
            d.ellipse([5 * s, 5 * s, 7 * s, 7 * s], fill=color)
            for a in range(0, 360, 45):
                r0, r1 = 4 * s, 5.8 * s
                c = 6 * s
                x0, y0 = c + r0 * math.cos(math.radians(a)), c + r0 * math.sin(math.radians(a))
                x1, y1 = c + r1 * math.cos(math.radians(a)), c + r1 * math.sin(math.radians(a))
                d.line([(x0, y0), (x1, y1)], fill=color, width=lw)
        elif kind == "refresh":
            d.arc([2 * s, 2 * s, 10 * s, 10 * s], 40, 340, fill=color, width=lw)
            d.polygon([(9 * s, 0.5 * s), (11.5 * s, 3.5 * s), (7.5 * s, 4 * s)], fill=color)
        elif kind == "recycle":
            d.rectangle([3 * s, 4 * s, 9 * s, 11 * s], outline=color, width=lw)
            d.line([(1 * s, 3 * s), (11 * s, 3 * s)], fill=color, width=lw)
            d.line([(5 * s, 1 * s), (7 * s, 1 * s)], fill=color, width=lw)
    return supersampled((12, 12), paint)


def plate(size, fill, radius=3):
    """A rounded state background (mouse-over or pressed)."""
    def paint(d, s):
        w, h = size
        d.rounded_rectangle([0, 0, w * s - 1, h * s - 1], radius=radius * s, fill=fill)
    return supersampled(size, paint)


def plate_with_glyph(size, fill, kind, color):
    img = plate(size, fill)
    img.alpha_composite(glyph(kind, color), (4, 4))
    return img


def draw_window_buttons():
    hovered = (255, 255, 255, 46)
    pushed = (255, 255, 255, 82)
    for kind in ("min", "max", "restore", "close"):
        save(glyph(kind, GREY), "public", "button", f"btn_wnd_gray_{kind}.png")
    for kind in ("min", "max", "restore"):
        save(plate((20, 20), hovered), "public", "button", f"btn_wnd_gray_{kind}_hovered.png")
        save(plate((20, 20), pushed), "public", "button", f"btn_wnd_gray_{kind}_pushed.png")
    save(plate_with_glyph((20, 20), RED, "close", WHITE),
         "public", "button", "btn_wnd_white_close_hovered.png")
    save(plate_with_glyph((20, 20), (0x9E, 0x24, 0x24, 255), "close", WHITE),
         "public", "button", "btn_wnd_white_close_pushed.png")
    # The remaining general-purpose styles of the global file.
    for kind in ("min", "max", "close", "menu"):
        save(glyph(kind, WHITE), "public", "button", f"btn_wnd_white_{kind}.png")
    save(glyph("settings", GREY), "public", "button", "btn_wnd_gray_settings.png")
    for kind in ("refresh", "recycle"):
        save(glyph(kind, GREY), "public", "button", f"btn_{kind}.png")
    save(glyph("close", GREY), "public", "button", "btn_delete.png")
    save(glyph("close", (0xA8, 0xA8, 0xA8, 255)), "public", "button", "btn_del_search.png")


def draw_head_mask():
    def paint(d, s):
        d.rectangle([0, 0, 40 * s, 40 * s], fill=(255, 255, 255, 255))
        d.ellipse([0, 0, 40 * s - 1, 40 * s - 1], fill=(0, 0, 0, 0))
    save(supersampled((40, 40), paint), "public", "headmask", "icon_headimage_mask_40x40.png")


# ---- the start window's sprite sheets: three 29 x 30 frames ----

def main_button_sheet(kind):
    frames = [((10, 14, 28, 170), (0xD8, 0xDE, 0xE8, 255)),
              ((0xC6, 0x35, 0x35, 235) if kind == "close" else (0x3A, 0x5C, 0x9E, 235), WHITE),
              ((0x8E, 0x22, 0x22, 255) if kind == "close" else (0x24, 0x3E, 0x72, 255), WHITE)]
    sheet = Image.new("RGBA", (29, 90), (0, 0, 0, 0))
    for i, (bg, fg) in enumerate(frames):
        def paint(d, s, bg=bg, fg=fg):
            d.rounded_rectangle([1 * s, 1 * s, 28 * s - 1, 29 * s - 1], radius=5 * s, fill=bg,
                                outline=(0xE8, 0xC2, 0x6A, 150), width=s)
            lw = int(1.8 * s)
            if kind == "close":
                d.line([(9.5 * s, 10 * s), (19.5 * s, 20 * s)], fill=fg, width=lw)
                d.line([(19.5 * s, 10 * s), (9.5 * s, 20 * s)], fill=fg, width=lw)
            else:
                d.line([(9 * s, 15 * s), (20 * s, 15 * s)], fill=fg, width=lw)
        sheet.alpha_composite(supersampled((29, 30), paint), (0, 30 * i))
    save(sheet, "cef", f"{kind}.png")


# ---- the shadow picture: nine parts with 30-pixel corners, 14-pixel band ----

def draw_shadow():
    size, band = 64, 14
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    px = img.load()
    for y in range(size):
        for x in range(size):
            dx = max(band - x, 0, x - (size - 1 - band))
            dy = max(band - y, 0, y - (size - 1 - band))
            d = math.hypot(dx, dy)
            if 0 < d <= band:
                a = int(96 * (1 - d / band) ** 2)
                px[x, y] = (0, 0, 0, a)
    save(img, "public", "bk", "bk_shadow.png")


# ---- the start artwork, 1316 x 787 ----

W, H = 1316, 787
PANEL = (140, 180, 1176, 786)
LOGIN = (496, 251, 1097, 607)  # the login window covers exactly this
FOOTER_TOP = 741


def lerp(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(len(a)))


def sky(w, h):
    img = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(img)
    stops = [(0.0, (10, 16, 40)), (0.45, (44, 34, 92)), (0.72, (140, 72, 96)),
             (0.86, (214, 128, 88)), (1.0, (236, 176, 112))]
    for y in range(h):
        t = y / (h - 1)
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                d.line([(0, y), (w, y)], fill=lerp(c0, c1, (t - t0) / (t1 - t0)) + (255,))
                break
    return img


def ridge(rng, w, base, amplitude, roughness):
    pts, y = [], base
    for x in range(0, w + 24, 24):
        y += rng.uniform(-roughness, roughness)
        y = max(base - amplitude, min(base + amplitude, y))
        pts.append((x, y))
    return pts


def draw_artwork(path, version):
    rng = random.Random(20261221)
    pw, ph = PANEL[2] - PANEL[0], PANEL[3] - PANEL[1]
    scene = sky(pw, ph)
    d = ImageDraw.Draw(scene)
    for _ in range(260):  # stars in the upper sky
        x, y = rng.randrange(pw), rng.randrange(int(ph * 0.5))
        r = rng.choice((0.6, 0.8, 1.2, 1.6))
        a = rng.randrange(120, 255)
        d.ellipse([x - r, y - r, x + r, y + r], fill=(255, 250, 230, a))
    glow = Image.new("RGBA", (pw, ph), (0, 0, 0, 0))  # the moon and its halo
    ImageDraw.Draw(glow).ellipse([150, 60, 330, 240], fill=(255, 236, 190, 110))
    scene.alpha_composite(glow.filter(ImageFilter.GaussianBlur(36)))
    d.ellipse([205, 115, 275, 185], fill=(255, 244, 214, 255))
    layers = [(ph * 0.62, 70, 18, (58, 44, 92)), (ph * 0.72, 60, 22, (34, 28, 64)),
              (ph * 0.84, 40, 16, (18, 16, 38))]
    for i, (base, amp, rough, color) in enumerate(layers):
        if i == len(layers) - 1:  # the castle stands behind the nearest hills
            castle(ImageDraw.Draw(scene), 70, int(ph * 0.86))
        pts = ridge(rng, pw, base, amp, rough)
        d.polygon(pts + [(pw, ph), (0, ph)], fill=color + (255,))
        fog = Image.new("RGBA", (pw, ph), (0, 0, 0, 0))
        ImageDraw.Draw(fog).rectangle([0, base - 10, pw, base + 30], fill=(230, 170, 140, 40))
        scene.alpha_composite(fog.filter(ImageFilter.GaussianBlur(14)))
    mask = Image.new("L", (pw, ph), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, pw - 1, ph - 1], radius=20, fill=255)

    art = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    spire(art)
    art.paste(scene, PANEL[:2], mask)
    ad = ImageDraw.Draw(art)
    ad.rounded_rectangle(PANEL, radius=20, outline=(0xE8, 0xC2, 0x6A, 200), width=2)
    news_panel(art)
    login_frame(art)
    ad.rounded_rectangle([1080, 193, 1166, 237], radius=8, fill=(8, 10, 24, 150),
                         outline=(0xE8, 0xC2, 0x6A, 120), width=1)
    footer(art, version)
    logo(art)
    art.save(path, optimize=True)


def castle(d, x, ground):
    dark = (10, 10, 24, 255)
    d.rectangle([x, ground - 120, x + 210, ground], fill=dark)
    for i in range(0, 210, 18):  # battlements
        d.rectangle([x + i, ground - 132, x + i + 9, ground - 120], fill=dark)
    for tx, th, tw in ((x - 10, 210, 46), (x + 80, 260, 52), (x + 190, 190, 40)):
        d.rectangle([tx, ground - th, tx + tw, ground], fill=dark)
        d.polygon([(tx - 6, ground - th), (tx + tw / 2, ground - th - 60),
                   (tx + tw + 6, ground - th)], fill=dark)
    for wx, wy in ((x + 98, 200), (x + 14, 160), (x + 150, 80), (x + 60, 70), (x + 202, 140)):
        d.rectangle([wx, ground - wy, wx + 7, ground - wy + 12], fill=(255, 196, 110, 255))


def spire(art):
    """The castle's high tower reaches above the panel (transparent around)."""
    d = ImageDraw.Draw(art)
    dark = (12, 12, 28, 255)
    x = 318
    d.rectangle([x, 120, x + 44, 420], fill=dark)
    d.polygon([(x - 10, 122), (x + 22, 26), (x + 54, 122)], fill=dark)
    d.line([(x + 22, 26), (x + 22, 4)], fill=dark, width=3)
    d.polygon([(x + 23, 6), (x + 44, 12), (x + 23, 18)], fill=(0xC6, 0x35, 0x35, 255))
    d.rectangle([x + 17, 160, x + 27, 178], fill=(255, 196, 110, 255))


def login_frame(art):
    l, t, r, b = LOGIN
    layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    d.rounded_rectangle([l - 14, t - 14, r + 14, b + 14], radius=12, fill=(6, 8, 20, 170))
    d.rounded_rectangle([l - 14, t - 14, r + 14, b + 14], radius=12, outline=GOLD, width=2)
    d.rectangle([l - 4, t - 4, r + 3, b + 3], outline=(0xE8, 0xC2, 0x6A, 140), width=1)
    for cx, cy in ((l - 14, t - 14), (r + 14, t - 14), (l - 14, b + 14), (r + 14, b + 14)):
        d.polygon([(cx, cy - 8), (cx + 8, cy), (cx, cy + 8), (cx - 8, cy)], fill=GOLD)
    d.rectangle([l, t, r - 1, b - 1], fill=(14, 18, 36, 255))  # under the login window
    f = font("LiberationSans-Regular.ttf", 18)
    d.text(((l + r) // 2, (t + b) // 2), "Connecting to the Brisvane realm…", font=f,
           fill=(200, 206, 220, 255), anchor="mm")
    art.alpha_composite(layer)


def news_panel(art):
    layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    box = (170, 300, 462, 600)
    d.rounded_rectangle(box, radius=10, fill=(6, 8, 20, 150), outline=(0xE8, 0xC2, 0x6A, 110))
    title = font("LiberationSans-Bold.ttf", 18)
    body = font("LiberationSans-Regular.ttf", 15)
    d.text((188, 316), "NEWS", font=title, fill=GOLD)
    d.line([(188, 344), (444, 344)], fill=(0xE8, 0xC2, 0x6A, 90), width=1)
    items = ["Season III: The Sunken Crown", "New realm \u201cAshfall\u201d opens",
             "Winter festival events", "Patch notes 3.2.1", "Guild wars: sign-ups open"]
    for i, text in enumerate(items):
        y = 360 + i * 44
        d.ellipse([190, y + 6, 196, y + 12], fill=GOLD)
        d.text((206, y), text, font=body, fill=(226, 228, 236, 255))
        d.text((206, y + 19), "12-%02d" % (20 - i), font=font("LiberationSans-Regular.ttf", 12),
               fill=(150, 156, 176, 255))
    art.alpha_composite(layer)


def footer(art, version):
    layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    d.rectangle([PANEL[0] + 2, FOOTER_TOP, PANEL[2] - 2, PANEL[3] - 14], fill=(4, 6, 14, 200))
    d.rounded_rectangle([PANEL[0] + 2, FOOTER_TOP, PANEL[2] - 2, PANEL[3] - 2], radius=18,
                        fill=(4, 6, 14, 200))
    d.line([(PANEL[0] + 2, FOOTER_TOP), (PANEL[2] - 2, FOOTER_TOP)],
           fill=(0xE8, 0xC2, 0x6A, 120), width=1)
    f = font("LiberationSans-Regular.ttf", 13)
    d.text((PANEL[0] + 28, FOOTER_TOP + 23), "Official site   \u00b7   Support   \u00b7   Forum",
           font=f, fill=(190, 196, 212, 255), anchor="lm")
    d.text((PANEL[2] - 28, FOOTER_TOP + 23), "Brisvane \u00a9 2026   v" + version, font=f,
           fill=(150, 156, 176, 255), anchor="rm")
    art.alpha_composite(layer)


def logo(art):
    f = font("LiberationSerif-Bold.ttf", 104)
    layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    pos = (392, 178)
    glow = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    ImageDraw.Draw(glow).text(pos, "Brisvane", font=f, fill=(255, 170, 60, 200), anchor="ls",
                              stroke_width=10, stroke_fill=(255, 140, 40, 160))
    art.alpha_composite(glow.filter(ImageFilter.GaussianBlur(10)))
    d.text(pos, "Brisvane", font=f, fill=(0xF6, 0xD8, 0x8C, 255), anchor="ls", stroke_width=3,
           stroke_fill=(60, 30, 10, 255))
    sub = font("LiberationSerif-Italic.ttf", 22)
    d.text((pos[0] + 6, pos[1] + 30), "Chronicles of the Sunken Crown", font=sub,
           fill=(240, 226, 200, 255), anchor="ls", stroke_width=1, stroke_fill=(30, 20, 10, 255))
    art.alpha_composite(layer)


# ---- the programs' icon: the castle's spire under the moon, gold on night ----

ICON = os.path.join(ROOT, "client", "orvelbrsvgw.ico")
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def icon_picture(size):
    """Painted at 4 x 256 and scaled down; small sizes get thicker lines."""
    big = 1024
    bold = 1.0 if size >= 48 else 1.6
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    back = sky(big, big)
    mask = Image.new("L", (big, big), 0)
    ImageDraw.Draw(mask).rounded_rectangle([16, 16, big - 17, big - 17], radius=180, fill=255)
    img.paste(back, (0, 0), mask)
    d = ImageDraw.Draw(img)
    d.ellipse([610, 150, 850, 390], fill=(255, 244, 214, 255))  # the moon
    dark = (12, 12, 28, 255)
    w = 150 * bold
    x = 512 - w / 2
    d.polygon([(x - 40 * bold, 420), (512, 120), (x + w + 40 * bold, 420)], fill=dark)
    d.rectangle([x, 410, x + w, 1000], fill=dark)
    d.rectangle([150, 700, 874, 1000], fill=dark)  # the wall and its battlements
    for i in range(150, 874, 120):
        d.rectangle([i, 640, i + 64, 700], fill=dark)
    d.rectangle([490, 520, 534, 600], fill=(255, 196, 110, 255))
    d.polygon([(514, 140), (620, 170), (514, 200)], fill=(0xC6, 0x35, 0x35, 255))
    d.rounded_rectangle([16, 16, big - 17, big - 17], radius=180, outline=GOLD,
                        width=int(28 * bold))
    return img.resize((size, size), Image.LANCZOS)


def dib_entry(img):
    """One icon image as a 32-bit DIB: the colours bottom-up, then the AND mask."""
    w, h = img.size
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = img.getpixel((x, y))
            pixels += bytes((b, g, r, a))
    row = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        bits = bytearray(row)
        for x in range(w):
            if img.getpixel((x, y))[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)


def draw_icon():
    """Every size as a DIB, which every Windows reads, but 256 as PNG."""
    images = []
    for size in ICON_SIZES:
        picture = icon_picture(size)
        if size == 256:
            out = io.BytesIO()
            picture.save(out, format="PNG", optimize=True)
            images.append((size, out.getvalue()))
        else:
            images.append((size, dib_entry(picture)))
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, body in images:
        data += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(body), offset)
        offset += len(body)
    with open(ICON, "wb") as f:
        f.write(data + b"".join(body for _, body in images))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--artwork":
        if not re.fullmatch(r"[0-9]+(\.[0-9]+){3}", sys.argv[3]):
            sys.exit(f"error: version {sys.argv[3]!r} is not four numbers")
        os.makedirs(os.path.dirname(os.path.abspath(sys.argv[2])), exist_ok=True)
        draw_artwork(sys.argv[2], sys.argv[3])
        return
    draw_icon()
    main_button_sheet("close")
    main_button_sheet("min")
    draw_window_buttons()
    draw_head_mask()
    draw_shadow()


if __name__ == "__main__":
    main()
