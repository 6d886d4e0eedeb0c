#!/usr/bin/env python3
"""The real client under a player's keys and mouse buttons: the engine's
history keys and its own context menu, in the login and the game window.
Under Wine + Xvfb against the demo sites; keys and clicks are real X input."""
import os
import tempfile
import time
import unittest
from pathlib import Path

from orvel import demo_sites, session, winetest

# The account field of the access page (demo_sites), in page pixels.
ACCOUNT = (495, 103)
BACKGROUND = (300, 20)  # no control there
TITLE_BAR = 32
GAME_CLOSE = 18  # the close button, from the game window's right edge
# Keys and buttons the engine has for history: Backspace (Shift+Backspace
# forward), Alt+Left/Right, the keyboard's own back key, and the mouse's back
# and forward buttons (X buttons 8 and 9, which Wine hands on as XBUTTON1/2).
HISTORY_KEYS = ["BackSpace", "shift+BackSpace", "alt+Left", "alt+Right", "XF86Back"]
HISTORY_BUTTONS = [8, 9]
QUIET = 3  # seconds in which nothing may follow a key that must do nothing


class PlayerInput(session.ClientTestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = winetest.Prefix.fresh()
        cls.work = Path(tempfile.mkdtemp(prefix="client-keys-", dir=os.environ.get("ORVEL_SCRATCH")))
        cls.install = session.ClientInstall(cls.prefix, uid="12345", suid="abc_7")
        probe = "file:///" + cls.prefix.winpath(cls.install.probe).replace("\\", "/")
        cls.sites = session.DemoSites(cls.work, probe_file_url=probe)

    def loads(self, site, page):
        return [p for p in self.sites.paths(site) if p.startswith(f"/report?event=loaded&page={page}")]

    def menus(self):
        return winetest.wininfo("find", "--class", "#32768", "--visible", prefix=self.prefix)

    def assert_no_menu(self, x, y, what):
        winetest.click(x, y, button=3)
        deadline = time.monotonic() + QUIET
        while time.monotonic() < deadline:
            self.assertFalse(self.menus(), f"an engine menu on {what}")
            time.sleep(0.3)

    def assert_quiet(self, site, page, before, what):
        deadline = time.monotonic() + QUIET
        while time.monotonic() < deadline:
            self.assertEqual(len(self.loads(site, page)), before, f"{what} went back in history")
            time.sleep(0.3)

    def press_history_keys(self, site, page, what):
        before = len(self.loads(site, page))
        for key in HISTORY_KEYS:
            winetest.xdotool("key", key)
        for button in HISTORY_BUTTONS:
            winetest.xdotool("click", button)
        self.assert_quiet(site, page, before, what)

    def test_history_keys_and_menus(self):
        self.with_client(self.run_input)

    def run_input(self, client):
        login = self.window("Game_login", "the login window shown", timeout=90)
        page = lambda p: (login["x"] + p[0], login["y"] + p[1])  # noqa: E731

        # A text field keeps its editing menu: the right-click arrives.
        winetest.click(*page(ACCOUNT), button=3)
        winetest.wait_for(self.menus, 20, what="the editing menu of the account field")
        winetest.xdotool("key", "Escape")
        winetest.wait_for(lambda: not self.menus(), 10, what="the editing menu closed")
        self.assert_no_menu(*page(BACKGROUND), "the login page")

        # In the account field Backspace edits: "Bob" becomes "Bo", and the
        # game window's title says so.
        winetest.click(*page(ACCOUNT))
        winetest.xdotool("key", "End")
        winetest.xdotool("key", "BackSpace")
        winetest.click(*page(demo_sites.center("portal", "login")))
        game = winetest.wait_for(lambda: [w for w in self.windows("Game_client") if w["text"]], 60,
                                 what="the game window")[0]
        self.assertEqual(game["text"], "S1-Bo", "Backspace in the field deleted one letter")
        winetest.wait_for(lambda: self.loads("game", "play"), 30, what="the game page")

        # The game window: no engine menu; the game's popup page loaded in
        # place leaves the game page in its history, which no key reaches.
        top = (game["x"], game["y"] + TITLE_BAR)
        self.assert_no_menu(top[0] + 300, top[1] + 300, "the game page")
        popup = demo_sites.center("game", "popup")
        winetest.click(top[0] + popup[0], top[1] + popup[1])
        winetest.wait_for(lambda: self.loads("game", "Popup"), 30, what="the popup page in place")
        winetest.click(top[0] + 300, top[1] + 300)
        self.press_history_keys("game", "play", "the game window")
        self.assert_no_menu(top[0] + 300, top[1] + 300, "the game's popup page")

        # Back at the start: the login page leads on to the news page, and
        # the history keys there do not bring the login page back.
        accesses = len(self.loads("portal", "access"))
        winetest.click_until(game["x"] + game["w"] - GAME_CLOSE, game["y"] + 16,
                             lambda: not self.windows("Game_client"), "the game window closed")
        winetest.wait_for(lambda: len(self.loads("portal", "access")) > accesses, 30,
                          what="the login page reloaded")
        login = self.window("Game_login", "the login window back")
        winetest.click_until(*page(demo_sites.center("portal", "wd")),
                             lambda: self.loads("game", "News"), "the news page")
        winetest.click(*page(BACKGROUND))
        self.press_history_keys("portal", "access", "the login window")

        start = self.window("Game_start")
        self.assertEqual(session.close_client(self.prefix, client, start), 0, "client exit code")


if __name__ == "__main__":
    unittest.main(verbosity=2)
