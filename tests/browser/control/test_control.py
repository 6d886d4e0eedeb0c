#!/usr/bin/env python3
"""The browser control, its handler and the bridge against the real engine
under Wine + Xvfb: one run of the test host through the fixture pages, then
the checks on what it reported; a second, short run muted from the start.
Usage: test_control.py <control_host.exe>   (inside scripts/harness.sh)"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from fixture_pages import PAGES
from orvel import winetest

CEF_RUNTIME = Path(os.environ.get("ORVEL_CACHE", Path.home() / ".cache/orvel")) / "cef-3.2454.1344"
# Under Wine + Xvfb the engine runs without GPU process; the client gets such
# switches on its command line (the engine reads the process command line).
WINE_SWITCHES = ["--disable-gpu"]
# The page measures its own heap: a collector it can call, exact sizes.
HEAP_SWITCHES = ["--js-flags=--expose-gc", "--enable-precise-memory-info"]
HOST = None  # the control_host.exe of the command line


def read_reports(path):
    if not path.exists():
        return []
    return path.read_text(encoding="utf-8", errors="replace").splitlines()


def page_reports(lines):
    out = {}
    for line in lines:
        _, _, event = line.partition(" ")
        if event.startswith("page "):
            record = json.loads(event[5:])
            out[record["key"]] = record.get("value")
    return out


def events(lines, prefix):
    return [line.partition(" ")[2] for line in lines if line.partition(" ")[2].startswith(prefix)]


def right_click_new_windows(title):
    """Right-clicks the middle of the largest window titled `title` and
    returns the windows of this program that appeared."""
    # Only this program's windows: other tests may run beside this one.
    windows = winetest.find_windows(name=f"^{title}$")
    before = set(winetest.find_windows(class_name="control_host"))
    if not windows:
        return {"no window " + title}
    geometries = {wid: winetest.window_geometry(wid) for wid in windows}
    wid = max(geometries, key=lambda k: geometries[k][2] * geometries[k][3])
    winetest.xdotool("windowraise", wid)
    x, y, w, h = geometries[wid]
    winetest.click(x + w // 2, y + h // 2, button=3)
    time.sleep(1.5)
    return set(winetest.find_windows(class_name="control_host")) - before


class BrowserControl(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.work = Path(tempfile.mkdtemp(prefix="control-", dir=os.environ.get("ORVEL_SCRATCH")))
        shutil.copy(HOST, cls.work / HOST.name)
        (cls.work / "cef").symlink_to(CEF_RUNTIME)
        cls.prefix = winetest.Prefix.current()
        cls.server = winetest.PageServer(pages=PAGES)
        cls.addClassCleanup(cls.server.close)
        report = cls.work / "report.txt"
        cls.code = cls.run_host(report, "main.html", [*WINE_SWITCHES, *HEAP_SWITCHES], 300,
                                cls.answer_the_pages)
        cls.lines = read_reports(report)
        cls.pages = page_reports(cls.lines)
        print("\n".join(cls.lines[-15:]))

    @classmethod
    def run_host(cls, report, page, switches, timeout, steps=None):
        """Runs the host on a page of the server until it ends; returns its exit code."""
        env = cls.prefix.env(ORVEL_HOST_REPORT=cls.prefix.winpath(report))
        with open(cls.work / f"wine-{page}.log", "wb") as log:
            proc = subprocess.Popen(
                ["wine", str(cls.work / HOST.name), f"--host-url={cls.server.base}/{page}",
                 *switches], env=env, cwd=cls.work, stdout=subprocess.DEVNULL, stderr=log)
            try:
                if steps:
                    steps(proc, report)
                return proc.wait(timeout=timeout)
            finally:
                if proc.poll() is None:
                    proc.kill()

    @classmethod
    def answer_the_pages(cls, proc, report):
        """The pages ask for right-clicks and wait for our flags; the windows
        each click opened are kept for the checks."""
        requested = cls.server.requested
        # A browser without delegate (as the dev tools' own): its popup loads
        # into itself, and its page or frame menus are emptied.
        winetest.wait_for(lambda: "/plain2.html" in requested or proc.poll() is not None,
                          timeout=120, what="the popup of the plain browser")
        time.sleep(1)
        cls.plain_menu = right_click_new_windows("plain_browser")
        (cls.work / "flag_plain_clicked").write_text("1")

        winetest.wait_for(lambda: "ready_for_right_click" in page_reports(read_reports(report))
                          or proc.poll() is not None, timeout=300, what="ready_for_right_click")
        cls.control_menu = right_click_new_windows("control_host")
        winetest.xdotool("key", "Escape")
        (cls.work / "flag_right_clicked").write_text("1")

    def events(self, prefix):
        return events(self.lines, prefix)

    def test_context_menus(self):
        self.assertEqual(self.plain_menu, set(),
                         "right-click in a browser without delegate shows no menu")
        # The control is the handler's delegate and sets no menu hook: the
        # engine's own menu is shown.
        self.assertEqual(len(self.control_menu), 1,
                         f"right-click in the control shows the engine's menu: {self.control_menu}")
        self.assertGreaterEqual(self.pages.get("contextmenu_events") or 0, 1,
                                "right-click reached the page")

    def test_host_exits_0(self):
        self.assertEqual(self.code, 0)

    def test_loads(self):
        requested = self.server.requested
        self.assertIn("load_url browser_exists 0", self.events("load_url"),
                      "LoadURL before the browser exists")
        self.assertIn("/main.html", requested)
        self.assertIn("load_end 200", self.events("load_end"), "load end with 200")
        self.assertEqual(self.events("load_end")[:2], ["load_end 200", "load_end 200"],
                         "a sub-frame's load end reaches the hook too")
        self.assertIn("/frame.html", requested)

    def test_bridge(self):
        pages = self.pages
        for name, key, want in [
            ("a sub-frame calls through the browser and registers on its own", "subframe",
             {"echo": "from frame", "register": None}),
            ("focused input reported editable, then not", "focused_editable", [True, False]),
            ("focus moves to the engine and away with the control's focus", "focus",
             [True, False, True]),
            ("call before registration: no such function", "missing_first",
             "Function does not exist."),
            ("page call gets JSON reply", "echo", {"err": False, "value": {"echo": "hello"}}),
            ("missing function", "missing",
             {"err": True, "value": {"message": "Function does not exist."}}),
            ("invalid arguments", "invalid", ["Invalid arguments."] * 3),
            ("duplicate registration refused", "register", [None, "Failed to register function."]),
            ("native call of a page function", "call_page", {"sum": 42}),
        ]:
            with self.subTest(name):
                self.assertEqual(pages.get(key), want)
        self.assertEqual(len(self.events("registered")), 1, "native function registered once")
        self.assertIn("page_result {\"sum\":42}", self.events("page_result"))

    def test_dialogs_and_quota(self):
        d = self.pages.get("dialogs") or {}
        self.assertIs(d.get("confirm"), False, f"dialogs suppressed, page goes on: {d}")
        self.assertIsNone(d.get("prompt"), f"dialogs suppressed, page goes on: {d}")
        q = self.pages.get("quota") or []
        self.assertEqual(len(q), 2, f"quota 20 MiB granted, 20 MiB + 1 refused: {q}")
        self.assertEqual(q[0], 20971520, "quota 20 MiB granted")
        self.assertNotEqual(q[1], 20971521, "quota 20 MiB + 1 refused")

    def test_geometry(self):
        g = self.pages.get("geometry") or []
        self.assertEqual(len(g), 4, f"geometry steps: {g}")
        g0, g1, g2, g3 = g
        for name, geo in (("initial", g0), ("resized", g1), ("shown again", g3)):
            with self.subTest(f"browser window covers the control ({name})"):
                self.assertEqual((geo["x"], geo["y"], geo["w"], geo["h"]),
                                 (geo["cx"], geo["cy"], geo["cw"], geo["ch"]))
                self.assertGreater(geo["w"], 0)
        self.assertEqual((g1["cw"], g1["ch"]), (g0["cw"] + 100, g0["ch"] + 100),
                         "control follows the window")
        self.assertEqual((g2["w"], g2["h"]), (0, 0), "hidden control: browser window 0 x 0")
        self.assertTrue(g2["visible"], "hidden control: browser window not hidden")

    def test_devtools(self):
        dv = self.pages.get("devtools") or []
        self.assertEqual(len(dv), 2, f"dev tools open and close: {dv}")
        self.assertEqual(dv[0], {"found": True, "w": 900, "h": 700, "top_level": True},
                         "dev tools open as a 900 x 700 top-level window")
        self.assertIs(dv[1]["found"], False, "dev tools closed")
        self.assertEqual(self.events("devtools"), ["devtools 1", "devtools 0"])

    def test_many_calls(self):
        m = self.pages.get("many_calls") or {}
        self.assertEqual(m.get("calls"), 10000, m)
        self.assertEqual(m.get("pending_native"), 0, f"nothing left pending: {m}")
        # Kept callbacks would hold their closures and promises (6.7 MB for
        # all); the heap after collection stays within 1 MB of where it began.
        self.assertIsNotNone(m.get("heap_growth"), m)
        self.assertLess(m["heap_growth"], 1_000_000, m)

    def test_popups(self):
        popups = self.events("popup")
        requested = self.server.requested
        # window.open answers a window object even though none is created.
        self.assertTrue(any(e.endswith("/popup-drop.html drop") for e in popups),
                        f"window.open: no window, dropped by the hook: {popups}")
        self.assertNotIn("/popup-drop.html", requested)
        self.assertTrue(any("inplace=1" in e and e.endswith(" load") for e in popups),
                        f"target=_blank loads in place when the hook says so: {popups}")
        self.assertIn("/pending.html", requested)
        self.assertIn("/plain2.html", requested,
                      "a popup of a browser without delegate loads into itself")

    def test_reload(self):
        self.assertEqual(self.pages.get("after_reload"), {"released": 3, "echo": "after"},
                         "reload drops pending callbacks")
        self.assertNotIn("stale", self.pages, "late results ignored")

    def test_audio(self):
        before_mute = self.pages.get("audio_before_mute") or []
        muted = self.pages.get("audio_muted") or []
        unmuted = self.pages.get("audio_unmuted") or []
        # Under Wine the clock of the element started first was not seen to
        # move (no sound device: an ALSA null sink); it counts as playing when
        # it is neither paused nor muted. The audio context's clock does move.
        playing = [s for s in before_mute
                   if s["kind"] == "media" and not s["muted"] and not s["paused"]]
        self.assertEqual(len(before_mute), 2, f"audio plays before the mute: {before_mute}")
        self.assertEqual(len(playing), 1, f"audio plays before the mute: {before_mute}")
        self.assertTrue(all(s["audible"] for s in before_mute if s["kind"] == "context"),
                        before_mute)
        self.assertEqual(len(muted), 5, f"muted, also ones started after the mute: {muted}")
        self.assertFalse(any(s["audible"] for s in muted), f"muted: every source silent: {muted}")
        self.assertEqual(len(unmuted), 5, unmuted)
        self.assertTrue(all((not s["muted"] and not s["paused"]) if s["kind"] == "media"
                            else s["audible"] for s in unmuted),
                        f"unmuted: every source plays again: {unmuted}")

    def test_renderer_end_and_close(self):
        self.assertTrue(self.events("render_terminated"), "renderer killed: termination reported")
        self.assertIs(self.pages.get("alive_after_kill"), True, "host goes on after the kill")
        self.assertIn("at_destroy released 1 outside 1", self.events("at_destroy"),
                      "the control force-closes its browser while the host window still exists")
        self.assertIn("loop_ended count 0", self.events("loop_ended"),
                      "closing ends the loop with no browser left")
        self.assertTrue(self.events("shutdown_done"))

    def test_muted_before_the_browser_exists(self):
        report = self.work / "report-muted.txt"
        code = self.run_host(report, "muted_first.html", ["--mute-first=1", *WINE_SWITCHES], 180)
        m = page_reports(read_reports(report)).get("muted_first") or {}
        self.assertEqual(code, 0)
        self.assertIs(m.get("media_muted"), True, f"the first page is silent: {m}")
        self.assertFalse(m.get("context_moved") and m.get("context_state") == "running",
                         f"the first page's audio context is silent: {m}")


if __name__ == "__main__":
    HOST = Path(sys.argv.pop(1))
    unittest.main(verbosity=2)
