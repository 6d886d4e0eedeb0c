"""The whole install as a player waits for it, against its floor, in one run.

orvelsetup.exe (the real package and client) runs in a fresh Windows 10
prefix against the demo sites and a log service that answers at once; its
phases come from its install log (each step's end and length in ms since the
log opened), the client's from the access page's own "loaded" report to the
portal. References of the same run: a native `7z x` of the package installer
(the unpack floor: any installer of this payload decompresses and writes it)
and a bare engine window of ours opening the same access page in the
installed layout. Target: installer start -> all client files in place (the
checked files swapped in) <= TARGET x the floor. Runs inside
scripts/harness.sh (see run.sh).

Usage: bench.py <orvelsetup.exe> <devurevuveZE.exe> <bare_window.exe>
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from orvel import demo_sites, winetest
from orvel.log_service import Running as LogService
from orvel.session import DemoSites, use_virtual_desktop

RUNS = int(os.environ.get("ORVEL_BENCH_REPEATS", "3"))
TARGET = 1.5
INSTALLER_NAME = "zc10001_brsv2.exe"
LOG_HOST = "127.0.0.5"
STEP = re.compile(r"^(\d+) ms  (.+?): (.*) \((\d+) ms\)$")
# Phases: (label, install log step names whose lengths add up).
PHASES = [
    ("resource written", ["write archive"]),
    ("archive extracted", ["unpack archive"]),
    ("package installer (silent)", ["package installer"]),
    ("files checked and swapped in", ["check files", "running client", "swap"]),
    ("settings/shortcuts/registry/list",
     ["taskbar pin", "shortcuts", "uninstall entry", "settings", "uninstall list"]),
    ("reports", ["report"]),
    ("client started (shell)", ["client"]),
]


def say(text):
    print(text, flush=True)


def quiet(cmd, env, **kw):
    return subprocess.run(cmd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, **kw)


def wine_up(prefix):
    """A persistent wineserver and Wine's own processes, as the harness does."""
    env = prefix.env()
    quiet(["wineserver", "-p"], env, check=True)
    quiet(["wine", "cmd", "/c", "exit"], env)
    quiet(["wine", "rundll32.exe", "user32.dll,GetDesktopWindow"], env)


def fresh_prefix():
    p = winetest.Prefix.fresh("win10")
    os.environ["WINEDEBUG"] = "-all"
    os.environ["WINEDLLOVERRIDES"] = "winemenubuilder.exe=d;winedbg.exe=d;winebrowser.exe=d"
    # A desktop that places windows as Windows does (Xvfb has no manager).
    use_virtual_desktop(p)
    p.wait_idle()
    wine_up(p)
    return p


def install_log(prefix):
    # %TEMP% is C:\users\<user>\Temp under Wine 8, AppData\Local\Temp on Windows.
    logs = [f for t in ("Temp", "AppData/Local/Temp")
            for f in (prefix.user_dir() / t).glob("brsvgw2_install_*.log")]
    if not logs:
        raise SystemExit("error: no install log")
    steps = []
    for line in max(logs, key=lambda f: f.stat().st_mtime_ns).read_text("utf-8").splitlines():
        m = STEP.match(line)
        if m:
            steps.append((int(m.group(1)), m.group(2), m.group(3), int(m.group(4))))
    return steps


def loaded_reports(sites, after):
    return [r for r in sites.requests("portal")
            if r["path"].startswith("/report?event=loaded") and r["t"] >= after]


def access_address(sites):
    paths = [p for p in sites.paths("portal") if p.startswith(demo_sites.ACCESS_PATH)]
    return f"https://{demo_sites.PORTAL}{paths[-1]}"


def install_once(setup, sites, service):
    """One install from a fresh prefix; returns the phases in seconds."""
    p = fresh_prefix()
    try:
        downloads = p.user_dir() / "Downloads"
        downloads.mkdir(exist_ok=True)
        shutil.copyfile(setup, downloads / INSTALLER_NAME)
        exe = p.winpath(downloads / INSTALLER_NAME)
        reports_before = len(service_records(service))
        t0 = time.time()
        # No pipe of ours: the client the installer starts would hold it.
        r = quiet(["wine", exe], p.env(), timeout=900)
        t_exit = time.time()
        if r.returncode != 0:
            raise SystemExit(f"error: the installer ended with {r.returncode}")
        steps = install_log(p)
        results = {name: result for _, name, result, _ in steps}
        if results.get("package installer") != "exit code 0" or results.get("client") != "started":
            raise SystemExit(f"error: install incomplete: {results}")
        if len(service_records(service)) - reports_before != 3:
            raise SystemExit("error: the log service did not receive three reports")
        # The log opens as the program starts: the rest of the run (Wine's
        # process start, the end after the last step) is Wine's.
        last_at = steps[-1][0]
        wine_cost = (t_exit - t0) - last_at / 1000
        at = {name: a for a, name, _, _ in steps}
        # The files are in place once the checked ones took the old ones' place.
        files_placed = wine_cost + at.get("swap", at["package installer"]) / 1000
        loaded = winetest.wait_for(lambda: loaded_reports(sites, t0), timeout=120, interval=0.05,
                                   what="the login page loaded")[0]["t"]
        client_from = t0 + wine_cost + (at["client"] - length_of(steps, "client")) / 1000
        winetest.wait_for(lambda: winetest.find_win32("Game_login", visible=True, prefix=p),
                          timeout=60, interval=0.2, what="the login window shown")
        phases = {"Wine process start and end": wine_cost}
        for _, name, _, took in steps:  # each of the installer's own steps
            key = "  step " + name.split(" C:")[0]
            phases[key] = phases.get(key, 0) + took / 1000
        for label, names in PHASES:
            phases[label] = sum(length_of(steps, n) for n in names) / 1000
        phases["installer start -> client files in place"] = files_placed
        phases["installer start -> end"] = t_exit - t0
        phases["client start -> login page loaded"] = loaded - client_from
        install = p.appdata() / "gamenest" / "brsvgw2"
        p.kill()  # the client
        phases["bare window start -> load end"] = bare_window_once(p, install, sites)
        return phases
    finally:
        p.close()


