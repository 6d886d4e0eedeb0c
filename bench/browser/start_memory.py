"""Start and memory of the real client, installed with its config.ini, against
a bare engine window of our own on the same login page of the demo portal
(the same runtime files, prefix and Wine).

Start: process start -> the login window shown (it shows once its page has
loaded) for the client; process start -> the page's load end for the bare
window. Both on one clock: milliseconds since the Windows process was
created (window_wait.exe reads the client's, the bare window reports its
own). Memory: total resident set of all processes of the program (browser,
renderer, GPU and other engine sub-processes), taken 2 s after that point
while the page shows. Medians of RUNS interleaved runs after one warm-up of
each (so both start with an engine cache, as a player's second start does).
Runs inside scripts/harness.sh (see start_memory.sh).

Usage: start_memory.py <bare_window.exe> <window_wait.exe>
"""
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from orvel import session, winetest

RUNS = int(os.environ.get("ORVEL_BENCH_REPEATS", "5"))
START_TARGET = 1.1
MEMORY_TARGET = 1.05
SETTLE_S = 2.0
UID, SUID = "12345", "abc_7"
# The engine switches the client's test and demo builds pass under Wine
# (ORVEL_EXTRA_CLIENT_SWITCHES), given to the bare window too.
WINE_SWITCHES = ["--disable-gpu"]
PAGE = f"https://127.0.0.2/game/s/wdAccess/?name=brsv2&uid={UID}&suid={SUID}"


def pids_of(prefix, exe):
    """Linux pids of the prefix's processes running `exe`."""
    pids = []
    for proc in Path("/proc").iterdir():
        if not proc.name.isdigit():
            continue
        try:
            # The program itself, not a command naming it (this script's own);
            # Wine rewrites its command line as one string.
            program = (proc / "cmdline").read_bytes().split(b"\0")[0].split(b" ")[0].lower()
            if not program.endswith(exe.encode()):
                continue
            if f"WINEPREFIX={prefix.prefix}".encode() not in (proc / "environ").read_bytes().split(b"\0"):
                continue
        except OSError:
            continue
        pids.append(int(proc.name))
    return pids


def rss_kib(pids):
    """Resident KiB by process role (browser, renderer, gpu-process...) and
    kind (anonymous, file, shared memory): {(role, kind): KiB}."""
    out = {}
    for pid in pids:
        try:
            status = Path(f"/proc/{pid}/status").read_text()
            role = re.search(rb"--type=([a-z-]+)", Path(f"/proc/{pid}/cmdline").read_bytes())
        except OSError:
            continue
        name = role.group(1).decode() if role else "browser"
        for kind in ("Anon", "File", "Shmem"):
            m = re.search(rf"^Rss{kind}:\s+(\d+) kB", status, re.M)
            out[(name, kind)] = out.get((name, kind), 0) + (int(m.group(1)) if m else 0)
    return out


def end_all(prefix, exe, timeout=30):
    """Waits for every process of `exe` to end, then kills what is left."""
    try:
        winetest.wait_for(lambda: not pids_of(prefix, exe), timeout, interval=0.1,
                          what=f"{exe} ended")
    except TimeoutError:
        for pid in pids_of(prefix, exe):
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        winetest.wait_for(lambda: not pids_of(prefix, exe), 10, what=f"{exe} killed")


class Client:
    name = "orvelbrsvgw"

    def __init__(self, prefix, waiter, sites):
        self.prefix, self.waiter, self.sites = prefix, waiter, sites
        self.install = session.ClientInstall(prefix, uid=UID, suid=SUID)
        self.exe = session.EXE.lower()

    def shown_ms(self):
        """Process start -> login window shown, or None after 120 s."""
        # Its output through a file: a Wine helper started on demand can
        # inherit a pipe and keep the reader waiting.
        with tempfile.TemporaryFile() as out:
            subprocess.run(["wine", str(self.waiter), "Game_login", "120000"], stdout=out,
                           stderr=subprocess.DEVNULL, env=self.prefix.env(), timeout=180)
            out.seek(0)
            m = re.search(r"shown ms (\d+)", out.read().decode(errors="replace"))
        return int(m.group(1)) if m else None

    def seen(self):
        """What a start that never showed its login window left to see."""
        roles = sorted({role for role, _ in rss_kib(pids_of(self.prefix, self.exe))})
        windows = [f"{c}{'' if w.get('visible') else ' (hidden)'}"
                   for c in ("Game_start", "Game_login")
                   for w in winetest.find_win32(c, prefix=self.prefix)]
        asked = len([p for p in self.sites.paths("portal") if "wdAccess" in p])
        return (f"processes: {', '.join(roles) or 'none'}; windows: {', '.join(windows) or 'none'}; "
                f"access page requests so far: {asked}")

    def run(self):
        # One start in a few was seen to miss the bound with no word of why:
        # said with what it left, and tried once more.
        for attempt in (1, 2):
            client = self.install.start()
            shown = self.shown_ms()
            if shown is not None:
                break
            print(f"{self.name}, try {attempt}: no login window in 120 s; {self.seen()}", flush=True)
            client.kill()
            end_all(self.prefix, self.exe, timeout=5)
            client.wait(30)
            if attempt == 2:
                raise RuntimeError("the login window never showed, in two tries")
        time.sleep(SETTLE_S)
        pids = pids_of(self.prefix, self.exe)
        memory = rss_kib(pids)
        for w in winetest.find_win32("Game_start", prefix=self.prefix):
            winetest.wininfo("close", w["hwnd"], prefix=self.prefix)
        end_all(self.prefix, self.exe)
        client.wait(30)
        return shown, memory, len(pids)


