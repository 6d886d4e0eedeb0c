"""Extraction of a package-shaped archive: our code under Wine against the
native extractors bsdtar (libarchive), 7z and Info-ZIP unzip and a plain copy
of the uncompressed bytes (the floor), all in one run. Runs inside
scripts/harness.sh (see run.sh).

  bench.py <orvel_extract.exe> [--growth]

--growth adds the archives of the growth table (8 and 250 MB, and 5 000
small files in the same 61 MB) after the package."""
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

from orvel import winetest

TARGET = 1.5  # (ours - Wine's process start) / bsdtar
REPEATS = int(os.environ.get("ORVEL_BENCH_REPEATS", "7"))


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


def make_archive(folder, total, entries, big_share):
    """`entries` files of `total` bytes: one big program of `big_share` of the
    bytes (none when 0) and small libraries sharing the rest."""
    rng = random.Random(4242)
    src = folder / "src"
    src.mkdir()
    big = int(total * big_share)
    small_count = entries - (1 if big else 0)
    small = (total - big) // small_count
    files = [(f"part{i:04d}-l1-1-0.dll", exe_like(rng, rng.randint(small // 2, small * 3 // 2)))
             for i in range(small_count)]
    if big:
        files.append(("devurevuveZE.exe", exe_like(rng, big)))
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


# name, total bytes, entries, share of the big program
PACKAGE = ("package", 61_000_000, 49, 58.6 / 61)
GROWTH = [("8 MB", 8_000_000, 49, 58.6 / 61), ("250 MB", 250_000_000, 49, 58.6 / 61),
          ("5 000 files", 61_000_000, 5000, 0)]


def timed(command, out, check=True):
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir()
    start = time.perf_counter()
    subprocess.run(command, check=check, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def measure(tool, case, work):
    """Medians (s) of each extractor on the case's archive, interleaved."""
    name, total, entries, share = case
    folder = work / name.replace(" ", "_")
    folder.mkdir()
    archive, src, raw = make_archive(folder, total, entries, share)
    out = folder / "out"
    win = winetest.Prefix.current().winpath
    commands = {
        "ours": ["wine", str(tool), win(archive), win(out)],
        "bsdtar": ["bsdtar", "-x", "-f", str(archive), "-C", str(out)],
        "7z": ["7z", "x", "-y", "-bd", f"-o{out}", str(archive)],
        "unzip": ["unzip", "-q", "-o", str(archive), "-d", str(out)],
        "copy": ["cp", "-r", str(src) + "/.", str(out)],
    }
    print(f"{name}: {entries} entries, {archive.stat().st_size:,} bytes, {raw:,} bytes unpacked")
    # One untimed run of each warms the page cache and Wine's libraries, and
    # shows every extractor puts the same files in place.
    for who, command in commands.items():
        timed(command, out)
        names = [p.name for p in src.iterdir()]
        same = filecmp.cmpfiles(src, out, names, shallow=False)[0]
        if len(same) != entries:
            raise RuntimeError(f"{who}: only {len(same)} of {entries} files extracted intact")
    times = {who: [] for who in [*commands, "start-up"]}
    for _ in range(REPEATS):
        # The tool without arguments: Wine's process start and exit only.
        times["start-up"].append(timed(["wine", str(tool)], out, check=False))
        for who, command in commands.items():
            times[who].append(timed(command, out))
    shutil.rmtree(folder, ignore_errors=True)
    medians = {who: statistics.median(t) for who, t in times.items()}
    fmt = lambda xs: " ".join(f"{x:.3f}" for x in xs)
    for who, t in times.items():
        print(f"  {who:9} median {medians[who]:.3f} s  [{fmt(t)}]")
    medians["ours - start-up"] = medians["ours"] - medians["start-up"]
    return medians, raw


def main():
    tool = Path(sys.argv[1])
    growth = "--growth" in sys.argv[2:]
    print(f"cores: {os.cpu_count()}, repeats: {REPEATS}")
    work = Path(tempfile.mkdtemp(prefix="bench-extract-", dir=os.environ.get("ORVEL_SCRATCH")))
    try:
        m, _ = measure(tool, PACKAGE, work)
        net = m["ours - start-up"]
        print(f"ratio (ours - start-up)/bsdtar: {net / m['bsdtar']:.2f} (target <= {TARGET})")
        for ref in ("7z", "unzip", "copy"):
            print(f"ratio (ours - start-up)/{ref + ':':7} {net / m[ref]:.2f}")
        print(f"ratio ours/bsdtar:              {m['ours'] / m['bsdtar']:.2f}")
        print(f"ratio bsdtar/copy:              {m['bsdtar'] / m['copy']:.2f}")
        passed = net / m["bsdtar"] <= TARGET
        if growth:
            rows = [(PACKAGE[0], PACKAGE[2], m, 61_000_000)]
            for case in GROWTH:
                cm, raw = measure(tool, case, work)
                rows.append((case[0], case[2], cm, raw))
            print("| archive | entries | ours - start-up | ms/MB | bsdtar | ms/MB | 7z | copy |")
            print("|---|---|---|---|---|---|---|---|")
            for name, entries, cm, raw in sorted(rows, key=lambda r: (r[1], r[3])):
                mb = raw / 1e6
                print(f"| {name} | {entries} | {cm['ours - start-up']:.3f} s | "
                      f"{cm['ours - start-up'] * 1000 / mb:.2f} | {cm['bsdtar']:.3f} s | "
                      f"{cm['bsdtar'] * 1000 / mb:.2f} | {cm['7z']:.3f} s | {cm['copy']:.3f} s |")
        return 0 if passed else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