def service_records(service):
    path = Path(service.records_path)
    return path.read_text().splitlines() if path.exists() else []


def length_of(steps, name):
    return sum(took for _, step, _, took in steps
               if step == name or step.startswith(name + " "))


def bare_window_once(prefix, install, sites):
    """The engine alone in the installed layout, on the same access page:
    its own process start -> main frame load end. A start that reports no
    load end in time is said with its report and tried once more: one run in
    three was seen to miss the bound, its engine still starting."""
    wine_up(prefix)
    shutil.copyfile(BARE, install / "bare_window.exe")
    report = install / "bare_report.txt"
    env = prefix.env(ORVEL_HOST_REPORT=prefix.winpath(report))

    def load_end():
        text = report.read_text(errors="replace") if report.exists() else ""
        m = re.search(r"load_end \d+ status (\d+) ms (\d+)", text)
        return m and (int(m.group(1)), int(m.group(2)))

    for attempt in (1, 2):
        report.unlink(missing_ok=True)
        proc = subprocess.Popen(["wine", str(install / "bare_window.exe"),
                                 f"--bare-url={access_address(sites)}", "--bare-close-delay=500",
                                 "--disable-gpu"], env=env, cwd=install, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            status, ms = winetest.wait_for(load_end, timeout=120, interval=0.05,
                                           what="bare load end")
        except TimeoutError:
            said = report.read_text(errors="replace").strip() if report.exists() else ""
            say(f"bare window, try {attempt}: no load end in 120 s; "
                f"its report: {said[-600:] or '(none: the engine never reached the page)'}")
            prefix.kill()
            proc.wait(60)
            if attempt == 2:
                raise SystemExit("error: bare window: no load end in two tries")
            wine_up(prefix)
            continue
        proc.wait(120)
        if status != 200:
            raise SystemExit(f"error: bare window: status {status}")
        return ms / 1000


def unpack_floor(package):
    """Native 7z x of the package installer into a new folder (median)."""
    scratch = Path(tempfile.mkdtemp(prefix="orvel-bench-floor-", dir=os.environ.get("ORVEL_SCRATCH")))

    def once():
        out = scratch / "out"
        shutil.rmtree(out, ignore_errors=True)
        start = time.perf_counter()
        subprocess.run(["7z", "x", "-y", f"-o{out}", str(package)], check=True,
                       stdout=subprocess.DEVNULL)
        return time.perf_counter() - start

    try:
        once()  # warm the caches once
        return statistics.median(once() for _ in range(max(RUNS, 3)))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main(setup, package):
    work = Path(tempfile.mkdtemp(prefix="orvel-bench-install-", dir=os.environ.get("ORVEL_SCRATCH")))
    sites = DemoSites(work, "file:///C:/windows/system32/calc.exe")
    (work / "log").mkdir()
    runs = []
    with LogService(work / "log", host=LOG_HOST, port=80) as service:
        for i in range(RUNS):
            runs.append(install_once(setup, sites, service))
            say(f"run {i + 1}/{RUNS}: {runs[-1]['installer start -> client files in place']:.2f} s "
                "to the client files in place")
    sites.stop()
    floor = unpack_floor(package)

    say(f"\nwhole install of {Path(setup).name} ({Path(setup).stat().st_size / 1e6:.1f} MB), "
        f"median of {RUNS} runs, {os.cpu_count()} cores")
    medians = {k: statistics.median(r.get(k, 0) for r in runs) for k in runs[0]}
    for k, v in medians.items():
        say(f"  {k:44} {v * 1000:8.0f} ms   {[round(r.get(k, 0) * 1000) for r in runs]}")
    say(f"  {'native 7z x of the package (unpack floor)':44} {floor * 1000:8.0f} ms")
    placed = statistics.median(r["installer start -> client files in place"] / floor for r in runs)
    client = statistics.median(r["client start -> login page loaded"] /
                               r["bare window start -> load end"] for r in runs)
    say(f"ratio files in place / unpack floor:       {placed:6.2f} (target <= {TARGET})")
    say(f"ratio package installer / unpack floor:    "
        f"{medians['package installer (silent)'] / floor:6.2f}")
    say(f"ratio client start / bare window start:    {client:6.2f}")
    return 0 if placed <= TARGET else 1


if __name__ == "__main__":
    BARE = Path(sys.argv[3])
    sys.exit(main(sys.argv[1], sys.argv[2]))
