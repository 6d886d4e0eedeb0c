"""Black-box tests of the extraction tool (the installer's extraction code)
under Wine: archives made here with Info-ZIP zip and Python's zipfile.

DOS times mean local time: the tool runs with TZ=Asia/Shanghai (UTC+8, no
daylight saving) and the expectations use that offset, so the machine's own
zone never matters. (Both Windows and Wine convert local to UTC with the
zone's current bias, not the bias at the entry's date; a zone without
daylight saving keeps the two the same.)
"""
import io
import os
import shutil
import stat
import struct
import subprocess
import tempfile
import unittest
import zipfile
from pathlib import Path

from orvel import winetest

TOOL = Path(os.environ["ORVEL_EXTRACT_TOOL"])
ZONE = "Asia/Shanghai"
ZONE_OFFSET = 8 * 3600
EPOCH_TICKS = 116444736000000000  # 1970-01-01 in FILETIME ticks


def ticks(unix_seconds):
    return EPOCH_TICKS + int(unix_seconds) * 10_000_000


def dos_local_as_utc(date_time):
    """The FILETIME ticks of a DOS date/time taken as local time in ZONE."""
    import calendar
    return ticks(calendar.timegm(date_time + (0, 0, 0)) - ZONE_OFFSET)


class Run:
    def __init__(self, proc):
        self.rc = proc.returncode
        self.lines = proc.stdout.decode("utf-8").splitlines()
        self.final = self.lines[-1] if self.lines else ""
        self.entries = {}
        for line in self.lines[:-1]:
            code, index, attr, write, access, create, size, name = line.split(" ", 7)
            self.entries[name] = dict(code=int(code, 16), index=int(index),
                                      attr=int(attr.split("=")[1], 16),
                                      write=int(write.split("=")[1]),
                                      access=int(access.split("=")[1]),
                                      create=int(create.split("=")[1]))

    def code(self, name):
        return self.entries[name]["code"]


winpath = winetest.Prefix.current().winpath


def extract(archive, folder):
    proc = subprocess.run(["wine", str(TOOL), winpath(archive), winpath(folder)],
                          capture_output=True,
                          timeout=120, env=dict(os.environ, TZ=ZONE))
    return Run(proc)


