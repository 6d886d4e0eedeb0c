"""Helpers for black-box tests of the real programs under Wine + Xvfb.

Tests run inside scripts/harness.sh, which provides a Wine prefix, a running
wineserver, an Xvfb display and a pristine copy of the prefix
(ORVEL_TEMPLATE_PREFIX). A test that changes the machine (installs, registry,
Windows version) takes a prefix of its own with `Prefix.fresh()`.
"""
import os
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from orvel import http_servers

ROOT = Path(os.environ.get("ORVEL_ROOT", Path(__file__).resolve().parents[3]))
# The win64 tree: named by CTest, else the one under scripts/env.sh's build folder.
BUILD = Path(os.environ.get("ORVEL_BUILD_DIR")
             or Path(os.environ.get("ORVEL_BUILD", ROOT / "build")) / "win64")


class Prefix:
    """A Wine prefix with its own HOME and wineserver."""

    def __init__(self, prefix, home, owned=False):
        self.prefix = Path(prefix)
        self.home = Path(home)
        self.owned = owned

    @classmethod
    def current(cls):
        return cls(os.environ["WINEPREFIX"], os.environ["HOME"])

    @classmethod
    def fresh(cls, version=None):
        """A copy of the pristine test prefix; `version` e.g. "win7", "win10"."""
        template = Path(os.environ["ORVEL_TEMPLATE_PREFIX"])
        root = Path(tempfile.mkdtemp(prefix="orvel-prefix-", dir=os.environ.get("ORVEL_SCRATCH")))
        home = root / "home"
        shutil.copytree(Path(os.environ["HOME"]), home, symlinks=True)
        subprocess.run(["cp", "-a", str(template), str(root / "prefix")], check=True)
        p = cls(root / "prefix", home, owned=True)
        p._own_user_folders()
        if version:
            p.run_wine(["winecfg", "-v", version])
        return p

    def _own_user_folders(self):
        # The shell folders of the copy still link into the first HOME: give
        # this prefix real folders of its own.
        users = self.prefix / "drive_c" / "users"
        for user in users.iterdir():
            for entry in user.iterdir():
                if entry.is_symlink() and str(os.readlink(entry)).startswith("/"):
                    entry.unlink()
                    entry.mkdir()

    def env(self, **extra):
        env = dict(os.environ)
        env.update(WINEPREFIX=str(self.prefix), HOME=str(self.home))
        env.update({k: str(v) for k, v in extra.items()})
        return env

    def run_wine(self, args, timeout=300, check=True, **kw):
        """Runs `wine args...` and waits for it; returns the CompletedProcess
        with its output as bytes. The output goes through files, not pipes: a
        Wine process the command starts (services, a device host) can keep a
        pipe open long after the command ended, and reading it to its end
        then waits for that process."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            r = subprocess.run(["wine", *map(str, args)], env=self.env(), timeout=timeout,
                               stdin=subprocess.DEVNULL, stdout=out, stderr=err, **kw)
            out.seek(0)
            err.seek(0)
            r.stdout, r.stderr = out.read(), err.read()
        if check:
            r.check_returncode()
        return r

    def start_wine(self, args, **kw):
        return subprocess.Popen(["wine", *map(str, args)], env=self.env(), **kw)

    def c_drive(self):
        return self.prefix / "drive_c"

    def user_dir(self):
        users = [u for u in (self.c_drive() / "users").iterdir() if u.name != "Public"]
        return users[0]

    def appdata(self):
        return self.user_dir() / "AppData" / "Roaming"

    def winpath(self, unix_path):
        return windows_path(unix_path, self.prefix)

    def reg_query(self, key):
        """`wine reg query key /s` as text (CRLF lines, four-space separators)."""
        r = self.run_wine(["reg", "query", key, "/s"], check=False)
        return r.stdout.decode("utf-8", "replace")

    def wait_idle(self):
        """Waits until every process of this prefix has ended."""
        subprocess.run(["wineserver", "-w"], env=self.env(), timeout=600)

    def kill(self):
        subprocess.run(["wineserver", "-k"], env=self.env())

    def close(self):
        if self.owned:
            self.kill()
            shutil.rmtree(self.prefix.parent, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def windows_path(unix_path, prefix):
    """The path a program in the Wine prefix sees for a Unix path, as Wine
    itself finds it: the deepest folder of the path that is a drive's root
    (a link of the prefix's dosdevices, e.g. c: -> ../drive_c, z: -> /)
    gives the letter, the rest follows it. Read from the prefix instead of
    asking winepath: a Wine helper it starts can inherit the caller's pipes
    and keep it waiting."""
    roots = {}
    for link in sorted(Path(prefix, "dosdevices").iterdir()):
        name = link.name.lower()
        if len(name) == 2 and name[1] == ":" and "a" <= name[0] <= "z":
            try:
                st = os.stat(link)
            except OSError:
                continue  # a drive whose folder is gone
            roots.setdefault((st.st_dev, st.st_ino), name[0].upper())
    path = Path(os.path.abspath(unix_path))
    for folder in (path, *path.parents):
        try:
            st = os.stat(folder)
        except OSError:
            continue  # not made yet: its parent may be a drive
        letter = roots.get((st.st_dev, st.st_ino))
        if letter:
            return letter + ":\\" + "\\".join(path.relative_to(folder).parts)
    raise ValueError(f"{unix_path} is on no drive of the prefix {prefix}")


class PageServer:
    """Serves pages on 127.0.0.1 at a port chosen at run time: one page
    (bytes) at every path, or `pages` (path -> (content type, bytes)) and a
    404 for any other. `requested` lists the paths asked for, without query."""

    def __init__(self, body=None, path="/page.html", pages=None):
        served = None if pages is None else dict(pages)
        requested = self.requested = []

        class Handler(http_servers.Handler):
            protocol_version = "HTTP/1.0"  # each answer closes its connection

            def do_GET(self):
                asked = self.path.split("?", 1)[0]
                requested.append(asked)
                if served is None:
                    self.reply(body, "text/html")
                elif asked in served:
                    kind, data = served[asked]
                    self.reply(data, kind)
                else:
                    self.send_error(404)

        self.httpd = http_servers.start(Handler)
        self.base = f"http://127.0.0.1:{self.httpd.server_address[1]}"
        self.url = self.base + path

    def close(self):
        http_servers.stop(self.httpd)


def wait_for(predicate, timeout=30.0, interval=0.2, what="condition"):
    """Polls `predicate` until it returns a truthy value; raises on timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out waiting for {what}")
        time.sleep(interval)


# The installer tests' file holder (tests/installer/file_holder.cpp): its
# state goes through marker files beside the file, not pipes, which a Wine
# helper process can inherit and keep open.
FILE_HOLDER = BUILD / "tests" / "installer" / "file_holder.exe"


def hold_files(prefix, unix_paths):
    """Keeps files open in Wine programs of `prefix` the way a program using
    them does (others may read them, nobody may delete or replace them);
    returns what lets them go."""
    paths = [Path(p) for p in unix_paths]
    marker = lambda p, suffix: Path(f"{p}{suffix}")  # noqa: E731
    procs = [prefix.start_wine([FILE_HOLDER, prefix.winpath(p)], stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
             for p in paths]

    def release():
        for p in paths:
            marker(p, ".release").touch()
        for proc in procs:
            proc.wait(60)
        for p in paths:
            for suffix in (".held", ".release"):
                marker(p, suffix).unlink(missing_ok=True)
    try:
        wait_for(lambda: all(marker(p, ".held").exists() for p in paths), what="the file holders")
    except TimeoutError:
        release()
        raise
    return release


# --- X11 windows (xdotool, xwininfo, ImageMagick) ---------------------------

def xdotool(*args, check=True, timeout=60):
    r = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                       timeout=timeout)
    if check and r.returncode not in (0, 1):
        raise RuntimeError(f"xdotool {args}: {r.stderr}")
    return r.stdout.strip()


def find_windows(class_name=None, name=None, only_visible=True):
    """X window ids whose X class or title matches. Wine gives an X window the
    Win32 window text as its title and the program name as its X class; to
    find a window by its Win32 class use the wininfo tool."""
    args = ["search"]
    if only_visible:
        args.append("--onlyvisible")
    if class_name:
        args += ["--class", class_name]
    if name:
        args += ["--name", name]
    try:
        out = xdotool(*args, timeout=20)
    except subprocess.TimeoutExpired:
        # A search was seen to hang while a window went away under it; the
        # callers poll, so the next look finds what is there.
        return []
    return [int(w) for w in out.split()] if out else []


def window_geometry(wid):
    """(x, y, width, height) of an X window."""
    out = xdotool("getwindowgeometry", "--shell", wid)
    vals = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    return int(vals["X"]), int(vals["Y"]), int(vals["WIDTH"]), int(vals["HEIGHT"])


def pointer():
    """(x, y) of the pointer. On a loaded machine xdotool was seen to end
    with status 1 and no output now and then: it is asked again."""
    def ask():
        out = xdotool("getmouselocation", "--shell")
        vals = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return (int(vals["X"]), int(vals["Y"])) if "X" in vals and "Y" in vals else None
    return wait_for(ask, timeout=10, what="the pointer's place")


def move_pointer(x, y):
    # "mousemove --sync" to where the pointer already is waits ~15 s for a
    # motion that never comes: step off first.
    if pointer() == (x, y):
        xdotool("mousemove", "--sync", x + 1 if x == 0 else x - 1, y)
    xdotool("mousemove", "--sync", x, y)


def click(x, y, button=1, double=False):
    move_pointer(x, y)
    xdotool("click", "--repeat", 2 if double else 1, button)


def click_until(x, y, effect, what, attempts=3, timeout=20.0):
    """Clicks at (x, y) until `effect()` is truthy; returns its value. Under
    Wine on a loaded machine the first click on a window that was just shown
    is now and then lost before the window takes input; a click whose effect
    never shows still fails after `attempts` tries."""
    for attempt in range(1, attempts + 1):
        click(x, y)
        try:
            return wait_for(effect, timeout if attempt == attempts else timeout / 2,
                            what=what)
        except TimeoutError:
            if attempt == attempts:
                raise


def screenshot(path, window="root"):
    subprocess.run(["import", "-window", str(window), str(path)], check=True)
    return Path(path)


# --- Win32 windows (tests/tools/wininfo) -------------------------------------

WININFO = BUILD / "tests" / "tools" / "wininfo.exe"

# WM_NCHITTEST answers.
HTCLIENT, HTCAPTION = 1, 2
HTLEFT, HTRIGHT, HTTOP, HTTOPLEFT, HTTOPRIGHT = 10, 11, 12, 13, 14
HTBOTTOM, HTBOTTOMLEFT, HTBOTTOMRIGHT = 15, 16, 17


def wininfo(*args, prefix=None, check=False):
    """Runs the wininfo tool (find, children, info, hittest, close, syscommand,
    command) in `prefix` (default: the harness's) and returns its JSON lines
    as a list of dicts; [] when nothing matched."""
    import json
    p = prefix or Prefix.current()
    # Output through a file, not a pipe: a Wine helper process started on
    # demand can inherit a pipe and keep the reader waiting for its end.
    with tempfile.TemporaryFile() as out:
        r = subprocess.run(["wine", str(WININFO), *map(str, args)], env=p.env(), timeout=60,
                           stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.DEVNULL)
        out.seek(0)
        text = out.read().decode("utf-8", "replace")
    if check and r.returncode != 0:
        raise RuntimeError(f"wininfo {args}: exit {r.returncode}")
    return [json.loads(line) for line in text.splitlines() if line.startswith("{")]


def find_win32(class_name, text=None, visible=False, prefix=None):
    """Top-level windows with this Win32 class (and window text)."""
    args = ["find", "--class", class_name]
    if text is not None:
        args += ["--text", text]
    if visible:
        args.append("--visible")
    return wininfo(*args, prefix=prefix)
