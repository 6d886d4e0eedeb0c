"""The third-party notices cover everything shipped: every file the package
places from the staged client and every file of the package archive is ours
or named by a component of cmake/notices.list, every archive or start-up object linked into a program
of ours (from its link map) is named too, the notices file holds each
component's section, and the package places it.

  check_notices.py --list notices.list --stage DIR --notices FILE
      [--archive zip]... [--map program.map]... [--ours DIR]... [--package-list files.nsh]

--ours: a build folder; archives under it are the project's own.
"""
import argparse
import importlib.util
import re
import sys
import zipfile
from pathlib import Path


def build_script(name):
    """A module of the build's own scripts (cmake/), which no package holds."""
    path = Path(__file__).resolve().parents[2] / "cmake" / f"{name}.py"
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


make_notices = build_script("make_notices")

# A member of an import library (lib<name>s00012.o, ...h.o, ...t.o): a stub
# for a system DLL, not code that ships.
IMPORT_STUB = re.compile(r"^(lib\w+?)(s\d+|h|t)\.o$")
NOTICES = "THIRD-PARTY-NOTICES.txt"


def glob_rule(pattern):
    parts = (".*" if p == "**" else "[^/]*" if p == "*" else re.escape(p)
             for p in re.split(r"(\*\*|\*)", pattern))
    return re.compile("^" + "".join(parts) + "$")


def uncovered_files(paragraphs, names):
    rules = [glob_rule(g) for p in paragraphs for g in p["Ships"]]
    return [n for n in sorted(names) if not any(r.match(n) for r in rules)]


def linked_parts(map_text, ours):
    """Archive and object file names the map took from outside our build."""
    parts = set()
    for archive, member in re.findall(r"^(\S+\.a)\((\S+?)\)", map_text, re.M):
        name = Path(archive).name
        if any(Path(archive).resolve().is_relative_to(o) for o in ours):
            continue
        stub = IMPORT_STUB.match(member)
        if stub and stub.group(1) == name[:-2]:
            continue
        parts.add(name)
    for obj in re.findall(r"^LOAD (\S+\.o)$", map_text, re.M):
        if not any(Path(obj).resolve().is_relative_to(o) for o in ours):
            parts.add(Path(obj).name)
    return parts


def faults(args):
    paragraphs = make_notices.parse(Path(args.list).read_text(encoding="utf-8"))
    out = []
    stage = Path(args.stage)
    # What the package places (without its list: the whole stage but the
    # build's stamps), and what the installer unpacks beside it. The stage
    # also holds the build's own records, which never ship.
    if args.package_list:
        placed = re.findall(r'^!insertmacro PlaceFile "\$INSTDIR((?:\\[^"]*)?)" "[^"]*" "([^"]*)"$',
                            Path(args.package_list).read_text(), re.M)
        names = [(folder[1:].replace("\\", "/") + "/" if folder else "") + name
                 for folder, name in placed]
    else:
        names = [p.relative_to(stage).as_posix() for p in stage.rglob("*")
                 if p.is_file() and not p.name.startswith(".")]
    for archive in args.archive:
        with zipfile.ZipFile(archive) as z:
            names += [n for n in z.namelist() if not n.endswith("/")]
    out += [f"{n}: shipped, but no component of {args.list} covers it"
            for n in uncovered_files(paragraphs, set(names))]
    links = {name for p in paragraphs for name in p["Links"]}
    ours = [Path(o).resolve() for o in args.ours]
    for m in args.map:
        for part in sorted(linked_parts(Path(m).read_text(errors="replace"), ours) - links):
            out.append(f"{part}: linked into {Path(m).stem}, but no component lists it")
    notices = Path(args.notices).read_bytes().decode("utf-8", "replace")
    components = [p for p in paragraphs if p["Component"] != "ours"]
    for i, p in enumerate(components, 1):
        if f"=\r\n{i}. {p['Component']}\r\n" not in notices:
            out.append(f"{args.notices}: no section for {p['Component']}")
    if args.package_list and NOTICES not in Path(args.package_list).read_text():
        out.append(f"{args.package_list}: the package does not place the notices")
    return out


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--list", required=True)
    a.add_argument("--stage", required=True)
    a.add_argument("--notices", required=True)
    a.add_argument("--archive", action="append", default=[])
    a.add_argument("--map", action="append", default=[])
    a.add_argument("--ours", action="append", default=[])
    a.add_argument("--package-list", default="")
    args = a.parse_args()
    found = faults(args)
    for f in found:
        print(f)
    print(f"notices checked: {len(found)} faults")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
