#!/usr/bin/env python3
"""The real client under Wine against pages and timing that work against it:
a login page that never ends its load, a page that floods the native bridge,
a renderer that dies, a page between the login and the game that leads
straight back in, a title too long for the title bar, and the keyboard focus
after switching programs with the keyboard only.
"""
import os
import subprocess
import tempfile
import unittest
from pathlib import Path

from orvel import demo_sites, session, winetest

ACCESS = "/game/s/wdAccess/?name=brsv2"
SCREEN = (1600, 1000)
TITLE_BAR = 32
TITLE_COLOUR = "1e2330"


class HostileSession(session.ClientTestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = winetest.Prefix.fresh()
        cls.work = Path(tempfile.mkdtemp(prefix="client-e2e-", dir=os.environ.get("ORVEL_SCRATCH")))
        # The channel makes the access page carry a picture that stalls.
        cls.install = session.ClientInstall(cls.prefix, uid="12345", suid=demo_sites.STALL_SUID)
        cls.sites = session.DemoSites(cls.work, probe_file_url="file:///C:/nothing.exe")
        cls.expected = f"{ACCESS}&uid=12345&suid={demo_sites.STALL_SUID}"

    def access_loads(self):
        return self.sites.paths("portal").count(self.expected)

    def test_session(self):
        self.with_client(self.run_session)

    def run_session(self, client):
        # A sub-resource that never arrives: the window shows anyway, with the
        # page's native function registered, while the picture still stalls.
        self.sites.wait_path("portal", lambda p: p == "/stall/", "the stalled picture", timeout=120)
        login = self.window("Game_login", "the login window shown before its load ended")
        self.assertNotIn("/stall/?done", self.sites.paths("portal"),
                         "shown only once the stalled load ended")
        mark = len(self.sites.requests())
        x, y = demo_sites.center("portal", "message")
        winetest.click_until(login["x"] + x, login["y"] + y,
                             lambda: self.reported("portal", "message", mark),
                             "ShowMessageBox answered on the stalled page")
        self.assertIn("error=false", self.reported("portal", "message", mark))

        # A thousand calls: every one answered, one toast on screen.
        mark = len(self.sites.requests())
        self.click_page(login, "portal", "flood")
        self.wait_reported("portal", "flood", mark, "every call of the flood answered", timeout=90)
        self.assertEqual(len(self.windows("Toast", visible=False)), 1, "toast windows")

        # The login page's renderer killed: the access page loads again.
        loads = self.access_loads()
        mark = len(self.sites.requests())
        # Ended from Windows with a failure code, as a crash or a task manager
        # ends it: a Linux signal to the Wine process is not reported to the
        # engine as an abnormal end here.
        winetest.wininfo("endchildren", session.EXE, "1", prefix=self.prefix, check=True)
        self.sites.wait_path("portal", lambda p: p == self.expected,
                             "the access page after the renderer ended", count=loads + 1, timeout=60)
        self.wait_reported("portal", "loaded", mark, "the access page loaded again")
        login = self.window("Game_login", "the login window")

        # A page between the login and the game sends the player straight
        # back in; the return from the game must not land there again.
        self.click_page(login, "portal", "hop")
        game = self.window("Game_client", "the game window by the page between")
        self.wait_reported("game", "loaded", mark, "the game page")
        self.check_title_text(game, minimum=10)
        hops = self.sites.paths("portal").count("/hop/?uid=12345")
        mark = len(self.sites.requests())
        winetest.click_until(game["x"] + game["w"] - 18, game["y"] + 16,
                             lambda: not self.windows("Game_client"), "the game window closed")
        self.wait_reported("portal", "loaded", mark, "the access page on the return",
                           predicate=lambda q: "page=access" in q)
        start = self.window("Game_start", "the start window back")
        login = self.window("Game_login", "the login window back")
        self.assertEqual(self.sites.paths("portal").count("/hop/?uid=12345"), hops,
                         "the page between was not loaded again")
        self.assertFalse(self.windows("Game_client", visible=False), "no game window reopened")

        # A title of 250 letters: the label is cut, the buttons stay reachable.
        mark = len(self.sites.requests())
        self.click_page(login, "portal", "long_title")
        game = winetest.wait_for(lambda: [w for w in self.windows("Game_client") if w["text"]], 60,
                                 what="the game window with its long title")[0]
        self.assertEqual(game["text"], "S1-" + demo_sites.LONG_NAME)
        self.wait_reported("game", "loaded", mark, "the game page")
        # Text reaches the room's right end: the title fills it, no further.
        self.assertGreater(session.light_pixels(game["x"] + game["w"] - 200, game["y"] + 8, 100, 16), 20,
                           "the long title runs up to the buttons")
        self.assertEqual(session.light_pixels(game["x"] + game["w"] - 80, game["y"] + 6, 74, 20), 0,
                         "no title text over the buttons")
        shots = Path(os.environ.get("ORVEL_SHOTS") or self.work)
        shots.mkdir(parents=True, exist_ok=True)
        shot = winetest.screenshot(shots / "client-long-title.png")
        print(f"screenshot of the game window with a long title: {shot}")

        # Focus after switching programs by keyboard only. Wine without a
        # window manager has no Alt+Tab; closing the other program with
        # Alt+F4 hands the activation back the same way (WM_ACTIVATE), as
        # Windows' Alt+Tab does. The page was never clicked.
        mark = len(self.sites.requests())
        winetest.xdotool("key", "k")
        self.wait_reported("game", "key", mark, "a key on the freshly opened game window",
                           predicate=lambda q: "key=k" in q)
        other = subprocess.Popen(["wine", "notepad"], env=self.prefix.env(**session.SAFE_ENV))
        try:
            winetest.wait_for(lambda: session.foreground_class(self.prefix) == "Notepad", 30,
                              what="notepad in the foreground")
            winetest.xdotool("key", "alt+F4")
            other.wait(30)
        finally:
            if other.poll() is None:
                other.kill()
                other.wait()
        winetest.wait_for(lambda: session.foreground_class(self.prefix) == "Game_client", 30,
                          what="the game window active again")
        mark = len(self.sites.requests())
        winetest.xdotool("key", "j")
        self.wait_reported("game", "key", mark, "a key after switching back",
                           predicate=lambda q: "key=j" in q)

        winetest.click_until(game["x"] + game["w"] - 18, game["y"] + 16,
                             lambda: not self.windows("Game_client"),
                             "the game window closed by its close button")
        start = self.window("Game_start", "the start window back")
        self.assertEqual(session.close_client(self.prefix, client, start), 0, "client exit code")

    def check_title_text(self, game, minimum):
        # The label's own text (not the window text), painted in white on the
        # title bar.
        winetest.wait_for(lambda: session.light_pixels(game["x"] + 12, game["y"] + 8, 120, 16) >= minimum,
                          10, what="the title label's text on the title bar")


if __name__ == "__main__":
    unittest.main(verbosity=2)
