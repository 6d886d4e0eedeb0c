"""Black-box checks of the shipped windows in the kit's test host under Wine:
what the system sees of them (sizes, hit-test answers, the shadow companion,
the failure message box), found with the wininfo tool, and screenshots of
the start window and the game window for a person to look at.

Screenshots land in <build>/tests/kit/screenshots/.
"""
import subprocess
import time
import unittest

from orvel import winetest
from orvel.winetest import (HTBOTTOM, HTBOTTOMRIGHT, HTCAPTION, HTCLIENT, HTLEFT, HTTOP,
                      HTTOPLEFT, wait_for, wininfo)

TESTS = winetest.BUILD / "tests" / "kit"
HOST = TESTS / "kit_host.exe"
SHOTS = TESTS / "screenshots"


class Host:
    """kit_host showing one window; stopped at the end of the test."""

    def __init__(self, what):
        self.proc = winetest.Prefix.current().start_wine(
            [HOST, what], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def wait_exit(self, timeout=30):
        return self.proc.wait(timeout=timeout)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def find_one(cls, **kw):
    return wait_for(lambda: (winetest.find_win32(cls, visible=True, **kw) or [None])[0],
                    timeout=30, what=f"a visible {cls} window")


def hit(win, x, y):
    """WM_NCHITTEST at a point given relative to the window's top-left."""
    left, top = win["rect"][0], win["rect"][1]
    return wininfo("hittest", win["hwnd"], left + x, top + y)[0]["hit"]


def shoot(name, rect):
    """Screenshot of the screen, and the window's part of it."""
    SHOTS.mkdir(parents=True, exist_ok=True)
    full = SHOTS / f"{name}_screen.png"
    winetest.screenshot(full)
    l, t, r, b = rect
    l, t = max(l, 0), max(t, 0)
    subprocess.run(["convert", str(full), "-crop", f"{r - l}x{b - t}+{l}+{t}", "+repage",
                    str(SHOTS / f"{name}.png")], check=True)


class Windows(unittest.TestCase):
    def test_start_window(self):
        host = Host("start")
        try:
            win = find_one("Game_start")
            l, t, r, b = win["rect"]
            self.assertEqual((r - l, b - t), (1316, 787))
            self.assertEqual(win["client"], [1316, 787])
            self.assertFalse(win["style"] & 0x00C00000, "caption bits removed")
            self.assertTrue(win["exstyle"] & 0x00080000, "layered")
            for x, y, expected in [(10, 10, HTCAPTION), (700, 740, HTCAPTION),
                                   (700, 741, HTCLIENT), (700, 786, HTCLIENT),
                                   (1104, 215, HTCLIENT), (1141, 215, HTCLIENT),
                                   (1123, 215, HTCAPTION)]:
                self.assertEqual(hit(win, x, y), expected, (x, y))
            time.sleep(0.5)  # let the layered window reach the screen
            shoot("start_window", win["rect"])
            wininfo("close", win["hwnd"], check=True)
            self.assertEqual(host.wait_exit(), 0)
        finally:
            host.stop()

    def test_game_window_frame_and_shadow(self):
        host = Host("game")
        try:
            win = find_one("Game_client")
            l, t, r, b = win["rect"]
            w, h = r - l, b - t
            self.assertEqual((w, h), (1440, 860))
            self.assertFalse(win["exstyle"] & 0x00080000, "never layered")
            for x, y, expected in [(0, 0, HTTOPLEFT), (w // 2, 3, HTTOP), (3, h // 2, HTLEFT),
                                   (w // 2, h - 1, HTBOTTOM), (w - 1, h - 1, HTBOTTOMRIGHT),
                                   (w // 2, 20, HTCAPTION), (w // 2, 40, HTCLIENT),
                                   (w - 18, 16, HTCLIENT)]:
                self.assertEqual(hit(win, x, y), expected, (x, y))
            shadows = [s for s in winetest.find_win32("ShadowWindow", visible=True)
                       if s["pid"] == win["pid"]]
            self.assertEqual(len(shadows), 1)
            self.assertEqual(shadows[0]["rect"], [l - 14, t - 14, r + 14, b + 14])
            self.assertFalse(shadows[0]["enabled"])
            self.assertTrue(shadows[0]["exstyle"] & 0x20, "mouse goes through")
            time.sleep(0.5)
            shoot("game_window", [l - 14, t - 14, r + 14, b + 14])

            # Maximised: the resize borders are gone.
            wininfo("syscommand", win["hwnd"], "max", check=True)
            win = wait_for(lambda: next((x for x in wininfo("info", win["hwnd"])
                                         if x["zoomed"]), None), what="maximised")
            self.assertEqual(hit(win, 0, 0), HTCAPTION)
            self.assertEqual(hit(win, 3, 300), HTCLIENT)
            wininfo("close", win["hwnd"], check=True)
            self.assertEqual(host.wait_exit(), 0)
            self.assertEqual([s for s in winetest.find_win32("ShadowWindow")
                              if s["pid"] == win["pid"]], [])
        finally:
            host.stop()

    def test_broken_description_message_box(self):
        host = Host("broken")
        try:
            box = find_one("#32770", text="UI")
            texts = [c["text"] for c in wininfo("children", box["hwnd"])
                     if c["class"].lower() == "static"]
            self.assertIn("Failed to load xml file broken\\missing.xml", texts)
            # The error icon is a static control with SS_ICON (3).
            icons = [c for c in wininfo("children", box["hwnd"])
                     if c["class"].lower() == "static" and c["style"] & 0x1F == 3]
            self.assertEqual(len(icons), 1)
            wininfo("command", box["hwnd"], 1, check=True)  # IDOK
            self.assertEqual(host.wait_exit(), 3)  # creation failed
        finally:
            host.stop()

    def test_toast_closes_by_itself(self):
        host = Host("toast")
        try:
            toast = find_one("Toast")
            seen = time.monotonic()
            self.assertEqual(toast["owner"] != 0, True)
            self.assertEqual(host.wait_exit(timeout=20), 0)
            self.assertGreater(time.monotonic() - seen, 1.5)
        finally:
            host.stop()


if __name__ == "__main__":
    unittest.main()
