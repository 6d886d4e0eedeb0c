"""A client installation in a test prefix, with the demo sites and the
system-browser recorder around it. Used by the client's end-to-end tests and
by the demo runner."""
import atexit
import json
import os
import shutil
import subprocess
import sys
import unittest
from pathlib import Path
from urllib.parse import unquote

from orvel import demo_sites, winetest

STAGE = winetest.BUILD / "stage"
RECORDER = winetest.BUILD / "tests" / "client" / "browser_recorder.exe"
EXE = "orvelbrsvgw.exe"


class DemoSites:
    """The portal, game and payment sites as a child process."""

    def __init__(self, folder, probe_file_url, idle_timeout=300, update_dir=None):
        self.log = Path(folder) / "requests.jsonl"
        ready = Path(folder) / "sites.ready"
        for f in (self.log, ready):
            f.unlink(missing_ok=True)
        self.proc = subprocess.Popen(
            [sys.executable, "-m", demo_sites.__name__, "--log", str(self.log),
             "--ready-file", str(ready), "--idle-timeout", str(idle_timeout),
             "--probe-file-url", probe_file_url, "--wait-port", "10",
             *(["--update-dir", str(update_dir)] if update_dir else [])])
        atexit.register(self.stop)  # also when a test dies half-way
        # The run's own network namespace: the port is free but for a
        # previous scenario's sites still closing.
        winetest.wait_for(lambda: ready.exists() or self.proc.poll() is not None, 20,
                          what="demo sites listening")
        if self.proc.poll() is not None:
            raise RuntimeError("demo sites did not start: port 443 on 127.0.0.2-4 taken, or no "
                               "right to bind it (root or CAP_NET_BIND_SERVICE)")

    def requests(self, site=None):
        if not self.log.exists():
            return []
        out = []
        for line in self.log.read_text(encoding="utf-8").splitlines():
            r = json.loads(line)
            if site is None or r["site"] == site:
                out.append(r)
        return out

    def paths(self, site):
        return [r["path"] for r in self.requests(site)]

    def wait_path(self, site, predicate, what, timeout=30, count=1):
        return winetest.wait_for(
            lambda: len([p for p in self.paths(site) if predicate(p)]) >= count,
            timeout, what=f"{site} request: {what}")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)


def use_virtual_desktop(prefix, size="1600x1000"):
    """Runs the prefix's programs in Wine's virtual desktop of `size` (the
    harness's Xvfb screen by default).

    Wine on an X server without a window manager leaves the X window of a
    window that is maximised while it is created at its minimum size (112 x
    27): it asks the absent manager to maximise it. On Windows, and under a
    window manager, the window fills the screen. In the virtual desktop Wine
    places every window itself, as Windows does."""
    for key, name, value in (("Explorer", "Desktop", "Default"),
                             ("Explorer\\Desktops", "Default", size)):
        prefix.run_wine(["reg", "add", f"HKCU\\Software\\Wine\\{key}", "/v", name, "/d", value,
                         "/f"])


class ClientInstall:
    """The staged client copied into a prefix's install folder, with the
    recorder as the prefix's http/https handler."""

    def __init__(self, prefix, uid=None, suid=None):
        self.prefix = prefix
        self.folder = prefix.appdata() / "gamenest" / "brsvgw2"
        if self.folder.exists():
            shutil.rmtree(self.folder)
        shutil.copytree(STAGE, self.folder, symlinks=True)
        self.write_config(uid, suid)
        self.recorder_dir = prefix.c_drive() / "recorder"
        self.recorder_dir.mkdir(exist_ok=True)
        self.recorder = self.recorder_dir / "browser.exe"
        self.probe = self.recorder_dir / "probe.exe"
        for target in (self.recorder, self.probe):
            shutil.copy(RECORDER, target)
            Path(str(target) + ".log").unlink(missing_ok=True)
        self._register_recorder()
        use_virtual_desktop(prefix)

    def write_config(self, uid, suid):
        config = self.folder / "config.ini"
        config.unlink(missing_ok=True)
        if uid is None:
            return
        # As the installer's profile writes leave it: ANSI, CRLF, nine keys.
        keys = [("key", ""), ("uid", uid), ("start", "0"), ("gid", "435"), ("Install", ""),
                ("DName", ""), ("hotkey", "121"), ("hotName", "F10"), ("filename", suid or "")]
        text = "[brsv2]\r\n" + "".join(f"{k}={v}\r\n" for k, v in keys)
        config.write_bytes(text.encode("cp1252"))

    def _register_recorder(self):
        # Wine 8 looks the protocol handler up in HKCR (HKLM\Software\Classes)
        # and ignores a HKCU\Software\Classes entry for it; Windows merges both.
        # Both are written so the same set-up serves either.
        command = f'"{self.prefix.winpath(self.recorder)}" "%1"'
        for root in ("HKLM", "HKCU"):
            for scheme in ("http", "https"):
                self.prefix.run_wine(["reg", "add", f"{root}\\Software\\Classes\\{scheme}\\shell\\open\\command",
                                      "/ve", "/d", command, "/f"])
        shown = self.prefix.reg_query("HKCR\\http\\shell\\open\\command")
        if "browser.exe" not in shown:
            raise RuntimeError("recorder not registered as the http handler: " + shown)

    def recorded(self, which="recorder"):
        log = Path(str(self.recorder if which == "recorder" else self.probe) + ".log")
        return log.read_text(encoding="utf-8").splitlines() if log.exists() else []

    def exe_winpath(self):
        return self.prefix.winpath(self.folder / EXE)

    def start(self, cwd=None):
        """Starts the client (from `cwd`, default C:\\) and returns the process."""
        return subprocess.Popen(["wine", self.exe_winpath()],
                                cwd=str(cwd or self.prefix.c_drive()),
                                env=self.prefix.env(**SAFE_ENV), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)


