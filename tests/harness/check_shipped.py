"""The shipped programs as a publisher hands them out: each carries an
Authenticode signature that verifies against the build's CA and fails once
one byte of the program changes or another key signs it; none carries debug
sections, and a program we link names its symbol file (kept beside the
build) with that file's CRC-32 and carries a build id (a CodeView record in
its debug directory) that its symbol file shares.

  check_shipped.py --objdump X --osslsigncode X [--ca ca.pem]
      [--linked program symbols-dir]... [--plain program]... [--archive zip]...
      [--folder dir]...

--linked: a program we link; --plain: one made by another tool (NSIS);
--archive: every program a ZIP carries (signed before it was packed);
--folder: every program file (DLL or EXE, known by its "MZ") below a folder,
as the engine's libraries in the staged client.
Without --ca the system's trusted roots verify (a release certificate).
"""
import argparse
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib
from pathlib import Path

from orvel.pe_libraries import Image


def sections(objdump, program):
    out = subprocess.run([objdump, "-h", program], check=True, capture_output=True, text=True)
    return re.findall(r"^\s*\d+\s+(\S+)", out.stdout, re.M)


def debug_link(objdump, program):
    """(file name, CRC-32) of the .gnu_debuglink section, or None."""
    out = subprocess.run([objdump, "-s", "-j", ".gnu_debuglink", program],
                         capture_output=True, text=True)
    rows = re.findall(r"^ [0-9a-f]+ ((?:[0-9a-f]{2,8} ?){1,4})", out.stdout, re.M)
    if out.returncode != 0 or not rows:
        return None
    data = bytes.fromhex("".join(rows).replace(" ", ""))
    name, crc = data[:data.index(b"\0")].decode(), struct.unpack("<I", data[-4:])[0]
    return name, crc


def is_program(path):
    with path.open("rb") as f:
        return f.read(2) == b"MZ"


def verifies(tool, ca, program):
    args = [tool, "verify", "-in", str(program)] + (["-CAfile", ca] if ca else [])
    r = subprocess.run(args, capture_output=True, text=True)
    return r.returncode == 0 and "Signature verification: ok" in r.stdout


def impostor(scratch):
    """A certificate and key with the build's subject that the CA never issued."""
    key, cert = scratch / "impostor.key", scratch / "impostor.pem"
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                    "-keyout", key, "-out", cert, "-subj", "/O=Tarnwick/CN=Tarnwick (test build)",
                    "-addext", "extendedKeyUsage=codeSigning"], check=True, capture_output=True)
    return cert, key


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--objdump", required=True)
    a.add_argument("--osslsigncode", required=True)
    a.add_argument("--ca", default="")
    a.add_argument("--linked", nargs=2, action="append", default=[])
    a.add_argument("--plain", action="append", default=[])
    a.add_argument("--archive", action="append", default=[])
    a.add_argument("--folder", action="append", default=[])
    args = a.parse_args()
    faults = []
    scratch = Path(tempfile.mkdtemp())
    try:
        programs = [(Path(p), Path(d)) for p, d in args.linked]
        programs += [(Path(p), None) for p in args.plain]
        for folder in args.folder:
            for path in sorted(Path(folder).rglob("*")):
                if path.is_file() and is_program(path):
                    programs.append((path, None))
        for archive in args.archive:
            with zipfile.ZipFile(archive) as z:
                for name in z.namelist():
                    if name.lower().endswith(".exe"):
                        z.extract(name, scratch / "archive")
                        programs.append((scratch / "archive" / name, None))
        for program, symbols in programs:
            debug = [s for s in sections(args.objdump, program)
                     if s.startswith((".debug", ".zdebug"))]
            if debug:
                faults.append(f"{program}: debug sections {debug}")
            link = debug_link(args.objdump, program)
            if symbols and not link:
                faults.append(f"{program}: no .gnu_debuglink")
            elif symbols:
                name, crc = link
                file = symbols / name
                if not file.is_file():
                    faults.append(f"{program}: its symbol file {file} is missing")
                elif zlib.crc32(file.read_bytes()) != crc:
                    faults.append(f"{program}: {file} is not its symbol file (CRC-32 differs)")
                elif not Image(program).build_id():
                    faults.append(f"{program}: no build id in its debug directory")
                elif Image(program).build_id() != Image(file).build_id():
                    faults.append(f"{program}: {file} has another build id")
            if not verifies(args.osslsigncode, args.ca, program):
                faults.append(f"{program}: the signature does not verify")
                continue
            # One byte of the signed content changed: the digest no longer matches.
            tampered = scratch / "tampered.exe"
            data = bytearray(program.read_bytes())
            data[len(data) // 2] ^= 0x01
            tampered.write_bytes(data)
            if verifies(args.osslsigncode, args.ca, tampered):
                faults.append(f"{program}: verifies with one byte changed")
        # The same program signed by a key the CA never certified.
        if args.ca and programs:
            cert, key = impostor(scratch)
            resigned = scratch / "resigned.exe"
            subprocess.run([args.osslsigncode, "remove-signature", "-in", programs[0][0],
                            "-out", scratch / "unsigned.exe"], check=True, capture_output=True)
            subprocess.run([args.osslsigncode, "sign", "-certs", cert, "-key", key,
                            "-in", scratch / "unsigned.exe", "-out", resigned],
                           check=True, capture_output=True)
            if verifies(args.osslsigncode, args.ca, resigned):
                faults.append(f"{programs[0][0]} signed by an impostor verifies")
    finally:
        shutil.rmtree(scratch)
    for f in faults:
        print(f)
    print(f"{len(programs)} shipped programs checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
