"""Extraction of a package-shaped archive: our code under Wine against Info-ZIP
unzip natively and a plain copy of the uncompressed bytes (the floor), all in
one run. Runs inside scripts/harness.sh (see run.sh)."""
import filecmp
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile
from pathlib import Path

TARGET = 1.3  # ours / unzip
REPEATS = int(os.environ.get("ORVEL_BENCH_REPEATS", "5"))
BIG = 58_600_000
TOTAL = 61_000_000
DLLS = 47


def exe_like(rng, size):
    """Bytes shaped like a packed installer: mostly incompressible, with some
    code-like and zero-padded stretches, as the real package is."""
    out = bytearray()
    while len(out) < size:
        kind = rng.random()
        n = rng.randint(4096, 262144)
        if kind < 0.95:
            out += rng.randbytes(n)
        elif kind < 0.98:
            out += bytes(rng.choice(b"\x00\x8b\x45\xfc\x89\xe5\x55\xc3") for _ in range(n // 8)) * 8
        else:
            out += bytes(n)
    return bytes(out[:size])


def make_package(folder):
    rng = random.Random(4242)
    src = folder / "src"
    src.mkdir()
    small = (TOTAL - BIG) // (DLLS + 1)
    names = [f"api-ms-win-core-part{i:02d}-l1-1-0.dll" for i in range(DLLS)] + ["unists.exe"]
    files = [(n, exe_like(rng, rng.randint(small // 2, small * 3 // 2))) for n in names]
    files.append(("devurevuveZE.exe", exe_like(rng, BIG)))
    archive = folder / "package.zip"
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in files:
            (src / name).write_bytes(data)
            info = zipfile.ZipInfo(name, (2020, 5, 1, 10, 0, 0))
            info.create_system = 0
            info.external_attr = 0x20
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)
    return archive, src, sum(len(d) for _, d in files)


def timed(command, out, check=True):
    shutil.rmtree(out, ignore_errors=True)
    start = time.perf_counter()
    subprocess.run(command, check=check, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def median_of(command, out, check=True):
    times = []
    for _ in range(REPEATS):
        times.append(timed(command, out, check))
    return statistics.median(times), times


def main():
    tool = Path(sys.argv[1])
    work = Path(tempfile.mkdtemp(prefix="bench-extract-", dir=os.environ.get("ORVEL_SCRATCH")))
    try:
        archive, src, raw = make_package(work)
        out = work / "out"
        win = lambda p: "Z:" + str(p).replace("/", "\\")
        print(f"archive: 49 entries, {archive.stat().st_size:,} bytes, {raw:,} bytes unpacked")
        # One untimed run of each warms the page cache and Wine's libraries.
        timed(["wine", str(tool), win(archive), win(out)], out)
        same = filecmp.cmpfiles(src, out, [p.name for p in src.iterdir()], shallow=False)[0]
        if len(same) != 49:
            print(f"error: only {len(same)} of 49 files extracted intact", file=sys.stderr)
            return 2
        timed(["unzip", "-q", "-o", str(archive), "-d", str(out)], out)
        # The tool without arguments: Wine's process start and exit only.
        startup, _ = median_of(["wine", str(tool)], out, check=False)
        ours, ours_all = median_of(["wine", str(tool), win(archive), win(out)], out)
        unzip, unzip_all = median_of(["unzip", "-q", "-o", str(archive), "-d", str(out)], out)
        floor, floor_all = median_of(["cp", "-r", str(src), str(out)], out)
        fmt = lambda xs: " ".join(f"{x:.3f}" for x in xs)
        print(f"ours (wine orvel_extract): median {ours:.3f} s  [{fmt(ours_all)}]")
        print(f"wine start-up alone:      median {startup:.3f} s")
        print(f"unzip (native):           median {unzip:.3f} s  [{fmt(unzip_all)}]")
        print(f"copy of unpacked bytes:   median {floor:.3f} s  [{fmt(floor_all)}]")
        print(f"ratio ours/unzip:                 {ours / unzip:.2f} (target <= {TARGET})")
        print(f"ratio (ours - start-up)/unzip:    {(ours - startup) / unzip:.2f}")
        print(f"ratio unzip/copy:                 {unzip / floor:.2f}")
        print(f"ratio ours/copy:                  {ours / floor:.2f}")
        return 0 if ours / unzip <= TARGET else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