class Bare:
    name = "bare window"

    def __init__(self, prefix, program, runtime):
        self.prefix = prefix
        self.folder = Path(tempfile.mkdtemp(prefix="bench-bare-", dir=os.environ.get("ORVEL_SCRATCH")))
        self.exe_path = self.folder / program.name
        shutil.copy2(program, self.exe_path)
        (self.folder / "cef").symlink_to(runtime)
        self.exe = program.name.lower()

    def run(self):
        report = self.folder / "report.txt"
        env = self.prefix.env(ORVEL_HOST_REPORT=self.prefix.winpath(report), **session.SAFE_ENV)
        hold_ms = int((SETTLE_S + 3) * 1000)

        def load_end():
            text = report.read_text(errors="replace") if report.exists() else ""
            m = re.search(r"load_end \d+ status (\d+) ms (\d+)", text)
            return m and (int(m.group(1)), int(m.group(2)))

        # As the client's: a start that misses the bound is said and tried once more.
        for attempt in (1, 2):
            report.unlink(missing_ok=True)
            # From its folder: the engine writes its debug.log in the current one.
            proc = subprocess.Popen(["wine", str(self.exe_path), f"--bare-url={PAGE}",
                                     f"--bare-close-delay={hold_ms}", *WINE_SWITCHES], env=env,
                                    cwd=self.folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                status, start_ms = winetest.wait_for(load_end, timeout=120, interval=0.05,
                                                     what="bare window load end")
                break
            except TimeoutError:
                said = report.read_text(errors="replace").strip() if report.exists() else ""
                print(f"{self.name}, try {attempt}: no load end in 120 s; its report: "
                      f"{said[-600:] or '(none: the engine never reached the page)'}", flush=True)
                proc.kill()
                end_all(self.prefix, self.exe, timeout=5)
                proc.wait(30)
                if attempt == 2:
                    raise
        if status != 200:
            raise RuntimeError(f"bare window: status {status}")
        time.sleep(SETTLE_S)
        pids = pids_of(self.prefix, self.exe)
        memory = rss_kib(pids)
        if proc.wait(timeout=120) != 0:
            raise RuntimeError(f"bare window: exit code {proc.returncode}")
        end_all(self.prefix, self.exe)
        return start_ms, memory, len(pids)


def main():
    bare_exe, waiter = (Path(a) for a in sys.argv[1:3])
    prefix = winetest.Prefix.current()
    work = Path(tempfile.mkdtemp(prefix="bench-start-", dir=os.environ.get("ORVEL_SCRATCH")))
    sites = session.DemoSites(work, probe_file_url="file:///C:/windows/system32/calc.exe")
    try:
        client = Client(prefix, waiter, sites)
        # The bare window runs on the installed client's runtime files.
        bare = Bare(prefix, bare_exe, client.install.folder / "cef")
        programs = [client, bare]
        for program in programs:
            program.run()
        results = {p.name: [] for p in programs}
        for _ in range(RUNS):
            for program in programs:
                results[program.name].append(program.run())
    finally:
        sites.stop()
    print(f"cores: {os.cpu_count()}, runs: {RUNS}, page: {PAGE}")
    medians = {}
    for name, runs in results.items():
        starts = [s for s, _, _ in runs]
        memories = [sum(m.values()) for _, m, _ in runs]
        roles = sorted({r for _, m, _ in runs for r in m})
        by_role = ", ".join(
            f"{r[0]} {r[1].lower()} {statistics.median(m.get(r, 0) for _, m, _ in runs) / 1024:.1f}"
            for r in roles)
        counts = sorted({n for _, _, n in runs})
        medians[name] = (statistics.median(starts), statistics.median(memories))
        print(f"{name:12} start ms {starts} median {medians[name][0]:.0f}; memory MiB "
              f"{[round(m / 1024) for m in memories]} median {medians[name][1] / 1024:.0f}; "
              f"processes {counts} \n  MiB by role and kind: {by_role}")
    start_ratio = medians[Client.name][0] / medians[Bare.name][0]
    memory_ratio = medians[Client.name][1] / medians[Bare.name][1]
    print(f"start ratio  {start_ratio:.2f} (target <= {START_TARGET})")
    print(f"memory ratio {memory_ratio:.2f} (target <= {MEMORY_TARGET})")
    return 0 if start_ratio <= START_TARGET and memory_ratio <= MEMORY_TARGET else 1


if __name__ == "__main__":
    sys.exit(main())
