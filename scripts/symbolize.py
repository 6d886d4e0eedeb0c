"""Turns the addresses of a client crash record into function, file and line.

  scripts/symbolize.sh RECORD SYMBOLS

SYMBOLS is the symbol archive of scripts/collect-symbols.sh (a ZIP) or a
folder of its files, <program>-<version>-<build id>.debug. The record's
"modules:" list names each module's build id; a module of ours whose build
id the archive does not hold is refused, so no address is ever read against
another build's symbols. Prints the record with " -> function at file:line"
after every address in one of our modules; the rest stays as it is.
"""
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

MODULE = re.compile(r"^  (\S+) base (0x[0-9a-f]+) build id ([0-9a-f]+|none)$")
SYMBOL_FILE = re.compile(r"^(.+)-([0-9][0-9.]*)-([0-9a-f]{33,40})\.debug$")
# "0x... (module+0x...)", after "at", "address" or a stack slot.
ADDRESS = re.compile(r"(\[sp[^\]]*\] )?0x[0-9a-f]+ \(([^()+\s]+)\+(0x[0-9a-f]+)\)")
TOOLS = {"pei-x86-64": "x86_64-w64-mingw32", "pei-i386": "i686-w64-mingw32"}


class Refused(Exception):
    pass


def program_of(module):
    return module[:-4].lower() if module.lower().endswith(".exe") else module.lower()


def record_modules(lines, record):
    try:
        start = lines.index("modules:")
    except ValueError:
        raise Refused(f"{record} lists no modules with build ids (written by a client "
                      "before they were recorded): its addresses cannot be matched to symbols")
    modules = {}
    for line in lines[start + 1:]:
        m = MODULE.match(line)
        if not m:
            break
        modules[m.group(1).lower()] = m.group(3)
    return modules


def archive_files(symbols, scratch):
    """{build id: (program, version, path)} of the archive or folder."""
    path = Path(symbols)
    if path.is_dir():
        names = {p.name: p for p in path.iterdir()}
    elif zipfile.is_zipfile(path):
        with zipfile.ZipFile(path) as z:
            names = {}
            for name in z.namelist():
                if SYMBOL_FILE.match(Path(name).name):
                    names[Path(name).name] = Path(z.extract(name, scratch))
    else:
        raise Refused(f"{symbols} is neither a symbol archive (ZIP) nor a folder")
    files = {}
    for name, file in names.items():
        m = SYMBOL_FILE.match(name)
        if m:
            files[m.group(3)] = (m.group(1).lower(), m.group(2), file)
    if not files:
        raise Refused(f"{symbols} holds no symbol files (<program>-<version>-<build id>.debug)")
    return files


def matched_symbols(modules, files, record, symbols):
    """{module: symbol file} for each module of ours; refuses another build's."""
    ours = {program for program, _, _ in files.values()}
    matched = {}
    for module, build_id in modules.items():
        if program_of(module) not in ours:
            continue  # not ours: the system's or the engine's
        if build_id not in files:
            held = ", ".join(f"{p} {v} build id {i}" for i, (p, v, _) in sorted(files.items())
                             if p == program_of(module))
            raise Refused(f"{record}: {module} has build id {build_id}, which {symbols} does "
                          f"not hold (it holds {held}): the record is from another build")
        matched[module] = files[build_id][2]
    if not matched:
        raise Refused(f"{record} names none of the programs in {symbols} "
                      f"({', '.join(sorted(ours))})")
    return matched


def objdump_facts(debug):
    """(tool prefix, image base) of a symbol file."""
    out = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", str(debug)], check=True,
                         capture_output=True, text=True).stdout
    fmt = re.search(r"file format (\S+)", out).group(1)
    base = int(re.search(r"^ImageBase\s+([0-9a-fA-F]+)", out, re.M).group(1), 16)
    return TOOLS[fmt], base


def resolve(debug, offsets):
    """{offset: "function at file:line"} through addr2line."""
    tool, base = objdump_facts(debug)
    ordered = sorted(offsets)
    out = subprocess.run([f"{tool}-addr2line", "-f", "-C", "-p", "-e", str(debug)]
                         + [hex(base + o) for o in ordered],
                         check=True, capture_output=True, text=True).stdout
    # One line per address, and "(inlined by) ..." lines after an inlined one.
    answers, current = [], None
    for line in out.splitlines():
        if line.lstrip().startswith("(inlined by)") and current is not None:
            answers[-1] += "; " + line.strip()
        else:
            answers.append(line.strip())
            current = line
    return {o: ("(no symbol)" if a.startswith("??") else a) for o, a in zip(ordered, answers)}


def lookups(lines, matched):
    """{module: {offset looked up}}: a stack slot holds a return address, so
    the call before it is what is looked up."""
    wanted = {}
    for line in lines:
        for m in ADDRESS.finditer(line):
            module = m.group(2).lower()
            if module in matched:
                offset = int(m.group(3), 16) - (1 if m.group(1) else 0)
                wanted.setdefault(module, set()).add(offset)
    return wanted


def symbolize(record, symbols):
    text = Path(record).read_bytes().decode("utf-8", "replace")
    lines = text.replace("\r\n", "\n").split("\n")
    scratch = tempfile.mkdtemp()
    try:
        modules = record_modules(lines, record)
        matched = matched_symbols(modules, archive_files(symbols, scratch), record, symbols)
        answers = {module: resolve(matched[module], offsets)
                   for module, offsets in lookups(lines, matched).items()}
    finally:
        shutil.rmtree(scratch)
    out = []
    for line in lines:
        found = []
        for m in ADDRESS.finditer(line):
            module = m.group(2).lower()
            if module in answers:
                offset = int(m.group(3), 16) - (1 if m.group(1) else 0)
                found.append(answers[module][offset])
        out.append(line + "".join(f" -> {f}" for f in found))
    return "\n".join(out)


def main():
    if len(sys.argv) != 3:
        print("usage: symbolize.sh RECORD SYMBOLS", file=sys.stderr)
        return 2
    try:
        print(symbolize(sys.argv[1], sys.argv[2]))
    except (Refused, OSError) as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
