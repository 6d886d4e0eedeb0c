"""Start and memory of the client's runtime set-up against a bare engine
window of our own (the same runtime, page, switches for Wine and prefix).

Start: process start -> first load end of the fixture page, as each program
measures it from its own creation time; median of 5 runs each, interleaved.
Memory: total resident set of all processes of the run (browser process and
its engine sub-processes), taken 2 s after the load end while the page shows;
median of the same runs. Runs inside scripts/harness.sh.

Usage: start_memory.py <engine runtime> <engine_host.exe> <bare_window.exe>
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

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "lib"))
import winetest  # noqa: E402

RUNS = 5
START_TARGET = 1.2
MEMORY_TARGET = 1.1
WINE_SWITCHES = ["--disable-gpu"]
HOLD_MS = 4000
PAGE = b"""<!doctype html><html><head><title>bench</title>
<style>body{font-family:Arial;margin:2em}</style></head><body><h1>Fixture</h1>
<p>Some text, a field and a script.</p><input value="x">
<script>document.title = "ready";</script></body></html>"""


def rss_kib(stage_dir):
    total = 0
    for proc in Path("/proc").iterdir():
        if not proc.name.isdigit():
            continue
        try:
            cmdline = (proc / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace")
            if stage_dir.name not in cmdline:
                continue
            status = (proc / "status").read_text()
        except OSError:
            continue
        m = re.search(r"^VmRSS:\s+(\d+) kB", status, re.M)
        if m:
            total += int(m.group(1))
    return total


def run_once(prefix, runtime, program, args):
    stage = Path(tempfile.mkdtemp(prefix="bench-", dir=os.environ.get("ORVEL_SCRATCH")))
    try:
        exe = stage / program.name
        shutil.copy2(program, exe)
        (stage / "cef").symlink_to(runtime)
        report = stage / "report.txt"
        env = prefix.env(ORVEL_HOST_REPORT=prefix.winpath(report),
                         WINEDLLOVERRIDES="winemenubuilder.exe=d;winedbg.exe=d")
        # In the stage: the bare window's engine writes its debug.log in the current folder.
        proc = subprocess.Popen(["wine", str(exe), *args, *WINE_SWITCHES], env=env, cwd=stage,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def load_end():
            text = report.read_text(errors="replace") if report.exists() else ""
            m = re.search(r"load_end \d+ status (\d+) ms (\d+)", text)
            return m and (int(m.group(1)), int(m.group(2)))

        status, start_ms = winetest.wait_for(load_end, timeout=120, interval=0.05,
                                             what=f"{program.name} load end")
        if status != 200:
            raise RuntimeError(f"{program.name}: status {status}")
        time.sleep(2.0)
        memory = rss_kib(stage)
        if proc.wait(timeout=120) != 0:
            raise RuntimeError(f"{program.name}: exit code {proc.returncode}")
        return start_ms, memory
    finally:
        shutil.rmtree(stage, ignore_errors=True)


def main():
    runtime, host, bare = (Path(a) for a in sys.argv[1:4])
    prefix = winetest.Prefix.current()
    server = winetest.PageServer(PAGE)
    url = server.url
    programs = {
        "client-like host": (host, [f"--host-url={url}", f"--host-close-delay={HOLD_MS}"]),
        "bare window": (bare, [f"--bare-url={url}", f"--bare-close-delay={HOLD_MS}"]),
    }
    # One warm-up run of each: the first engine start of a prefix is slower.
    for program, args in programs.values():
        run_once(prefix, runtime, program, args)
    results = {name: [] for name in programs}
    for _ in range(RUNS):
        for name, (program, args) in programs.items():
            results[name].append(run_once(prefix, runtime, program, args))
    server.close()

    medians = {}
    for name, runs in results.items():
        starts = [s for s, _ in runs]
        memories = [m for _, m in runs]
        medians[name] = (statistics.median(starts), statistics.median(memories))
        print(f"{name:17} start ms {starts} median {medians[name][0]:.0f}; "
              f"memory MiB {[round(m / 1024) for m in memories]} median {medians[name][1] / 1024:.0f}")
    start_ratio = medians["client-like host"][0] / medians["bare window"][0]
    memory_ratio = medians["client-like host"][1] / medians["bare window"][1]
    print(f"start ratio  {start_ratio:.2f} (target <= {START_TARGET})")
    print(f"memory ratio {memory_ratio:.2f} (target <= {MEMORY_TARGET})")
    return 0 if start_ratio <= START_TARGET and memory_ratio <= MEMORY_TARGET else 1


if __name__ == "__main__":
    sys.exit(main())
