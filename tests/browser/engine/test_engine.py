#!/usr/bin/env python3
"""The runtime manager and application object against the real engine, under
Wine + Xvfb: the test host (engine_host.exe) is staged in a folder of its own
with the engine runtime linked in as "cef", started like the client and read
back through its report file, its windows and its processes.

Usage: test_engine.py <engine runtime folder> <folder of engine_host.exe> [test names]
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from orvel import winetest

RUNTIME = Path(sys.argv[1]) if len(sys.argv) > 1 else None
HOST_BUILD = Path(sys.argv[2]) if len(sys.argv) > 2 else None
# What the engine needs under Wine + Xvfb, passed as the harness passes it to
# the client: without a GPU process (about 350 MB under Wine, no GPU here).
WINE_SWITCHES = ["--disable-gpu"]
CLIENT_SWITCHES = [
    "--ppapi-flash-version=20.0.0.228",
    '--ppapi-flash-path="PepperFlash\\pepflashplayer.dll"',
    "--process-per-site",
    "--enable-webgl=1",
    "--ignore-gpu-blacklist=1",
    "--high-dpi-support=1",
    "--force-device-scale-factor=1",
]
PAGE = b"""<!doctype html><html><head><title>engine test</title>
<style>body{font-family:Arial}</style></head>
<body><h1>Page</h1><p>text</p><input value="field"><script>document.title += " ready";</script>
</body></html>"""


class Stage:
    """A folder with engine_host.exe and, as asked, a "cef" runtime folder
    (the real one linked in, a file, a fake library, or nothing)."""

    def __init__(self, cef="runtime"):
        self.dir = Path(tempfile.mkdtemp(prefix="engine-", dir=os.environ.get("ORVEL_SCRATCH")))
        shutil.copy2(HOST_BUILD / "engine_host.exe", self.dir)
        if cef == "runtime":
            (self.dir / "cef").symlink_to(RUNTIME)
        elif cef == "file":
            (self.dir / "cef").write_text("not a folder")
        elif cef == "fake":
            (self.dir / "cef").mkdir()
            shutil.copy2(HOST_BUILD / "fake_cef" / "libcef.dll", self.dir / "cef")
        self.report = self.dir / "report.txt"
        self.prefix = winetest.Prefix.current()

    def start(self, *args):
        env = {"ORVEL_HOST_REPORT": self.prefix.winpath(self.report),
               "WINEDLLOVERRIDES": "winemenubuilder.exe=d;winedbg.exe=d"}
        return subprocess.Popen(["wine", str(self.dir / "engine_host.exe"), *args],
                                env=self.prefix.env(**env), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def run(self, *args, timeout=120):
        proc = self.start(*args)
        return proc.wait(timeout=timeout)

    def events(self):
        """Report lines as (pid, event, rest)."""
        if not self.report.exists():
            return []
        out = []
        for line in self.report.read_text(encoding="utf-8", errors="replace").splitlines():
            pid, _, text = line.partition(" ")
            event, _, rest = text.partition(" ")
            out.append((pid, event, rest))
        return out

    def first(self, event):
        return next((rest for _, e, rest in self.events() if e == event), None)

    def all(self, event):
        return [rest for _, e, rest in self.events() if e == event]

    def live_processes(self):
        """Linux processes of this stage's programs that have not ended."""
        found = []
        for proc in Path("/proc").iterdir():
            if not proc.name.isdigit():
                continue
            try:
                cmdline = (proc / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace")
                state = (proc / "stat").read_text().split(") ", 1)[1].split()[0]
            except (OSError, IndexError):
                continue
            if self.dir.name in cmdline and "engine_host" in cmdline and state not in ("Z", "X"):
                found.append(int(proc.name))
        return found

    def mapped_files(self, pid):
        try:
            return (Path("/proc") / str(pid) / "maps").read_text(errors="replace")
        except OSError:
            return ""

    def close(self):
        for pid in self.live_processes():  # a failed test leaves no program behind
            try:
                os.kill(pid, 9)
            except OSError:
                pass
        shutil.rmtree(self.dir, ignore_errors=True)


def ms(rest):
    """The "ms <n>" value of a report line."""
    return int(re.search(r"\bms (\d+)", rest).group(1))


def dismiss_message_box(stage, proc):
    """Finds the host's message box, returns (caption, text, libcef mapped),
    and presses its button."""
    # Matched on the text here: a non-ASCII argument does not survive the
    # way to wine under the harness's C locale.
    def boxes():
        return [w for w in winetest.find_win32("#32770", visible=True) if w["text"] == "提示"]
    box = winetest.wait_for(boxes, timeout=60, what="the message box")[0]
    # The text is the static control 0xFFFF (also on Windows); the other
    # static holds the icon.
    texts = [c["text"] for c in winetest.wininfo("children", box["hwnd"])
             if c["class"] == "Static" and c["id"] == 0xFFFF]
    # Whether the library is loaded, from the mappings of the Wine process
    # (on Windows the module list of the process would say the same).
    mapped = any("libcef.dll" in stage.mapped_files(pid) for pid in stage.live_processes())
    buttons = [c for c in winetest.wininfo("children", box["hwnd"]) if c["class"] == "Button"]
    winetest.wininfo("command", box["hwnd"], buttons[0]["id"])
    return box["text"], "\n".join(texts), mapped


def setUpModule():
    # The first window call of a run starts Wine's desktop process, which
    # inherits the caller's output pipes and holds a captured call open: start
    # it here with harmless descriptors.
    subprocess.run(["wine", str(winetest.WININFO), "find"], env=winetest.Prefix.current().env(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=False)


class MissingRuntime(unittest.TestCase):
    def test_no_folder_or_a_file_shows_the_message_and_exits_0(self):
        for cef in ("none", "file"):
            with self.subTest(cef=cef):
                stage = Stage(cef=cef)
                self.addCleanup(stage.close)
                proc = stage.start(*WINE_SWITCHES)
                caption, text, mapped = dismiss_message_box(stage, proc)
                self.assertEqual(caption, "提示")
                self.assertEqual(text, "请解压Cef.rar压缩包")
                self.assertFalse(mapped, "libcef.dll was loaded")
                self.assertEqual(proc.wait(timeout=30), 0)
                # The process ended inside PrepareRuntimeEnvironment.
                self.assertEqual(stage.events(), [])

    def test_library_of_another_version_is_refused_with_both_versions(self):
        stage = Stage(cef="fake")
        self.addCleanup(stage.close)
        proc = stage.start(*WINE_SWITCHES)
        caption, text, _ = dismiss_message_box(stage, proc)
        self.assertEqual(caption, "提示")
        self.assertIn("3.2454.1344 (Chromium 45.0.2454.101)", text)
        self.assertIn("3.2623.1401 (Chromium 49.0.2623.110)", text)
        self.assertEqual(proc.wait(timeout=30), 0)
        self.assertIsNotNone(stage.first("prepared"))
        self.assertIsNone(stage.first("browser_process"))


class SubProcess(unittest.TestCase):
    def test_sub_process_runs_show_no_window_and_exit_0(self):
        # Without a parent the engine ends these at once; the entry point
        # must return without a window of its own.
        stage = Stage()
        self.addCleanup(stage.close)
        for kind in ("renderer", "gpu-process"):
            with self.subTest(kind=kind):
                stage.report.unlink(missing_ok=True)
                self.assertEqual(stage.run(f"--type={kind}"), 0)
                self.assertEqual(stage.first("subprocess_end"), "visible_windows 0")
                self.assertIsNone(stage.first("browser_process"))


class BrowserProcess(unittest.TestCase):
    """One engine start with two browsers: the switches, the cache and log,
    the loads, the deferred quit and the shutdown."""

    @classmethod
    def setUpClass(cls):
        cls.server = winetest.PageServer(PAGE)
        cls.stage = Stage()
        proc = cls.stage.start(f"--host-url={cls.server.url}", "--host-browsers=2",
                               "--host-close-delay=1500", *WINE_SWITCHES)
        # Only the two browser windows are visible while the pages show.
        winetest.wait_for(lambda: len(cls.stage.all("load_end")) == 2, timeout=90,
                          what="two load ends")
        cls.visible = winetest.find_windows(class_name="engine_host.exe")
        cls.exit_code = proc.wait(timeout=90)
        cls.ended = winetest.wait_for(lambda: not cls.stage.live_processes() or None,
                                      timeout=30, what="engine processes to end")

    @classmethod
    def tearDownClass(cls):
        cls.server.close()
        cls.stage.close()

    def test_switches_of_the_browser_process_in_order(self):
        line = self.stage.first("browser_process")
        positions = [line.find(s) for s in CLIENT_SWITCHES]
        self.assertNotIn(-1, positions, line)
        self.assertEqual(positions, sorted(positions), line)
        # Sub-processes get only what the engine passes on.
        for cmd in self.stage.all("subprocess_cmdline"):
            self.assertNotIn("--process-per-site", cmd)
            self.assertNotIn("--enable-webgl", cmd)

    def test_path_and_comspec(self):
        runtime = self.stage.prefix.winpath(self.stage.dir) + "\\cef"
        path = next(p for p in self.stage.all("prepared") if p.startswith("path "))[5:]
        self.assertTrue(path.startswith(runtime + ";"), path)
        self.assertFalse(path[len(runtime) + 1:].startswith(runtime), path)
        comspec = next(p for p in self.stage.all("prepared") if p.startswith("comspec "))[8:]
        self.assertEqual(comspec, runtime + "\\dummy_cmd.exe")

    def test_cache_and_log_inside_cef_temp(self):
        self.assertTrue((self.stage.dir / "cef_temp" / "CefLocalStorage").is_dir())
        self.assertTrue((self.stage.dir / "cef_temp" / "cef.log").is_file())

    def test_loads_end_with_status_200(self):
        statuses = [re.search(r"status (\d+)", e).group(1) for e in self.stage.all("load_end")]
        self.assertEqual(statuses, ["200", "200"])
        self.assertEqual(len(self.visible), 2, "a sub-process showed a window")

    def test_deferred_quit_waits_for_both_browsers(self):
        quit_at = ms(self.stage.first("quit_requested"))
        closes = self.stage.all("before_close")
        self.assertEqual([c.split()[2] for c in closes], ["1", "0"])
        last_close = ms(closes[-1])
        loop_end = self.stage.first("loop_ended")
        self.assertTrue(loop_end.startswith("count 0"), loop_end)
        # The second browser closes 1.5 s after the request; the quit follows
        # at the next 500 ms check (with room for Wine's timer slack).
        self.assertGreater(ms(loop_end), quit_at + 1500)
        self.assertGreaterEqual(ms(loop_end), last_close)
        self.assertLess(ms(loop_end) - last_close, 1500)

    def test_shutdown_leaves_no_process_and_exits_0(self):
        self.assertEqual(self.exit_code, 0)
        self.assertIsNotNone(self.stage.first("shutdown_done"))
        self.assertTrue(self.ended)


class ShutdownAfterDevTools(unittest.TestCase):
    def test_repeated_shutdowns_after_dev_tools(self):
        # Once seen to crash inside cef_shutdown under Wine: dev tools closed
        # first, left open (closed with their browser), and the UI loop ended
        # with everything still open.
        server = winetest.PageServer(PAGE)
        self.addCleanup(server.close)
        modes = [["--host-devtools=open-close"], ["--host-devtools=leave-open"],
                 ["--host-devtools=leave-open", "--host-quit=direct"]]
        for args in modes * 2:
            with self.subTest(args=args):
                stage = Stage()
                self.addCleanup(stage.close)
                code = stage.run(f"--host-url={server.url}", *args, *WINE_SWITCHES)
                self.assertEqual(code, 0)
                self.assertIsNotNone(stage.first("devtools_opened"))
                self.assertIsNotNone(stage.first("shutdown_done"))
                winetest.wait_for(lambda: not stage.live_processes(), timeout=30,
                                  what="engine processes to end")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
