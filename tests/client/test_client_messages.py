#!/usr/bin/env python3
"""The real client against what other programs on the desktop can do to it:
messages posted or sent with payloads of their choosing, ids in config.ini
that a renamed installer makes up, and a second start while the first client
has no window yet. Under Wine + Xvfb against the demo sites."""
import os
import tempfile
import time
import unittest
from pathlib import Path
from urllib.parse import parse_qs, urlsplit

from orvel import demo_sites, session, winetest

WM_USER, WM_APP, WM_TIMER = 0x400, 0x8000, 0x113
WM_CLOSE, WM_ENDSESSION, WM_LBUTTONDOWN, WM_LBUTTONUP = 0x10, 0x16, 0x201, 0x202
WM_OPEN_GAME_WINDOW, WM_GAME_WINDOW_CLOSED = WM_USER + 100, WM_USER + 101
# The kit's own messages: task wake-up, layered paint, shadow re-placement.
KIT_MESSAGES = [WM_APP + 0x3A0, WM_APP + 0x3A1, WM_APP + 0x3A2, WM_APP + 0x3A3]
FOREIGN_PAYLOADS = [0x10, 0xDEADBEEF, 0x7FFE0000, 0xFFFFFFFF]
# Ids a renamed installer can carry: each would change the access address.
UID = "7&m=game#x"
SUID = "a+b c%41=?\u00e9"
GAME_CLOSE = 18  # the close button, from the game window's right edge


class ForeignInput(session.ClientTestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = winetest.Prefix.fresh()
        cls.work = Path(tempfile.mkdtemp(prefix="client-msg-", dir=os.environ.get("ORVEL_SCRATCH")))
        cls.install = session.ClientInstall(cls.prefix, uid=UID, suid=SUID)
        probe = "file:///" + cls.prefix.winpath(cls.install.probe).replace("\\", "/")
        cls.sites = session.DemoSites(cls.work, probe_file_url=probe)

    def post(self, hwnd, msg, wparam, lparam):
        winetest.wininfo("post", hwnd, msg, wparam, lparam, prefix=self.prefix)

    def access_queries(self):
        return [parse_qs(urlsplit(p).query, keep_blank_values=True)
                for p in self.sites.paths("portal") if p.startswith(demo_sites.ACCESS_PATH)]

    def test_foreign_messages_and_ids(self):
        self.with_client(self.run_foreign_messages)

    def run_foreign_messages(self, client):
        # Ids that hold "m=game", "&" or "#" reach the portal as written and
        # do not open the game in place of the login page.
        login = self.window("Game_login", "the login window shown", timeout=90)
        start = self.window("Game_start")
        [query] = self.access_queries()
        self.assertEqual((query["name"], query["uid"], query["suid"]), (["brsv2"], [UID], [SUID]))
        self.assertFalse(self.windows("Game_client"), "no game window from the access address")

        # Made-up payloads for the client's private messages and the kit's
        # own, and a WM_NCCREATE sent with an object pointer of our choosing.
        targets = [start["hwnd"], login["hwnd"]]
        targets += [w["hwnd"] for w in self.windows("ShadowWindow", visible=False)]
        for hwnd in targets:
            for payload in FOREIGN_PAYLOADS:
                for msg in [WM_OPEN_GAME_WINDOW, WM_GAME_WINDOW_CLOSED] + KIT_MESSAGES:
                    self.post(hwnd, msg, payload, payload)
                # A timer message whose lParam would be called as a timer procedure.
                self.post(hwnd, WM_TIMER, payload, payload)
            winetest.wininfo("sendcreate", hwnd, 0x10, prefix=self.prefix)
        # The session goes on: the login opens the game window. Its address is
        # posted to the start window after all of the above, and the windows
        # share one thread whose posted messages are handled in order.
        x, y = demo_sites.center("portal", "login")
        game = winetest.click_until(login["x"] + x, login["y"] + y,
                                    lambda: (self.windows("Game_client") or [None])[0],
                                    "the game window after the login", timeout=40)
        self.assertIsNone(client.poll(), "the client survived the foreign messages")
        self.assertEqual(len(self.windows("Game_client", visible=False)), 1, "one game window")
        self.sites.wait_path("game", lambda p: p.startswith("/play/?m=game"), "the game page")
        # Someone else's "game window closed" while it is shown changes nothing.
        self.post(start["hwnd"], WM_GAME_WINDOW_CLOSED, 0, 0)
        self.post(start["hwnd"], WM_OPEN_GAME_WINDOW, 0, 0x10)
        # Nor a click posted at the hidden start window's close button, a
        # posted end of the session (the system sends it), or a close of the
        # kit's message-only task window (found by its class).
        at_close = session.START_CLOSE[0] | (session.START_CLOSE[1] << 16)
        self.post(start["hwnd"], WM_LBUTTONDOWN, 1, at_close)
        self.post(start["hwnd"], WM_LBUTTONUP, 0, at_close)
        self.post(start["hwnd"], WM_ENDSESSION, 1, 0)
        tasks = winetest.wininfo("messageonly", "KitTaskWindow", prefix=self.prefix)
        self.assertTrue(tasks, "the kit's task window")
        for w in tasks:
            self.post(w["hwnd"], WM_CLOSE, 0, 0)
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            self.assertFalse(self.windows("Game_start"), "start window shown by a foreign post")
            time.sleep(0.3)
        self.assertEqual(len(self.windows("Game_client")), 1, "one game window")
        self.assertIsNone(client.poll(), "the client still runs")

        # The real return reloads the login page once: the foreign "closed"
        # message at the start window earlier reloaded nothing.
        winetest.click_until(game["x"] + game["w"] - GAME_CLOSE, game["y"] + 16,
                             lambda: not self.windows("Game_client"), "the game window closed")
        start = self.window("Game_start", "the start window back")
        self.sites.wait_path("portal", lambda p: p.startswith(demo_sites.ACCESS_PATH),
                             "the access page reloaded", count=2)
        self.assertEqual(len(self.access_queries()), 2, "loads of the access page")
        self.assertEqual(session.close_client(self.prefix, client, start), 0, "client exit code")

    def test_second_start_before_the_first_has_a_window(self):
        # Both start at once: whichever takes the lock runs, the other waits
        # for its window, brings it forward and ends; nothing starts twice.
        first = self.install.start()
        second = self.install.start()
        clients = [first, second]
        try:
            ended = winetest.wait_for(lambda: [c for c in clients if c.poll() is not None], 90,
                                      what="one of the two starts ended")
            self.assertEqual(len(ended), 1, "exactly one start ended")
            self.assertEqual(ended[0].returncode, 0)
            self.assertTrue(self.windows("Game_start"),
                            "the start that ended waited for the running client's window")
            running = next(c for c in clients if c is not ended[0])
            start = self.window("Game_start")
            self.assertEqual(len(self.windows("Game_start", visible=False)), 1, "one start window")
            self.assertEqual(session.close_client(self.prefix, running, start), 0)
        finally:
            for c in clients:
                if c.poll() is None:
                    c.kill()


if __name__ == "__main__":
    unittest.main(verbosity=2)