# Whatever happens, never let Wine hand an address to the host's browser.
SAFE_ENV = {
    "WINEDLLOVERRIDES": os.environ.get("WINEDLLOVERRIDES", "") + ";winebrowser.exe=d",
}


def client_processes(prefix):
    """Linux pids of the prefix's orvelbrsvgw processes (browser and engine)."""
    pids = []
    for proc in Path("/proc").iterdir():
        if not proc.name.isdigit():
            continue
        try:
            cmdline = (proc / "cmdline").read_bytes()
            if EXE.encode() not in cmdline.lower():
                continue
            environ = (proc / "environ").read_bytes().split(b"\0")
        except OSError:
            continue
        if f"WINEPREFIX={prefix.prefix}".encode() in environ:
            pids.append(int(proc.name))
    return pids


def windows(prefix, class_name, visible=True):
    """Top-level windows of a Win32 class as dicts with x, y, w, h added."""
    out = []
    for w in winetest.find_win32(class_name, visible=visible, prefix=prefix):
        left, top, right, bottom = w["rect"]
        w.update(x=left, y=top, w=right - left, h=bottom - top)
        out.append(w)
    return out


class ClientTestCase(unittest.TestCase):
    """A client installation with its sites, made by the subclass's
    setUpClass as `prefix`, `install` and `sites`, and what every session
    test asks of it."""

    @classmethod
    def tearDownClass(cls):
        cls.sites.stop()
        cls.prefix.close()

    def windows(self, cls_name, visible=True):
        return windows(self.prefix, cls_name, visible)

    def window(self, cls_name, what=None, timeout=60):
        return winetest.wait_for(lambda: (self.windows(cls_name) or [None])[0], timeout,
                                 what=what or f"a visible {cls_name} window")

    def with_client(self, steps):
        """Starts the client, runs `steps(client)`, and never leaves it running."""
        client = self.install.start()
        try:
            steps(client)
        finally:
            if client.poll() is None:
                client.kill()

    def click_page(self, win, site, name, top=0, left=0):
        """Clicks a named element of a demo page shown in `win`, the page
        `top` below and `left` right of the window's corner."""
        x, y = demo_sites.center(site, name)
        winetest.click(win["x"] + left + x, win["y"] + top + y)

    def reported(self, site, event, after=0, predicate=lambda q: True):
        """The first report of `event` a page sent to `site` (None: any)
        since request number `after`, as its unquoted path, or None."""
        for r in self.sites.requests()[after:]:
            path = unquote(r["path"])
            if ((site is None or r["site"] == site) and path.startswith(f"/report?event={event}")
                    and predicate(path)):
                return path
        return None

    def wait_reported(self, site, event, after=0, what=None, timeout=30, predicate=lambda q: True):
        """Waits for `reported(...)`; a time-out names the sites' last requests."""
        try:
            return winetest.wait_for(lambda: self.reported(site, event, after, predicate), timeout,
                                     what=what or f"{site} page report '{event}'")
        except TimeoutError as e:
            tail = "\n".join(f"  {r['site']} {r['path']}" for r in self.sites.requests()[-12:])
            raise AssertionError(f"{e}; the sites' last requests:\n{tail}") from None


START_CLOSE = (1127 + 14, 200 + 15)  # "btn_close" of basic.xml, its centre


def close_client(prefix, client, start, timeout=60):
    """Ends the client by the start window's close button; returns its exit
    code. A click lost while the window takes input again is repeated; a
    process that outlives its windows fails with that said."""
    winetest.click_until(start["x"] + START_CLOSE[0], start["y"] + START_CLOSE[1],
                         lambda: not windows(prefix, "Game_start"), "the start window closed")
    try:
        return client.wait(timeout)
    except subprocess.TimeoutExpired:
        raise AssertionError(f"the client's windows closed but its process did not end "
                             f"within {timeout} s") from None


def foreground_class(prefix):
    """Win32 class of the foreground window, or None."""
    found = winetest.wininfo("foreground", prefix=prefix)
    return found[0]["class"] if found else None


def pixel(x, y):
    """Colour "rrggbb" of one screen pixel."""
    r = subprocess.run(["import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8",
                        "txt:-"], capture_output=True, text=True, check=True)
    # "0,0: (r,g,b)  #RRGGBB  srgb(...)"
    for token in r.stdout.split():
        if token.startswith("#") and len(token) >= 7:
            return token[1:7].lower()
    raise RuntimeError(f"no pixel in {r.stdout!r}")


def light_pixels(x, y, w, h):
    """How many pixels of a screen rectangle are near white (title text)."""
    r = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "-depth", "8",
                        "txt:-"], capture_output=True, text=True, check=True)
    count = 0
    for line in r.stdout.splitlines()[1:]:
        for token in line.split():
            if token.startswith("#") and len(token) >= 7:
                rgb = [int(token[i:i + 2], 16) for i in (1, 3, 5)]
                count += min(rgb) > 0xb0
                break
    return count

