#!/usr/bin/env python3
"""The real client against what other programs on the desktop can do to it:
messages posted or sent with payloads of their choosing, ids in config.ini
that a renamed installer makes up, and a second start while the first client
has no window yet. Under Wine + Xvfb against the demo sites."""
import os
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path
from urllib.parse import parse_qs, unquote, urlsplit

sys.path.insert(0, str(Path(__file__).resolve().parent))
import session  # noqa: E402
from session import demo_sites, winetest  # noqa: E402

WM_USER, WM_APP, WM_TIMER = 0x400, 0x8000, 0x113
WM_ACTIVATE, WA_INACTIVE, WA_ACTIVE = 0x6, 0, 1
WM_SHOWWINDOW, SW_PARENTCLOSING = 0x18, 1
WM_SYSCOMMAND, SC_RESTORE = 0x112, 0xF120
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

    def audio_reports(self, after):
        """What the game page reported of its sound since request number
        `after`: True for muted."""
        return [("muted=true" in q or "ctx=suspended" in q) for q in
                (unquote(r["path"]) for r in self.sites.requests()[after:] if r["site"] == "game")
                if q.startswith("/report?event=audio")]

    def wait_sound(self, muted, after, what, timeout=30):
        winetest.wait_for(lambda: muted in self.audio_reports(after), timeout, what=what)

    def page_clicks(self, after, name):
        return [r for r in self.sites.requests()[after:] if r["site"] == "portal"
                and r["path"].startswith("/report?event=click") and f"id={name}" in r["path"]]

    def post_click_to_engine(self, login, name):
        """A click posted at a link of the login page to every window of the
        engine inside the login window, at that window's own coordinates."""
        x, y = demo_sites.center("portal", name)
        engine = [w for w in winetest.wininfo("children", login["hwnd"], prefix=self.prefix)
                  if w["class"].startswith("Chrome_")]
        self.assertTrue(engine, "the engine's windows inside the login window")
        for w in engine:
            at = (login["x"] + x - w["rect"][0]) | ((login["y"] + y - w["rect"][1]) << 16)
            self.post(w["hwnd"], WM_LBUTTONDOWN, 1, at)
            self.post(w["hwnd"], WM_LBUTTONUP, 0, at)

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

        # A posted "parent closing" would hide the login window under the
        # start window's nose.
        self.post(login["hwnd"], WM_SHOWWINDOW, 0, SW_PARENTCLOSING)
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
        self.assertTrue(self.windows("Game_login"), "the login window still shown")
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
        winetest.wait_for(lambda: session.foreground_class(self.prefix) == "Game_client", 30,
                          what="the game window in the foreground")
        winetest.wait_for(lambda: self.audio_reports(0)[-1:] == [False], 30,
                          what="the game's sound on")
        # While the player is in the game: a "you are inactive" posted or
        # sent from another thread mutes nothing, nor does a claimed
        # activation of the hidden windows (it would take the focus from the
        # game). Wine tells a window of its real deactivation inside a
        # message another thread sent it (InSendMessageEx says "notify"),
        # where Windows tells it on the window's own thread, so who sent it
        # tells nothing: what counts is whether the window really is the
        # active one, with no other program in front.
        mark = len(self.sites.requests())
        for verb in ("post", "send"):
            winetest.wininfo(verb, game["hwnd"], WM_ACTIVATE, WA_INACTIVE, 0, prefix=self.prefix)
            for hwnd in (start["hwnd"], login["hwnd"]):
                winetest.wininfo(verb, hwnd, WM_ACTIVATE, WA_ACTIVE, 0, prefix=self.prefix)
        # Clicks posted into the hidden login page reach no link of it, and a
        # "restore" (the taskbar's, the system menu's) shows no hidden window.
        self.post_click_to_engine(login, "kefu")
        for verb in ("post", "send"):
            for hwnd in (start["hwnd"], login["hwnd"]):
                winetest.wininfo(verb, hwnd, WM_SYSCOMMAND, SC_RESTORE, 0, prefix=self.prefix)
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
            self.assertFalse(self.windows("Game_login"), "login window shown by a foreign post")
            time.sleep(0.3)
        self.assertEqual(len(self.windows("Game_client")), 1, "one game window")
        self.assertIsNone(client.poll(), "the client still runs")
        self.assertNotIn(True, self.audio_reports(mark), "the game muted by a forged deactivation")
        self.assertEqual(session.foreground_class(self.prefix), "Game_client",
                         "the game window still in the foreground")
        self.assertEqual(self.page_clicks(mark, "kefu"), [], "a click reached the hidden page")

        # With another program in front: a forged activation neither unmutes
        # the game nor takes the foreground; the player's own return does.
        other = subprocess.Popen(["wine", "notepad"], env=self.prefix.env(**session.SAFE_ENV))
        try:
            self.wait_sound(True, mark, "the game muted behind another program")
            mark = len(self.sites.requests())
            for verb in ("post", "send"):
                winetest.wininfo(verb, game["hwnd"], WM_ACTIVATE, WA_ACTIVE, 0, prefix=self.prefix)
            with self.assertRaises(TimeoutError, msg="the game unmuted by a forged activation"):
                self.wait_sound(False, mark, "no sound back", timeout=3)
            self.assertEqual(session.foreground_class(self.prefix), "Notepad",
                             "the other program still in the foreground")
        finally:
            other.kill()
            other.wait()
        winetest.click_until(game["x"] + game["w"] // 2, game["y"] + 500,
                             lambda: False in self.audio_reports(mark), "the sound back")

        # The real return reloads the login page once: the foreign "closed"
        # message at the start window earlier reloaded nothing.
        winetest.click_until(game["x"] + game["w"] - GAME_CLOSE, game["y"] + 16,
                             lambda: not self.windows("Game_client"), "the game window closed")
        start = self.window("Game_start", "the start window back")
        self.sites.wait_path("portal", lambda p: p.startswith(demo_sites.ACCESS_PATH),
                             "the access page reloaded", count=2)
        self.assertEqual(len(self.access_queries()), 2, "loads of the access page")
        # The same posted click reaches the shown login page: the posts above
        # would have been seen.
        login = self.window("Game_login", "the login window back")
        mark = len(self.sites.requests())
        for attempt in range(3):  # the reloaded page may not take clicks yet
            self.post_click_to_engine(login, "kefu")
            try:
                winetest.wait_for(lambda: self.page_clicks(mark, "kefu"), 10,
                                  what="the posted click on the shown login page")
                break
            except TimeoutError:
                if attempt == 2:
                    raise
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
