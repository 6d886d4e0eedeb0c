#!/usr/bin/python3
"""Makes the fonts a Windows desktop has, under their Windows family names,
from Debian's free fonts. Pages and the kit ask for these families; without
any font in C:\\windows\\Fonts the engine's renderer crashes on the first text."""
import sys
from pathlib import Path
from fontTools.ttLib import TTFont, TTCollection

LIB = Path("/usr/share/fonts/truetype/liberation")
WQY = Path("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")

# (file written, source, family names {windows language id: name}, style)
FONTS = [
    ("arial.ttf", LIB / "LiberationSans-Regular.ttf", {0x409: "Arial"}, "Regular"),
    ("arialbd.ttf", LIB / "LiberationSans-Bold.ttf", {0x409: "Arial"}, "Bold"),
    ("times.ttf", LIB / "LiberationSerif-Regular.ttf", {0x409: "Times New Roman"}, "Regular"),
    ("timesbd.ttf", LIB / "LiberationSerif-Bold.ttf", {0x409: "Times New Roman"}, "Bold"),
    ("cour.ttf", LIB / "LiberationMono-Regular.ttf", {0x409: "Courier New"}, "Regular"),
    ("micross.ttf", LIB / "LiberationSans-Regular.ttf", {0x409: "Microsoft Sans Serif"}, "Regular"),
    ("segoeui.ttf", LIB / "LiberationSans-Regular.ttf", {0x409: "Segoe UI"}, "Regular"),
    ("segoeuib.ttf", LIB / "LiberationSans-Bold.ttf", {0x409: "Segoe UI"}, "Bold"),
    ("msyh.ttf", WQY, {0x409: "Microsoft YaHei", 0x804: "微软雅黑"}, "Regular"),
    # The kit asks for the Chinese name whatever the locale; a copy whose
    # every family record says so is found under any user language.
    ("msyhcn.ttf", WQY, {0x409: "微软雅黑"}, "Regular"),
]


def load(src):
    if src.suffix == ".ttc":
        return TTCollection(str(src)).fonts[0]
    return TTFont(str(src))


def rename(font, families, style):
    name = font["name"]
    name.names = [n for n in name.names if n.nameID not in (1, 2, 3, 4, 6, 16, 17)]
    for lang, family in families.items():
        full = family if style == "Regular" else f"{family} {style}"
        ps = "".join(c for c in full if c.isascii() and c.isalnum()) or "MicrosoftYaHei"
        for nid, text in ((1, family), (2, style), (3, full), (4, full), (6, ps)):
            name.setName(text, nid, 3, 1, lang)
            if lang == 0x409 and text.isascii():
                name.setName(text, nid, 1, 0, 0)


def main(out):
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    reg = []
    for file, src, families, style in FONTS:
        font = load(src)
        rename(font, families, style)
        font.save(str(out / file))
        for family in families.values():
            label = family if style == "Regular" else f"{family} {style}"
            reg.append(f'"{label} (TrueType)"="{file}"')
    text = ("Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\r\n"
            + "\r\n".join(reg) + "\r\n")
    (out / "fonts.reg").write_bytes(b"\xff\xfe" + text.encode("utf-16-le"))


if __name__ == "__main__":
    main(sys.argv[1])
