"""The resources of a built Windows program, read from its image: the
version record, the icon groups (in the order the shell takes the first
from) and the manifest. Usage: python3 -m orvel.pe_resources program.exe...
"""
import struct
import sys
from pathlib import Path

from orvel.pe_libraries import Image

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24


class Resources(Image):
    def __init__(self, path):
        super().__init__(path)
        rva = self.directories[2][0]
        self.root = self.raw_offset(rva) if rva else None
        # (type, name, language) -> bytes, in directory order.
        self.entries = {}
        if self.root is not None:
            self._walk(self.root, [])

    def raw_offset(self, rva):
        at = self.offset(rva)
        if at is None:
            raise ValueError(f"RVA {rva:#x} outside the image")
        return at

    def _walk(self, table, path):
        d = self.data
        named, ids = struct.unpack_from("<HH", d, table + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", d, table + 16 + 8 * i)
            if name & 0x80000000:
                at = self.root + (name & 0x7FFFFFFF)
                length = struct.unpack_from("<H", d, at)[0]
                name = d[at + 2:at + 2 + 2 * length].decode("utf-16-le")
            if target & 0x80000000:
                self._walk(self.root + (target & 0x7FFFFFFF), path + [name])
            else:
                rva, size = struct.unpack_from("<II", d, self.root + target)
                at = self.raw_offset(rva)
                self.entries[tuple(path + [name])] = d[at:at + size]

    def of_type(self, kind):
        """(name, language, bytes) of every resource of a type, in order."""
        return [(k[1], k[2], v) for k, v in self.entries.items() if k[0] == kind]

    def version(self):
        """{"fixed": (file version, product version), "strings": {...},
        "translations": [(language, code page)]}, or None."""
        records = self.of_type(RT_VERSION)
        if not records:
            return None
        node = parse_version_node(records[0][2], 0)
        fixed = node["value"]
        if len(fixed) < 52 or struct.unpack_from("<I", fixed, 0)[0] != 0xFEEF04BD:
            raise ValueError("version record without its fixed part")
        ms, ls, pms, pls = struct.unpack_from("<IIII", fixed, 8)
        dotted = lambda hi, lo: f"{hi >> 16}.{hi & 0xFFFF}.{lo >> 16}.{lo & 0xFFFF}"
        out = {"fixed": (dotted(ms, ls), dotted(pms, pls)), "strings": {}, "translations": []}
        for child in node["children"]:
            if child["key"] == "StringFileInfo":
                for table in child["children"]:
                    for s in table["children"]:
                        out["strings"][s["key"]] = s["value"].decode("utf-16-le").rstrip("\0")
            elif child["key"] == "VarFileInfo":
                for var in child["children"]:
                    v = var["value"]
                    out["translations"] += [struct.unpack_from("<HH", v, i)
                                            for i in range(0, len(v) - 3, 4)]
        return out

    def icon_groups(self):
        """[(group name, [(width, height, bits, icon bytes)])], first group first."""
        icons = {name: data for name, _, data in self.of_type(RT_ICON)}
        groups = []
        for name, _, data in self.of_type(RT_GROUP_ICON):
            count = struct.unpack_from("<H", data, 4)[0]
            images = []
            for i in range(count):
                w, h, _, _, _, bits, _, icon_id = struct.unpack_from("<BBBBHHIH", data, 6 + 14 * i)
                images.append((w or 256, h or 256, bits, icons.get(icon_id)))
            groups.append((name, images))
        return groups

    def manifest(self):
        records = self.of_type(RT_MANIFEST)
        return records[0][2].decode("utf-8") if records else None


def parse_version_node(data, at):
    """One VS_VERSIONINFO-style node: length, value length, type, key, value, children."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    pos = (key_end + 2 + 3) & ~3
    size = value_length * 2 if kind == 1 else value_length  # text values count characters
    value = data[pos:pos + size]
    pos = (pos + size + 3) & ~3
    children = []
    while pos < end:
        child = parse_version_node(data, pos)
        children.append(child)
        pos = (pos + child["length"] + 3) & ~3
    return {"key": key, "value": value, "children": children, "length": length}


def read_icon_file(path):
    """[(width, height, bits, image bytes)] of an .ico file."""
    d = Path(path).read_bytes()
    count = struct.unpack_from("<H", d, 4)[0]
    out = []
    for i in range(count):
        w, h, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", d, 6 + 16 * i)
        out.append((w or 256, h or 256, bits, d[offset:offset + size]))
    return out


if __name__ == "__main__":
    for program in sys.argv[1:]:
        r = Resources(program)
        v = r.version()
        print(program)
        print("  version:", v and v["fixed"], v and v["strings"], v and v["translations"])
        for name, images in r.icon_groups():
            print("  icon group", name, [(w, h, bits) for w, h, bits, _ in images])
        m = r.manifest()
        print("  manifest:", m and [line.strip() for line in m.splitlines()
                                     if "assemblyIdentity" in line][:1])
