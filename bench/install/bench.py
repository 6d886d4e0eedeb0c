"""orvelsetup's own run time against the I/O floor of its archive, in one run.

The package installer is left out by keeping a program of its name running
(the flow then neither starts nor waits for it), and the network by having no
log service (the reports fail at once on a refused connection). The floor is
what any installer of this archive must do: write the archive's bytes to a
file and unpack them, here natively with Info-ZIP unzip. A Wine process start
is measured too, as the installer pays one that the floor does not.
Runs inside scripts/harness.sh (see run.sh)."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "lib"))
import winetest  # noqa: E402

REPEATS = int(os.environ.get("ORVEL_BENCH_REPEATS", "5"))


def timed(fn):
    start = time.perf_counter()
    fn()
    return time.perf_counter() - start


def median_of(fn):
    fn()  # warm the caches once
    return statistics.median(timed(fn) for _ in range(REPEATS))


def main(setup, archive, stand_in, trivial):
    """`trivial`: a console program that ends at once."""
    p = winetest.Prefix.current()
    bench = p.c_drive() / "bench"
    busy = bench / "busy"
    busy.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(stand_in, busy / "devurevuveZE.exe")
    shutil.copyfile(setup, bench / "zc1_brsv2.exe")
    holder = p.start_wine(["C:\\bench\\busy\\devurevuveZE.exe"])
    winetest.wait_for(lambda: (busy / "stand_in_client.log").exists(), what="the busy package")
    try:
        install = p.appdata() / "gamenest" / "brsvgw2"

        def run_detached(args):
            # No pipe of ours: a process the program leaves behind would hold it.
            subprocess.run(["wine", *args], env=p.env(), timeout=600, check=True,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)

        def run_installer():
            run_detached(["C:\\bench\\zc1_brsv2.exe"])

        installer = median_of(run_installer)
        # A GUI program that ends at once, as the installer is one.
        idle = bench / "idle"
        idle.mkdir(exist_ok=True)
        shutil.copyfile(stand_in, idle / "idle.exe")
        (idle / "stand_in_client.stop").touch()
        gui_start = median_of(lambda: run_detached(["C:\\bench\\idle\\idle.exe"]))
        console_start = median_of(lambda: run_detached([trivial]))
        if not (install / "unists.exe").exists():
            raise SystemExit("error: the installer did not unpack its archive")
    finally:
        (busy / "stand_in_client.stop").touch()
        holder.wait(60)

    data = Path(archive).read_bytes()
    scratch = Path(tempfile.mkdtemp(prefix="orvel-bench-install-"))

    def floor():
        target = scratch / "out"
        shutil.rmtree(target, ignore_errors=True)
        target.mkdir()
        (scratch / "MainWin.zip").write_bytes(data)
        subprocess.run(["unzip", "-q", "-o", str(scratch / "MainWin.zip"), "-d", str(target)],
                       check=True)

    try:
        io_floor = median_of(floor)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    own = max(installer - gui_start, 0.0)
    print(f"archive: {archive} ({len(data) / 1e6:.1f} MB), median of {REPEATS}")
    print(f"installer run (no package wait, no network): {installer * 1000:8.1f} ms")
    print(f"Wine process start (console program):        {console_start * 1000:8.1f} ms")
    print(f"Wine process start (GUI program):            {gui_start * 1000:8.1f} ms")
    print(f"I/O floor (write archive + unzip):           {io_floor * 1000:8.1f} ms")
    print(f"ratio installer / floor:                     {installer / io_floor:8.2f}")
    print(f"ratio (installer - GUI process start) / floor: {own / io_floor:6.2f}")


if __name__ == "__main__":
    main(*sys.argv[1:5])
