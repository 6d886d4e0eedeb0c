"""Where the package installer's time goes: the same files packed by variants
of package.nsi ("a+b": both changes), each timed unpacking into a new folder
under Wine with its progress window and silent (/S), and natively with 7z x;
with its size.
Runs inside scripts/harness.sh (see package_variants.sh).

Usage: package_variants.py <package.nsi> <files.nsh> <product.nsh> [variant...]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from orvel import winetest

RUNS = int(os.environ.get("ORVEL_BENCH_REPEATS", "3"))
COMPRESSOR = "SetCompressor lzma"
DETAILS = "  SetDetailsPrint none\n"
TRIES = "  SetOverwrite try\n  StrCpy $tries 0\n"
# 1000 more instructions (a 500-turn loop): what each costs with the window.
LOOP = TRIES + "  loop:\n  IntOp $tries $tries + 1\n  IntCmp $tries 500 0 loop\n  StrCpy $tries 0\n"
# name: [(text of package.nsi, its replacement)]
VARIANTS = {
    "lzma 8 MB (as built)": [],
    "lzma 64 MB": [(COMPRESSOR, COMPRESSOR + "\nSetCompressorDictSize 64")],
    "solid lzma": [(COMPRESSOR, "SetCompressor /SOLID lzma")],
    "solid lzma 64 MB": [(COMPRESSOR, "SetCompressor /SOLID lzma\nSetCompressorDictSize 64")],
    "solid bzip2": [(COMPRESSOR, "SetCompressor /SOLID bzip2")],
    "zlib": [(COMPRESSOR, "SetCompressor zlib")],
    "solid zlib": [(COMPRESSOR, "SetCompressor /SOLID zlib")],
    "detail text": [(DETAILS, "")],
    "1000 more instructions": [(TRIES, LOOP)],
    "no visual styles": [("XPStyle on", "XPStyle off")],
    "64-bit stub": [("Unicode true", "Target amd64-unicode")],
}


def build(nsi_text, files, product, name, folder):
    text = nsi_text
    # "a+b": the changes of both.
    for old, new in [c for part in name.split("+") for c in VARIANTS[part]]:
        if old not in text:
            raise SystemExit(f"error: variant '{name}': '{old.strip()}' not in package.nsi")
        text = text.replace(old, new, 1)
    src = folder / "package.nsi"
    src.write_text(text)
    out = folder / "package.exe"
    subprocess.run(["makensis", "-V1", f"-DFILE_LIST={files}", f"-DOUT_FILE={out}",
                    f"-DPRODUCT={product}", str(src)],
                   check=True, stdout=subprocess.DEVNULL)
    return out


def timed(fn):
    start = time.perf_counter()
    fn()
    return time.perf_counter() - start


def measure(prefix, package, folder):
    target = folder / "out"
    win_target = prefix.winpath(folder) + "\\out\\"

    def fresh():
        shutil.rmtree(target, ignore_errors=True)

    def wine(*switches):
        fresh()
        r = subprocess.run(["wine", str(package), *switches, "/D=" + win_target], env=prefix.env(),
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=600)
        if r.returncode != 0 or not any(target.iterdir()):
            raise SystemExit(f"error: {package} {switches}: exit {r.returncode}")

    def native():
        fresh()
        subprocess.run(["7z", "x", "-y", f"-o{target}", str(package)], check=True,
                       stdout=subprocess.DEVNULL)

    result = {}
    for label, fn in (("window", wine), ("silent", lambda: wine("/S")), ("7z", native)):
        fn()  # warm the caches once
        result[label] = statistics.median(timed(fn) for _ in range(RUNS))
    fresh()
    return result


def main(nsi, files, product, names):
    names = names or list(VARIANTS)
    files = Path(files).resolve()
    prefix = winetest.Prefix.current()
    scratch = Path(tempfile.mkdtemp(prefix="bench-", dir=prefix.c_drive()))
    nsi_text = Path(nsi).read_text()
    folders = {n: scratch / f"v{i}" for i, n in enumerate(names)}
    for f in folders.values():
        f.mkdir()
    # makensis compresses on one or two threads: three variants at a time.
    with ThreadPoolExecutor(3) as pool:
        packages = dict(zip(names, pool.map(lambda n: build(nsi_text, files, product, n, folders[n]), names)))
    print(f"median of {RUNS} runs, {os.cpu_count()} cores; seconds")
    print(f"{'variant':28} {'MB':>6} {'window':>7} {'/S':>7} {'7z x':>7} {'window/7z':>9}")
    for n in names:
        r = measure(prefix, packages[n], folders[n])
        size = packages[n].stat().st_size / 1e6
        print(f"{n:28} {size:6.1f} {r['window']:7.2f} {r['silent']:7.2f} {r['7z']:7.2f} "
              f"{r['window'] / r['7z']:9.2f}", flush=True)
    shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:])
