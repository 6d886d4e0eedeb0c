#!/usr/bin/env python3
"""One player session of the real client under Wine + Xvfb, end to end:
start, the login page's navigation policy, play, back to the start window,
and the end of the client — against the demo sites and the recorder.

Windows are found by their Win32 class through the wininfo tool; clicks are
real X input (xdotool), so pages see user gestures. Screenshots of the start
window with the login page and of the game window land in ORVEL_SHOTS (or
the scratch folder) and are named in the output.
"""
import os
import subprocess
import tempfile
import time
import unittest
from pathlib import Path
from urllib.parse import unquote

from orvel import demo_sites, session, winetest

ACCESS = "/game/s/wdAccess/?name=brsv2"
SCREEN = (1600, 1000)  # the harness's Xvfb
START_SIZE = (1316, 787)
LOGIN_SIZE = (601, 356)
ANCHOR = (496, 251)
TITLE_BAR = 32


def shots_dir():
    d = Path(os.environ.get("ORVEL_SHOTS") or os.environ.get("ORVEL_SCRATCH") or tempfile.gettempdir())
    d.mkdir(parents=True, exist_ok=True)
    return d


class ClientSession(session.ClientTestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = winetest.Prefix.fresh()
        cls.work = Path(tempfile.mkdtemp(prefix="client-e2e-", dir=os.environ.get("ORVEL_SCRATCH")))
        cls.install = session.ClientInstall(cls.prefix, uid="12345", suid="abc_7")
        probe = "file:///" + cls.prefix.winpath(cls.install.probe).replace("\\", "/")
        cls.sites = session.DemoSites(cls.work, probe_file_url=probe)

    # ---- helpers ---------------------------------------------------------

    def gone(self, cls_name, timeout=20):
        winetest.wait_for(lambda: not self.windows(cls_name), timeout,
                          what=f"no visible {cls_name} window")

    def click_in(self, win, x, y, double=False):
        winetest.click(win["x"] + x, win["y"] + y, double=double)

    def access_requests(self):
        return [p for p in self.sites.paths("portal") if p.startswith("/game/s/wdAccess/")]

    def assert_login_at_anchor(self, start):
        login = self.window("Game_login", "the login window shown")
        self.assertEqual((login["w"], login["h"]), LOGIN_SIZE, "login window size")
        self.assertEqual((login["x"] - start["x"], login["y"] - start["y"]), ANCHOR,
                         "login window at the start window's anchor")
        return login

    def open_game(self, login):
        before = len([p for p in self.sites.paths("game") if p.startswith("/play/")])
        self.click_page(login, "portal", "login")
        game = self.window("Game_client", "the game window after the login")
        self.sites.wait_path("game", lambda p: p.startswith("/play/?m=game"), "the game page",
                             count=before + 1)
        return game

    # ---- the session -----------------------------------------------------

    def test_player_session(self):
        self.with_client(self.run_session)

    def run_session(self, client):
        # Start: the access address exactly as built from config.ini.
        expected = ACCESS + "&uid=12345&suid=abc_7"
        # The login window shows only once its page has loaded: by the time
        # it is visible the portal has served the access page.
        self.window("Game_login", "the login window shown", timeout=90)
        self.assertIn(expected, self.sites.paths("portal"),
                      "login window shown before its page was requested")
        start = self.window("Game_start")
        self.assertEqual((start["w"], start["h"]), START_SIZE, "start window size")
        self.assertEqual((start["x"], start["y"]),
                         ((SCREEN[0] - START_SIZE[0]) // 2, (SCREEN[1] - START_SIZE[1]) // 2),
                         "start window centred")
        self.assertEqual(start["text"], "Brisvane")
        login = self.assert_login_at_anchor(start)
        # Moved after the page has loaded: the login window follows (no load
        # end places it this time). Moved by the tool, not dragged: Wine
        # without a window manager leaves the X window of a dragged start
        # window over the login window's, which Win32 keeps on top as
        # Windows does, and the page could no longer be clicked. A drag
        # sends the same WM_MOVE.
        winetest.wininfo("move", start["hwnd"], start["x"] - 60, start["y"] - 40,
                         prefix=self.prefix, check=True)
        start = winetest.wait_for(
            lambda: [w for w in self.windows("Game_start") if (w["x"], w["y"]) != (start["x"], start["y"])],
            10, what="the start window moved")[0]
        login = winetest.wait_for(
            lambda: [w for w in self.windows("Game_login")
                     if (w["x"] - start["x"], w["y"] - start["y"]) == ANCHOR], 10,
            what="the login window at its anchor after the move")[0]
        self.assertEqual(self.access_requests(), [expected], "one load of the access page so far")
        self.wait_reported("portal", "loaded")
        time.sleep(1)  # let the page paint before the picture
        shot = winetest.screenshot(shots_dir() / "client-start-login.png")
        print(f"screenshot of the start window with the login page: {shot}")

        # ShowMessageBox: a toast that closes by itself (3 s; its timing is the
        # kit's to test), and the page got the reply at once.
        # The first click on the freshly shown page.
        x, y = demo_sites.center("portal", "message")
        toast = winetest.click_until(login["x"] + x, login["y"] + y,
                                     lambda: (self.windows("Toast") or [None])[0],
                                     "the toast of ShowMessageBox", timeout=15)
        reply = self.wait_reported("portal", "message")
        self.assertIn("error=false", reply)
        self.assertIn('reply={"message":"Success."}', reply)
        self.assertEqual(toast["text"], "")
        self.gone("Toast", timeout=10)

        # Policy on the real page: cancelled links leave the page as it is,
        # the payment popup goes to the system browser only, a file: popup
        # goes nowhere. The News link (GameHost + "/wd/") is allowed and
        # serves as the marker that every earlier click has been handled.
        mark = len(self.sites.requests())
        for name in ("kefu", "new_server", "pay", "file_popup"):
            self.click_page(login, "portal", name)
            # The page saw this click (a click lost would pass for a cancel).
            self.wait_reported("portal", "click", mark, predicate=lambda q, n=name: f"id={n}" in q)
        winetest.wait_for(lambda: self.install.recorded(), 20, what="the recorder started")
        x, y = demo_sites.center("portal", "wd")
        winetest.click_until(login["x"] + x, login["y"] + y,
                             lambda: "/wd/" in self.sites.paths("game"), "the allowed /wd/ page",
                             timeout=30)
        self.assertEqual(self.install.recorded(),
                         [f'"{self.prefix.winpath(self.install.recorder)}" '
                          '"https://127.0.0.4/pay/?uid=12345"'],
                         "only the payment popup reached the system browser")
        self.assertEqual(self.install.recorded("probe"), [], "the file: popup was not opened")
        self.assertFalse([p for p in self.sites.paths("portal") if not p.startswith("/report?")
                          and ("/kefu/" in p or "new_server" in p)],
                         "cancelled portal pages were never requested")
        self.assertEqual(self.sites.requests("payment"), [], "the payment page never loaded inside")
        # Back to the access page for the login.
        self.wait_reported("game", "loaded")
        mark = len(self.sites.requests())
        self.click_page(login, "news", "back")
        self.sites.wait_path("portal", lambda p: p == expected, "the access page again", count=2)
        self.wait_reported("portal", "loaded", mark)

        # Play: the game window, maximised, titled from the address.
        game = self.open_game(login)
        play = [p for p in self.sites.paths("game") if p.startswith("/play/")]
        game = winetest.wait_for(lambda: [w for w in self.windows("Game_client") if w["text"]], 10,
                                 what="the game window's text")[0]
        self.assertEqual(game["text"], "S1-Bob", f"game window text from the address {play}")
        # The title label's own text, painted white on the title bar.
        winetest.wait_for(lambda: session.light_pixels(game["x"] + 12, game["y"] + 8, 120, 16) >= 10,
                          10, what="the title label's text on the title bar")
        self.assertEqual((game["x"], game["y"], game["w"], game["h"]), (0, 0) + SCREEN,
                         "game window maximised")
        self.assertFalse(self.windows("Game_start"), "start window hidden while playing")
        self.assertFalse(self.windows("Game_login"), "login window hidden while playing")
        self.wait_reported("game", "loaded")
        time.sleep(1)
        shot = winetest.screenshot(shots_dir() / "client-game.png")
        print(f"screenshot of the game window: {shot}")
        self.check_edges(game, maximised=True)

        # Restore and maximise by the title-bar buttons and by a double click.
        restore_button = (game["w"] - 42, 16)
        self.click_in(game, *restore_button)
        restored = winetest.wait_for(lambda: self.restored_game(), 10, what="game window restored")
        self.assertEqual((restored["w"], restored["h"]), (1440, 860), "restored size from game.xml")
        self.check_edges(restored, maximised=False)
        self.click_in(restored, restored["w"] - 42, 16)  # now the maximise button
        game = winetest.wait_for(lambda: self.maximised_game(), 10, what="maximised by the button")
        self.click_in(game, *restore_button)
        restored = winetest.wait_for(lambda: self.restored_game(), 10, what="restored again")
        self.click_in(restored, restored["w"] // 2, TITLE_BAR // 2, double=True)
        game = winetest.wait_for(lambda: self.maximised_game(), 10, what="maximised by double click")
        self.check_edges(game, maximised=True)
        # The double click swapped the buttons too: the restore button is back.
        self.click_in(game, *restore_button)
        restored = winetest.wait_for(lambda: self.restored_game(), 10,
                                     what="restored by the button after the double click")
        self.click_in(restored, restored["w"] - 42, 16)
        game = winetest.wait_for(lambda: self.maximised_game(), 10, what="maximised again")

        # Deactivation mutes the game, activation unmutes it.
        mark = len(self.sites.requests())
        other = subprocess.Popen(["wine", "notepad"], env=self.prefix.env(**session.SAFE_ENV))
        try:
            self.wait_reported("game", "audio", mark,
                               predicate=lambda q: "muted=true" in q or "ctx=suspended" in q)
        finally:
            other.kill()
            other.wait()
        mark = len(self.sites.requests())
        self.click_in(game, game["w"] // 2, 500)
        self.wait_reported("game", "audio", mark,
                           predicate=lambda q: "muted=false" in q and "ctx=suspended" not in q)

        # A game popup loads in place.
        self.click_page(game, "game", "popup", top=TITLE_BAR, left=1)
        self.sites.wait_path("game", lambda p: p.startswith("/popup/"), "the game's popup page")
        self.assertEqual([w["hwnd"] for w in self.windows("Game_client")], [game["hwnd"]],
                         "the popup opened no other window")

        # Back by the close button: start active, login reloaded at its anchor.
        self.click_in(game, game["w"] - 18, 16)
        self.back_at_start(expected, loads=3, client=client)

        # Back by Alt+F4 on the game window: the same.
        login = self.window("Game_login")
        game = self.open_game(login)
        winetest.xdotool("key", "alt+F4")
        start = self.back_at_start(expected, loads=4, client=client)

        # A second client while one runs, with another program in front: it
        # exits 0, leaves one client and makes the running one's window the
        # foreground window. (Wine activates without restacking, where
        # Windows also raises the foreground window: the foreground is read.)
        other = subprocess.Popen(["wine", "notepad"], env=self.prefix.env(**session.SAFE_ENV))
        try:
            winetest.wait_for(lambda: session.foreground_class(self.prefix) == "Notepad", 30,
                              what="notepad in the foreground")
            second = self.install.start()
            self.assertEqual(second.wait(60), 0, "second client exit code")
            self.assertEqual(len(self.windows("Game_start", visible=False)), 1, "one start window")
            winetest.wait_for(lambda: session.foreground_class(self.prefix) == "Game_start", 10,
                              what="the running client's start window in the foreground")
        finally:
            other.kill()
            other.wait()

        # End: the close button ends the client after the engine shut down.
        self.assertEqual(session.close_client(self.prefix, client, start), 0, "client exit code")
        winetest.wait_for(lambda: not session.client_processes(self.prefix), 20,
                          what="no engine sub-process left")
        cache = self.install.folder / "cef_temp"
        self.assertTrue((cache / "CefLocalStorage").is_dir(), "cef_temp\\CefLocalStorage")
        self.assertTrue((cache / "cef.log").is_file(), "cef_temp\\cef.log")

    def back_at_start(self, expected, loads, client):
        self.gone("Game_client")
        start = self.window("Game_start", "the start window back")
        # Back on top: the visible client windows in z-order (wininfo lists
        # top-level windows topmost first) are the login window over the start
        # window. Activation itself is not visible to the tool.
        self.sites.wait_path("portal", lambda p: p == expected, "the access page reloaded",
                             count=loads)
        self.assert_login_at_anchor(start)
        order = [w["class"] for w in winetest.wininfo("find", "--visible", prefix=self.prefix)
                 if w["class"].startswith("Game_")]
        self.assertEqual(order, ["Game_login", "Game_start"], "z-order after the return")
        self.assertIsNone(client.poll(), "the client still runs")
        return start

    def restored_game(self):
        games = self.windows("Game_client")
        return games[0] if games and games[0]["w"] < SCREEN[0] else None

    def maximised_game(self):
        games = self.windows("Game_client")
        return games[0] if games and games[0]["w"] == SCREEN[0] else None

    def check_edges(self, game, maximised):
        # Edges are 1 pixel while maximised and 2 otherwise, in the title
        # bar's colour next to the page's own background; the window repaints
        # a moment after its size changed.
        y = game["y"] + TITLE_BAR + 200
        page = demo_sites.GAME_BACKGROUND.lstrip("#")
        title = "1e2330"
        want = (title, page if maximised else title)
        state = "maximised" if maximised else "restored"
        try:
            winetest.wait_for(
                lambda: (session.pixel(game["x"], y), session.pixel(game["x"] + 1, y)) == want, 10,
                what=f"edges of the {state} window")
        except TimeoutError:
            seen = (session.pixel(game["x"], y), session.pixel(game["x"] + 1, y))
            self.fail(f"first two columns of the {state} game window: {seen}, expected {want}")


class NoSettingsFile(unittest.TestCase):
    def test_ids_are_empty_without_config_ini(self):
        prefix = winetest.Prefix.fresh()
        work = Path(tempfile.mkdtemp(prefix="client-e2e-", dir=os.environ.get("ORVEL_SCRATCH")))
        install = session.ClientInstall(prefix)
        sites = session.DemoSites(work, probe_file_url="file:///C:/nothing.exe")
        client = install.start(cwd=prefix.user_dir())
        try:
            sites.wait_path("portal", lambda p: p == ACCESS + "&uid=&suid=",
                            "the access address with empty ids", timeout=90)
            start = winetest.wait_for(lambda: session.windows(prefix, "Game_start"), 60,
                                      what="start window")[0]
            winetest.wait_for(lambda: session.windows(prefix, "Game_login"), 60,
                              what="login window")
            code = session.close_client(prefix, client, start)
            log = install.folder / "cef_temp" / "cef.log"
            self.assertEqual(code, 0, "client exit code; engine log:\n" +
                             (log.read_text(errors="replace")[-3000:] if log.exists() else "none"))
            # Started from another folder: the cache is still under the program's.
            self.assertTrue((install.folder / "cef_temp" / "cef.log").is_file())
        finally:
            if client.poll() is None:
                client.kill()
            sites.stop()
            prefix.close()


class ForeignFault(unittest.TestCase):
    """Another program makes a thread of the running client fault: the whole
    client ends at once, leaves a crash record beside the engine's log, and
    the next start is not kept out by a process left without windows."""

    def test_a_fault_on_any_thread_ends_the_client_with_a_record(self):
        prefix = winetest.Prefix.fresh()
        work = Path(tempfile.mkdtemp(prefix="client-e2e-", dir=os.environ.get("ORVEL_SCRATCH")))
        install = session.ClientInstall(prefix, uid="7", suid="")
        sites = session.DemoSites(work, probe_file_url="file:///C:/nothing.exe")
        cache = install.folder / "cef_temp"
        client = install.start()
        again = None
        try:
            winetest.wait_for(lambda: session.windows(prefix, "Game_login"), 90,
                              what="the login window")
            start = session.windows(prefix, "Game_start")[0]
            winetest.wininfo("fault", start["hwnd"], prefix=prefix, check=True)
            winetest.wait_for(lambda: list(cache.glob("crash-*.txt")), 60, what="the crash record")
            # Ended as soon as the record and dump are written (the bound is
            # 6 s), not 20 s later: meanwhile the single-client lock turns
            # every start away. Wine hands the low byte of the exit code to
            # the host: 0xC0000005 is 5.
            try:
                code = client.wait(15)
            except subprocess.TimeoutExpired:
                self.fail("the client lived on for 15 s after its crash record")
            self.assertEqual(code, 5, "exit code of the access violation")
            winetest.wait_for(lambda: not session.client_processes(prefix), 30,
                              what="no engine sub-process left")
            records = sorted(cache.glob("crash-*.txt"))
            self.assertEqual(len(records), 1, f"one crash record in {cache}")
            text = records[0].read_text(errors="replace")
            self.assertIn("access: execute at 0x0", text)
            self.assertIn("end of record", text)
            self.assertTrue(records[0].with_suffix(".dmp").is_file(), "a minidump beside it")

            again = install.start()
            start = winetest.wait_for(lambda: session.windows(prefix, "Game_start"), 90,
                                      what="the start window of the next start")[0]
            winetest.wait_for(lambda: session.windows(prefix, "Game_login"), 90,
                              what="the login window of the next start")
            self.assertEqual(session.close_client(prefix, again, start), 0, "client exit code")
            self.assertEqual(sorted(cache.glob("crash-*.txt")), records,
                             "a clean session adds no record")
        finally:
            for proc in (client, again):
                if proc and proc.poll() is None:
                    proc.kill()
            sites.stop()
            prefix.close()


class SessionEnd(unittest.TestCase):
    """The Windows session ends (log-off, shut-down) while the client runs:
    it shuts its engine down in time, so a "remember me" cookie and a stored
    value the login page set moments before are there at the next start."""

    def test_session_end_keeps_what_the_page_stored(self):
        prefix = winetest.Prefix.fresh()
        work = Path(tempfile.mkdtemp(prefix="client-e2e-", dir=os.environ.get("ORVEL_SCRATCH")))
        install = session.ClientInstall(prefix, uid="7", suid=demo_sites.REMEMBER_SUID)
        sites = session.DemoSites(work, probe_file_url="file:///C:/nothing.exe")
        client = install.start()
        again = None

        def report(event, after=0):
            found = [unquote(p) for p in sites.paths("portal")[after:]
                     if p.startswith(f"/report?event={event}")]
            return found[-1] if found else None
        try:
            winetest.wait_for(lambda: session.windows(prefix, "Game_login"), 90,
                              what="the login window")
            remembered = winetest.wait_for(lambda: report("remembered"), 30,
                                           what="the page's remembered value")
            value = remembered.split("value=", 1)[1]
            # As Windows ends a session: every program is asked, then told;
            # what still runs afterwards is ended.
            prefix.run_wine(["wineboot", "--end-session"], timeout=60, check=False)
            try:
                code = client.wait(20)
            except subprocess.TimeoutExpired:
                client.kill()
                code = None
            self.assertEqual(code, 0, "the client ended by itself at the session's end")
            winetest.wait_for(lambda: not session.client_processes(prefix), 30,
                              what="no engine sub-process left")

            mark = len(sites.paths("portal"))
            again = install.start()
            kept = winetest.wait_for(lambda: report("kept", mark), 90,
                                     what="the next start's login page")
            self.assertIn(f"cookie=remember={value}", kept, "the cookie survived")
            self.assertIn(f"stored={value}", kept, "the stored value survived")
            start = winetest.wait_for(lambda: session.windows(prefix, "Game_start"), 60,
                                      what="the start window")[0]
            self.assertEqual(session.close_client(prefix, again, start), 0, "client exit code")
        finally:
            for proc in (client, again):
                if proc and proc.poll() is None:
                    proc.kill()
            sites.stop()
            prefix.close()


class MissingRuntimeFiles(unittest.TestCase):
    """A runtime file of the engine missing from the install (or a folder in
    its place): a message names it and the client ends, before the engine
    starts; the engine's own check said nothing and ended it 23 s later."""

    def test_each_missing_runtime_file_is_named(self):
        prefix = winetest.Prefix.fresh()
        try:
            install = session.ClientInstall(prefix, uid="7", suid="")
            cef = install.folder / "cef"
            for name, replace_by_folder in [("icudtl.dat", False), ("natives_blob.bin", False),
                                            ("locales/zh-CN.pak", True), ("libcef.dll", False)]:
                with self.subTest(name=name):
                    path = cef / name
                    path.rename(path.with_name(path.name + ".off"))
                    if replace_by_folder:
                        path.mkdir()
                    client = install.start()
                    try:
                        box = winetest.wait_for(lambda: session.windows(prefix, "#32770"), 60,
                                                what=f"the message about {name}")[0]
                        label = " ".join(c["text"] for c in winetest.wininfo(
                            "children", box["hwnd"], prefix=prefix))
                        self.assertIn("cef\\" + name.replace("/", "\\"), label,
                                      "the message names the file")
                        self.assertFalse(session.windows(prefix, "Game_start", visible=False),
                                         "no window of the client")
                        winetest.wininfo("command", box["hwnd"], 1, prefix=prefix)  # IDOK
                        self.assertEqual(client.wait(30), 0, "exit code after the message")
                        winetest.wait_for(lambda: not session.client_processes(prefix), 20,
                                          what="no engine sub-process")
                    finally:
                        if client.poll() is None:
                            client.kill()
                        if replace_by_folder:
                            path.rmdir()
                        path.with_name(path.name + ".off").rename(path)
        finally:
            prefix.close()


class MissingDescriptions(unittest.TestCase):
    """A window whose description file is missing: the kit reports it in a
    message box; the client then neither hangs without windows nor leaves the
    player with every window hidden."""

    @classmethod
    def setUpClass(cls):
        cls.prefix = winetest.Prefix.fresh()
        cls.work = Path(tempfile.mkdtemp(prefix="client-e2e-", dir=os.environ.get("ORVEL_SCRATCH")))
        cls.install = session.ClientInstall(cls.prefix, uid="7", suid="")
        cls.sites = session.DemoSites(cls.work, probe_file_url="file:///C:/nothing.exe")
        cls.skin = cls.install.folder / "resources" / "themes" / "default" / "cef"

    @classmethod
    def tearDownClass(cls):
        cls.sites.stop()
        cls.prefix.close()

    def dismiss_message_box(self, text_part):
        box = winetest.wait_for(lambda: session.windows(self.prefix, "#32770"), 60,
                                what="the kit's message box")[0]
        label = " ".join(c["text"] for c in winetest.wininfo("children", box["hwnd"],
                                                             prefix=self.prefix))
        self.assertIn(text_part, label, "the message names the missing file")
        winetest.wininfo("command", box["hwnd"], 1, prefix=self.prefix)  # IDOK

    def test_start_window_missing_ends_the_client(self):
        (self.skin / "basic.xml").rename(self.skin / "basic.xml.off")
        client = self.install.start()
        try:
            self.dismiss_message_box("basic.xml")
            self.assertEqual(client.wait(60), 0, "exit code without a start window")
        finally:
            (self.skin / "basic.xml.off").rename(self.skin / "basic.xml")
            if client.poll() is None:
                client.kill()
        winetest.wait_for(lambda: not session.client_processes(self.prefix), 20,
                          what="no engine sub-process left")

    def test_game_window_missing_keeps_start_and_login(self):
        (self.skin / "game.xml").rename(self.skin / "game.xml.off")
        client = self.install.start()
        try:
            login = winetest.wait_for(lambda: session.windows(self.prefix, "Game_login"), 90,
                                      what="the login window")[0]
            self.sites.wait_path("portal", lambda p: p.startswith("/report?event=loaded"),
                                 "the login page loaded")
            x, y = demo_sites.center("portal", "login")
            winetest.click_until(login["x"] + x, login["y"] + y,
                                 lambda: session.windows(self.prefix, "#32770"),
                                 "the kit's message box after the login", timeout=40)
            self.dismiss_message_box("game.xml")
            winetest.wait_for(lambda: not session.windows(self.prefix, "#32770"), 10,
                              what="the message box gone")
            self.assertTrue(session.windows(self.prefix, "Game_start"), "start window still shown")
            self.assertTrue(session.windows(self.prefix, "Game_login"), "login window still shown")
            self.assertFalse(session.windows(self.prefix, "Game_client", visible=False),
                             "no game window left behind")
            start = session.windows(self.prefix, "Game_start")[0]
            self.assertEqual(session.close_client(self.prefix, client, start), 0,
                             "client exit code")
        finally:
            (self.skin / "game.xml.off").rename(self.skin / "game.xml")
            if client.poll() is None:
                client.kill()

    def test_shadow_missing_box_is_modal_and_a_closed_game_window_keeps_start_and_login(self):
        shadow = self.install.folder / "resources" / "themes" / "default" / "shadow"
        loaded = lambda p: p.startswith("/report?event=loaded")  # noqa: E731
        before = len([p for p in self.sites.paths("portal") if loaded(p)])
        client = self.install.start()
        try:
            login = winetest.wait_for(lambda: session.windows(self.prefix, "Game_login"), 90,
                                      what="the login window")[0]
            self.sites.wait_path("portal", loaded, "the login page loaded", count=before + 1)
            # Descriptions are read at each window's creation: only the game
            # window's companion fails.
            (shadow / "shadow.xml").rename(shadow / "shadow.xml.off")
            x, y = demo_sites.center("portal", "login")
            box = winetest.click_until(login["x"] + x, login["y"] + y,
                                       lambda: (session.windows(self.prefix, "#32770") or [None])[0],
                                       "the message box of the game window's shadow", timeout=40)
            label = " ".join(c["text"] for c in winetest.wininfo("children", box["hwnd"],
                                                                 prefix=self.prefix))
            self.assertIn("shadow.xml", label, "the message names the missing file")
            game = session.windows(self.prefix, "Game_client")
            self.assertEqual([g["hwnd"] for g in game], [box["owner"]],
                             "the box is modal to the game window")
            self.assertFalse(game[0]["enabled"], "the game window waits for the box")
            # Another program closes the game window while its box is up.
            winetest.wininfo("close", game[0]["hwnd"], prefix=self.prefix)
            winetest.wait_for(lambda: not session.windows(self.prefix, "#32770"), 20,
                              what="the box gone with its window")
            winetest.wait_for(lambda: not session.windows(self.prefix, "Game_client", visible=False),
                              20, what="no game window left behind")
            # A message sent to the start window is answered once its thread is
            # back in its loop, past whatever followed the game window's creation.
            start = session.windows(self.prefix, "Game_start", visible=False)[0]
            winetest.wininfo("hittest", start["hwnd"], start["x"] + 10, start["y"] + 10,
                             prefix=self.prefix, check=True)
            self.assertTrue(session.windows(self.prefix, "Game_start"), "start window shown")
            self.assertTrue(session.windows(self.prefix, "Game_login"), "login window shown")
            self.assertEqual(session.close_client(self.prefix, client, start), 0,
                             "client exit code")
        finally:
            if (shadow / "shadow.xml.off").exists():
                (shadow / "shadow.xml.off").rename(shadow / "shadow.xml")
            if client.poll() is None:
                client.kill()

if __name__ == "__main__":
    unittest.main(verbosity=2)