def zip_bytes(entries):
    """entries: (ZipInfo or name, data); returns the archive bytes."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for info, data in entries:
            z.writestr(info, data)
    return out.getvalue()


def info(name, create_system=0, external_attr=0x20, date_time=(2025, 4, 15, 13, 25, 20),
         extra=b""):
    zi = zipfile.ZipInfo(name, date_time)
    zi.create_system = create_system
    zi.external_attr = external_attr
    zi.compress_type = zipfile.ZIP_DEFLATED
    zi.extra = extra
    return zi


def central_records(data):
    """name -> (local header offset, central record offset)."""
    records = {}
    pos = data.find(b"PK\x01\x02")
    while pos >= 0 and data[pos:pos + 4] == b"PK\x01\x02":
        name_len, extra_len, comment_len = struct.unpack_from("<HHH", data, pos + 28)
        local = struct.unpack_from("<I", data, pos + 42)[0]
        name = data[pos + 46:pos + 46 + name_len].decode()
        records[name] = (local, pos)
        pos += 46 + name_len + extra_len + comment_len
    return records


class ExtractTest(unittest.TestCase):
    def setUp(self):
        self.work = Path(tempfile.mkdtemp(prefix="extract-", dir=os.environ.get("ORVEL_SCRATCH")))
        self.out = self.work / "out"

    def tearDown(self):
        for root, dirs, files in os.walk(self.work):
            for name in dirs + files:
                os.chmod(os.path.join(root, name), 0o755)
        shutil.rmtree(self.work, ignore_errors=True)

    def archive(self, data, name="a.zip"):
        path = self.work / name
        path.write_bytes(data)
        return path

    def test_attributes_follow_the_host(self):
        cases = [  # name, host, external attributes, attribute word, read-only on disk
            ("dos-archive.txt", 0, 0x20, 0x20, False),
            ("dos-readonly.txt", 0, 0x21, 0x21, True),
            ("dos-hidden.txt", 0, 0x22, 0x22, False),
            ("ntfs.txt", 11, 0x20, 0x20, False),
            ("vfat-readonly.txt", 14, 0x21, 0x21, True),
            ("host7.txt", 7, 0x20, 0x20, False),
            ("unix-644.txt", 3, 0o100644 << 16, 0x20, False),
            ("unix-444.txt", 3, 0o100444 << 16, 0x21, True),
            ("osx-600.txt", 19, 0o100600 << 16, 0x20, False),
        ]
        run = extract(self.archive(zip_bytes(
            [(info(n, host, ext), n) for n, host, ext, _, _ in cases])), self.out)
        self.assertEqual(run.final, "done 0x00000000")
        for name, _, _, word, read_only in cases:
            with self.subTest(name):
                self.assertEqual(run.code(name), 0)
                self.assertEqual(run.entries[name]["attr"], word)
                mode = (self.out / name).stat().st_mode
                self.assertEqual(not (mode & stat.S_IWUSR), read_only)
                self.assertEqual((self.out / name).read_text(), name)

    def test_dos_time_is_local_time(self):
        when = (2025, 4, 15, 13, 25, 20)
        run = extract(self.archive(zip_bytes([(info("f.txt", date_time=when), "x")])), self.out)
        entry = run.entries["f.txt"]
        expected = dos_local_as_utc(when)
        self.assertEqual((entry["write"], entry["access"], entry["create"]), (expected,) * 3)
        st = (self.out / "f.txt").stat()
        self.assertEqual(ticks(st.st_mtime), expected)

    def test_extended_timestamps_replace_the_dos_time(self):
        write, access, create = 1_600_000_000, 1_650_000_000, 1_500_000_000
        when = (2025, 4, 15, 13, 25, 20)
        all_three = b"UT" + struct.pack("<HBiii", 13, 7, write, access, create)
        write_only = b"UT" + struct.pack("<HBi", 5, 1, write)
        # An unknown block first: the scan steps over it by its size.
        behind_other = b"zz" + struct.pack("<H", 3) + b"abc" + write_only
        archive = zip_bytes([
            (info("all.txt", extra=all_three, date_time=when), "a"),
            (info("write.txt", extra=write_only, date_time=when), "w"),
            (info("behind.txt", extra=behind_other, date_time=when), "b"),
        ])
        dos = dos_local_as_utc(when)
        expect = {"all.txt": (ticks(write), ticks(access), ticks(create)),
                  "write.txt": (ticks(write), dos, dos),
                  "behind.txt": (ticks(write), dos, dos)}
        # The same archive after a self-extracting stub, which its offsets do
        # not count.
        for stub in (b"", b"MZ" + b"\x90" * 4094):
            out = self.work / f"out-{len(stub)}"
            run = extract(self.archive(stub + archive), out)
            # Before any read of the files, which would change it.
            self.assertEqual(ticks((out / "all.txt").stat().st_atime), ticks(access))
            for name, times in expect.items():
                with self.subTest(name, stub=len(stub)):
                    e = run.entries[name]
                    self.assertEqual((e["write"], e["access"], e["create"]), times)
                    self.assertEqual(ticks((out / name).stat().st_mtime), times[0])
                    self.assertEqual((out / name).read_text(), name[0])

    def test_info_zip_archives(self):
        src = self.work / "src"
        (src / "sub").mkdir(parents=True)
        (src / "sub" / "plain.txt").write_text("plain")
        (src / "ro.txt").write_text("read only")
        os.chmod(src / "ro.txt", 0o444)
        mtime, atime = 1_700_000_000, 1_700_003_600
        for f in (src / "sub" / "plain.txt", src / "ro.txt"):
            os.utime(f, (atime, mtime))
        subprocess.run(["zip", "-q", "-r", str(self.work / "ut.zip"), "."], cwd=src, check=True)
        subprocess.run(["zip", "-q", "-r", "-X", str(self.work / "x.zip"), "."], cwd=src,
                       check=True, env=dict(os.environ, TZ=ZONE))
        # With extended timestamps: the file's own times.
        run = extract(self.work / "ut.zip", self.out)
        self.assertEqual(run.entries["sub/"]["attr"], 0x30)
        e = run.entries["ro.txt"]
        self.assertEqual((e["attr"], e["write"], e["access"]), (0x21, ticks(mtime), ticks(atime)))
        self.assertEqual(ticks((self.out / "ro.txt").stat().st_mtime), ticks(mtime))
        self.assertEqual((self.out / "sub" / "plain.txt").read_text(), "plain")
        # Without (-X): the DOS time, written by zip in the same zone.
        run = extract(self.work / "x.zip", self.work / "out-x")
        e = run.entries["sub/plain.txt"]
        self.assertEqual(e["write"], ticks(mtime))
        self.assertEqual(e["access"], ticks(mtime))

    def test_read_only_file_is_not_replaced(self):
        first = zip_bytes([(info("ro.txt", 3, 0o100444 << 16), "first")])
        second = zip_bytes([(info("ro.txt", 3, 0o100444 << 16), "second"),
                            (info("next.txt"), "next")])
        self.assertEqual(extract(self.archive(first, "1.zip"), self.out).code("ro.txt"), 0)
        # Wine differs here: run as root it would replace the file (root ignores
        # the missing write bits), where Windows' CreateFileW refuses. The code
        # checks the read-only attribute itself, so both take this one path.
        run = extract(self.archive(second, "2.zip"), self.out)
        self.assertEqual(run.code("ro.txt"), 0x200)
        self.assertEqual((self.out / "ro.txt").read_text(), "first")
        self.assertEqual(run.code("next.txt"), 0)
        self.assertEqual(run.final, "done 0x00000000")

    def test_existing_names(self):
        # New names and names already there take two ways to the file.
        self.out.mkdir()
        (self.out / "longer.txt").write_text("an older and longer text")
        (self.out / "folder.txt").mkdir()
        run = extract(self.archive(zip_bytes([
            (info("longer.txt"), "new"), (info("folder.txt"), "x"), (info("fresh.txt"), "fresh"),
        ])), self.out)
        self.assertEqual({n: run.code(n) for n in ("longer.txt", "folder.txt", "fresh.txt")},
                         {"longer.txt": 0, "folder.txt": 0x200, "fresh.txt": 0})
        self.assertEqual((self.out / "longer.txt").read_text(), "new")
        self.assertEqual((self.out / "fresh.txt").read_text(), "fresh")
        self.assertTrue((self.out / "folder.txt").is_dir())

    def test_folders(self):
        run = extract(self.archive(zip_bytes([
            (info("sub/dir/f.txt"), "deep"),
            (info("only/", external_attr=0x10), ""),
            (info("unix/", 3, (0o40755 << 16) | 0x10), ""),
        ])), self.work / "new" / "target")
        self.assertEqual(run.final, "done 0x00000000")
        target = self.work / "new" / "target"
        self.assertEqual((target / "sub" / "dir" / "f.txt").read_text(), "deep")
        self.assertTrue((target / "only").is_dir())
        self.assertEqual(list((target / "only").iterdir()), [])
        self.assertTrue((target / "unix").is_dir())

    def test_folder_that_cannot_be_made_fails(self):
        self.out.mkdir()
        (self.out / "taken").write_text("a file")
        (self.out / "under").write_text("a file")
        run = extract(self.archive(zip_bytes([
            (info("taken/", external_attr=0x10), ""),
            (info("under/sub/", external_attr=0x10), ""),
            (info("made/", external_attr=0x10), ""),
        ])), self.out)
        self.assertEqual({n: run.code(n) for n in ("taken/", "under/sub/", "made/")},
                         {"taken/": 0x200, "under/sub/": 0x200, "made/": 0})
        self.assertEqual((self.out / "taken").read_text(), "a file")
        self.assertTrue((self.out / "made").is_dir())

    def test_zero_entries(self):
        run = extract(self.archive(zip_bytes([])), self.out)
        self.assertEqual((run.rc, run.lines), (0, ["done 0x00000000"]))
        self.assertEqual(list(self.out.iterdir()), [])

    def test_damaged_entries_do_not_stop_the_walk(self):
        payload = os.urandom(60000)
        names = ["bad-crc.bin", "ok1.txt", "bad-deflate.bin", "ok2.txt", "cut.bin", "ok3.txt"]
        data = bytearray(zip_bytes([(info(n), payload if n.endswith(".bin") else n)
                                    for n in names]))
        rec = central_records(bytes(data))
        local, central = rec["bad-crc.bin"]
        for at in (local + 14, central + 16):
            data[at] ^= 0xFF
        local, _ = rec["bad-deflate.bin"]
        start = local + 30 + len("bad-deflate.bin")
        data[start:start + 64] = b"\xff" * 64
        local, central = rec["cut.bin"]
        size = struct.unpack_from("<I", data, local + 18)[0]
        for at in (local + 18, central + 20):
            struct.pack_into("<I", data, at, size // 2)
        run = extract(self.archive(bytes(data)), self.out)
        self.assertEqual(run.final.split()[0], "done")
        self.assertEqual({n: run.code(n) for n in names},
                         {"bad-crc.bin": 0x700, "ok1.txt": 0, "bad-deflate.bin": 0x5000000,
                          "ok2.txt": 0, "cut.bin": 0x5000000, "ok3.txt": 0})
        for n in ("ok1.txt", "ok2.txt", "ok3.txt"):
            self.assertEqual((self.out / n).read_text(), n)
        # A damaged entry leaves its partly written file behind.
        self.assertTrue((self.out / "cut.bin").exists())

    def test_truncated_or_foreign_archive_is_not_opened(self):
        whole = zip_bytes([(info("a.txt"), os.urandom(5000))])
        for label, data in [("truncated", whole[:len(whole) // 2]), ("not a zip", b"MZ" * 100)]:
            with self.subTest(label):
                run = extract(self.archive(data), self.out)
                self.assertEqual((run.rc, run.final), (1, "failed 0x00000200"))

    def test_names_stay_inside_the_target(self):
        names = {"../escape1.txt": 0x2000, "a/../../escape2.txt": 0x2000,
                 "..\\escape3.txt": 0x2000, "C:/x/../../escape4.txt": 0x2000,
                 "sub/..": 0x2000, "NUL.txt": 0x2000, "a/../b.dll": 0,
                 "C:\\dir\\f.txt": 0, "\\\\server\\s.txt": 0, "x/y/../z.dll": 0}
        # A colon left after cleaning: a device on Windows ("NUL:") or an
        # alternate data stream ("a.txt:stream"); Wine has no streams.
        colon = ["NUL:", "nul:.txt", "AUX:x", "COM1:x", "a.txt:stream", "sub/f.txt::$DATA"]
        names.update({n: 0x2000 for n in colon})
        run = extract(self.archive(zip_bytes([(info(n), "x") for n in names])), self.out)
        cleaned = {"../escape1.txt": "../escape1.txt", "a/../../escape2.txt": "../escape2.txt",
                   "..\\escape3.txt": "..\\escape3.txt", "C:/x/../../escape4.txt": "../escape4.txt",
                   "sub/..": "sub/..", "NUL.txt": "NUL.txt", "a/../b.dll": "b.dll",
                   "C:\\dir\\f.txt": "dir\\f.txt", "\\\\server\\s.txt": "server\\s.txt",
                   "x/y/../z.dll": "z.dll", **{n: n for n in colon}}
        self.assertEqual({n: run.code(cleaned[n]) for n in names}, names)
        self.assertEqual(sorted(p.name for p in self.work.iterdir()), ["a.zip", "out"])
        found = sorted(str(p.relative_to(self.out)) for p in self.out.rglob("*"))
        self.assertEqual(found, ["b.dll", "dir", "dir/f.txt", "server", "server/s.txt", "z.dll"])

    def test_utf8_names(self):
        name = "安装/文件.txt"
        run = extract(self.archive(zip_bytes([(info(name), "cjk")])), self.out)
        self.assertEqual(run.code(name), 0)
        self.assertEqual((self.out / "安装" / "文件.txt").read_text(), "cjk")

    def test_refusals_before_the_walk(self):
        good = self.archive(zip_bytes([(info("a.txt"), "a")]))
        blocker = self.work / "file"
        blocker.write_text("not a folder")
        for label, archive, folder in [("missing archive", self.work / "none.zip", self.out),
                                       ("folder under a file", good, blocker / "sub")]:
            with self.subTest(label):
                run = extract(archive, folder)
                self.assertEqual((run.rc, run.lines), (1, ["failed 0x00000000"]))


if __name__ == "__main__":
    unittest.main(verbosity=2)
