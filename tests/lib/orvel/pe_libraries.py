"""The libraries a built Windows program can load, read from its own image:
the import table, the delay-load descriptors and the library names its code
holds as text (what it passes to LoadLibrary).

GNU ld leaves the delay-import directory empty, so the descriptors are found
by their shape: attributes 1 (addresses are RVAs), then the RVAs of a
"*.dll" name, of the module handle, of the address table and of the name
table, each inside the image.
"""
import re
import struct
from pathlib import Path

DLL_NAME = re.compile(rb"[A-Za-z0-9_.\-]+\.dll", re.IGNORECASE)
# In code and data a name stands after a byte that cannot be part of it.
NAMED = re.compile(rb"(?<![A-Za-z0-9_.\-])[A-Za-z0-9_.\-]+\.dll", re.IGNORECASE)
# Resources carry the package (file names of what it installs), debug
# sections source names: neither is code that loads anything.
NOT_CODE = (".rsrc", ".debug", ".reloc")


class Image:
    def __init__(self, path):
        self.data = Path(path).read_bytes()
        d = self.data
        pe = struct.unpack_from("<I", d, 0x3C)[0]
        if d[pe:pe + 4] != b"PE\0\0":
            raise ValueError(f"{path}: not a PE image")
        sections, opt_size = struct.unpack_from("<H", d, pe + 6)[0], struct.unpack_from(
            "<H", d, pe + 20)[0]
        opt = pe + 24
        magic = struct.unpack_from("<H", d, opt)[0]
        dirs = opt + (96 if magic == 0x10B else 112)
        self.size_of_image = struct.unpack_from("<I", d, opt + 56)[0]
        self.directories = [struct.unpack_from("<II", d, dirs + 8 * i) for i in range(16)]
        self.sections = []
        for i in range(sections):
            s = opt + opt_size + 40 * i
            name = d[s:s + 8].rstrip(b"\0").decode("ascii", "replace")
            vsize, va, raw_size, raw = struct.unpack_from("<IIII", d, s + 8)
            self.sections.append((name, va, max(vsize, raw_size), raw, raw_size))

    def offset(self, rva):
        for _, va, size, raw, raw_size in self.sections:
            if va <= rva < va + size and rva - va < raw_size:
                return raw + rva - va
        return None

    def text_at(self, rva):
        off = self.offset(rva)
        if off is None:
            return None
        end = self.data.find(b"\0", off, off + 260)
        return self.data[off:end] if end > off else None

    def imports(self):
        rva, _ = self.directories[1]
        names, off = set(), self.offset(rva) if rva else None
        while off is not None:
            fields = struct.unpack_from("<5I", self.data, off)
            if not any(fields):
                break
            names.add(self.text_at(fields[3]).decode("ascii").lower())
            off += 20
        return names

    def delay_imports(self):
        names = set()
        inside = lambda rva: 0 < rva < self.size_of_image  # noqa: E731
        for name, _, _, raw, raw_size in self.sections:
            if name.startswith(NOT_CODE):
                continue
            for off in range(raw, raw + raw_size - 32, 4):
                attrs, dll, hmod, iat, int_ = struct.unpack_from("<5I", self.data, off)
                if attrs != 1 or not all(map(inside, (dll, hmod, iat, int_))):
                    continue
                text = self.text_at(dll)
                if text and DLL_NAME.fullmatch(text):
                    names.add(text.decode("ascii").lower())
        return names

    def build_id(self):
        """The CodeView record of the debug directory as crash records and the
        symbol archive write it: the GUID's fields in hex, then the age; None
        without one."""
        rva, size = self.directories[6]
        for at in range(0, size - 27, 28) if rva else ():
            off = self.offset(rva + at)
            if off is None:
                return None
            kind, data_size, data_rva = struct.unpack_from("<3I", self.data, off + 12)
            record = self.offset(data_rva) if kind == 2 and data_size >= 24 else None
            if record is not None and self.data[record:record + 4] == b"RSDS":
                d1, d2, d3 = struct.unpack_from("<IHH", self.data, record + 4)
                d4 = self.data[record + 12:record + 20]
                age = struct.unpack_from("<I", self.data, record + 20)[0]
                return f"{d1:08x}{d2:04x}{d3:04x}{d4.hex()}{age:x}"
        return None

    def named_libraries(self):
        """Library names held as ANSI or UTF-16 text outside resources."""
        names = set()
        for name, _, _, raw, raw_size in self.sections:
            if name.startswith(NOT_CODE):
                continue
            chunk = self.data[raw:raw + raw_size]
            names.update(m.group().decode("ascii").lower() for m in NAMED.finditer(chunk))
            wide = re.compile(rb"(?:[A-Za-z0-9_.\-]\0)+\.\0[dD]\0[lL]\0[lL]\0")
            names.update(m.group().decode("utf-16-le").lower() for m in wide.finditer(chunk))
        return {n for n in names if not n.startswith(".")}


def loadable_libraries(path):
    """Every library name the program imports, delay-loads or names."""
    image = Image(path)
    return image.imports() | image.delay_imports() | image.named_libraries()
