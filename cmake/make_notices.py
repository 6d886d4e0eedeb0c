"""Writes THIRD-PARTY-NOTICES.txt from cmake/notices.list: each component's
name, where it ships and its licence text, taken from Debian's copyright
files and from the engine runtime's own resources. Stops, naming the
source, when a licence text cannot be found: a notice is never left out.

  make_notices.py --list notices.list --out FILE --title TEXT --cef-pak cef.pak
                  [--doc-dir /usr/share/doc] [--source-dir <cache>/src]
"""
import argparse
import html
import re
import struct
import sys
from pathlib import Path

KEYS = ("Component", "In", "Ships", "Links", "Licence", "Note")


class Missing(Exception):
    pass


def parse(text):
    """The list's paragraphs as dicts; Ships and Links as lists."""
    paragraphs, current = [], {}
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if line.startswith("#"):
            continue
        if not line:
            if current:
                paragraphs.append(current)
            current = {}
            continue
        key, sep, value = line.partition(":")
        if not sep or key not in KEYS or key in current:
            raise ValueError(f"line {number}: {raw!r} is not one of {', '.join(KEYS)} once")
        current[key] = value.strip()
    if current:
        paragraphs.append(current)
    for p in paragraphs:
        if "Component" not in p:
            raise ValueError(f"a paragraph without Component: {p}")
        p["Ships"] = p.get("Ships", "").split()
        p["Links"] = p.get("Links", "").split()
        if p["Component"] != "ours" and "Licence" not in p:
            raise ValueError(f"{p['Component']}: no Licence")
    return paragraphs


def pak_resource(pak, resource):
    """One resource of a Chromium data pack (version 4)."""
    data = Path(pak).read_bytes()
    version, count = struct.unpack_from("<II", data)
    if version != 4:
        raise Missing(f"{pak}: data pack version {version}, not 4")
    entries = [struct.unpack_from("<HI", data, 9 + 6 * i) for i in range(count + 1)]
    for (rid, start), (_, end) in zip(entries, entries[1:]):
        if rid == resource:
            return data[start:end].decode("utf-8")
    raise Missing(f"{pak} has no resource {resource}")


def credits_text(page):
    """The credits page's projects: name, home page and licence text."""
    out = []
    for block in re.findall(r'<div class="product">(.*?)</pre>', page, re.S):
        title = re.search(r'<span class="title">(.*?)</span>', block, re.S)
        home = re.search(r'<span class="homepage"><a href="([^"]*)"', block)
        licence = block.split("<pre>", 1)[-1]
        if not title:
            continue
        out.append(f"--- {html.unescape(title.group(1)).strip()}\n"
                   + (f"{html.unescape(home.group(1))}\n" if home else "")
                   + "\n" + html.unescape(licence).strip("\n") + "\n")
    if not out:
        raise Missing("the engine's credits page lists no projects")
    return "\n".join(out)


def licence_text(p, args):
    kind, _, what = p["Licence"].partition(" ")
    if kind == "debian":
        path = Path(args.doc_dir) / what / "copyright"
    elif kind == "debian-source":
        found = sorted(Path(args.source_dir).glob(f"{what}-*/debian/copyright"))
        if not found:
            raise Missing(f"no Debian source of {what} in {args.source_dir} (scripts/setup.sh)")
        path = found[-1]
    elif kind == "cef-pak":
        return pak_resource(args.cef_pak, int(what))
    elif kind == "cef-pak-credits":
        return credits_text(pak_resource(args.cef_pak, int(what)))
    elif kind == "note":
        if not p.get("Note"):
            raise Missing(f"{p['Component']}: Licence note without a Note")
        return p["Note"] + "\n"
    else:
        raise Missing(f"{p['Component']}: unknown licence source {p['Licence']!r}")
    if not path.is_file():
        raise Missing(f"{p['Component']}: {path} is missing (install the Debian package)")
    return path.read_text(encoding="utf-8", errors="replace")


def notices(paragraphs, args):
    components = [p for p in paragraphs if p["Component"] != "ours"]
    rule = "=" * 78
    head = [args.title, "=" * len(args.title), "",
            "The programs and files in this folder contain the following third-party",
            "components. Each one's copyright and licence terms follow, as its",
            "distributors give them.", ""]
    head += [f"{i}. {p['Component']}" for i, p in enumerate(components, 1)]
    body = []
    for i, p in enumerate(components, 1):
        body += ["", rule, f"{i}. {p['Component']}"]
        if p.get("In"):
            body.append(f"In: {p['In']}")
        body += [rule, "", licence_text(p, args).rstrip("\n")]
    return "\n".join(head + body) + "\n"


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--list", required=True)
    a.add_argument("--out", required=True)
    a.add_argument("--title", required=True)
    a.add_argument("--cef-pak", required=True)
    a.add_argument("--doc-dir", default="/usr/share/doc")
    a.add_argument("--source-dir", required=True)
    args = a.parse_args()
    try:
        text = notices(parse(Path(args.list).read_text(encoding="utf-8")), args)
    except (Missing, ValueError, OSError) as e:
        print(f"error: {args.list}: {e}", file=sys.stderr)
        return 1
    # CRLF: the file is read on Windows, by Notepad too.
    Path(args.out).write_bytes(text.replace("\n", "\r\n").encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
