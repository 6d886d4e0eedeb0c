"""A crash of the real client, read with the symbol archive of its build:
the record names the client's build id and base, scripts/symbolize.sh turns
its addresses into our functions and source lines, and refuses a record of
another build, one without build ids, and an archive without the program.

Run by ctest in the win32 tree (both trees built); ORVEL_BUILD_DIR names the
win64 tree, ORVEL_BUILD_ROOT the folder of both.
"""
import os
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from orvel import session, winetest
from orvel.pe_libraries import Image

BUILD_ROOT = Path(os.environ["ORVEL_BUILD_ROOT"])
SCRIPTS = winetest.ROOT / "scripts"
RESOLVED = re.compile(r"orvelbrsvgw\.exe\+0x[0-9a-f]+\) -> (\S+) at /orvel/src/(\S+):(\d+)")


def run(*args):
    return subprocess.run([str(a) for a in args], capture_output=True, text=True, timeout=120)


class ClientCrash(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = Path(tempfile.mkdtemp(prefix="symbols-e2e-", dir=os.environ.get("ORVEL_SCRATCH")))
        cls.archive = cls.work / "symbols.zip"
        made = run(SCRIPTS / "collect-symbols.sh", BUILD_ROOT, cls.archive)
        assert made.returncode == 0, made.stderr
        cls.record = cls.crash_record()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    @classmethod
    def crash_record(cls):
        """The record of a client whose thread another program made fault."""
        prefix = winetest.Prefix.fresh()
        install = session.ClientInstall(prefix, uid="7", suid="")
        sites = session.DemoSites(cls.work, probe_file_url="file:///C:/nothing.exe")
        client = install.start()
        try:
            winetest.wait_for(lambda: session.windows(prefix, "Game_login"), 90,
                              what="the login window")
            start = session.windows(prefix, "Game_start")[0]
            winetest.wininfo("fault", start["hwnd"], prefix=prefix, check=True)
            client.wait(90)
            records = sorted((install.folder / "cef_temp").glob("crash-*.txt"))
            assert len(records) == 1, records
            return Path(shutil.copy(records[0], cls.work / "record.txt"))
        finally:
            if client.poll() is None:
                client.kill()
            sites.stop()
            prefix.close()

    def symbolize(self, record, symbols):
        return run(SCRIPTS / "symbolize.sh", record, symbols)

    def variant(self, name, change):
        path = self.work / name
        path.write_bytes(change(self.record.read_bytes()))
        return path

    def test_record_names_the_build_id_and_base_of_the_client(self):
        text = self.record.read_bytes().decode(errors="replace")
        want = Image(session.STAGE / session.EXE).build_id()
        self.assertRegex(text, rf"\r\n  orvelbrsvgw\.exe base 0x[0-9a-f]+ build id {want}\r\n")

    def test_addresses_in_the_client_become_functions_and_lines(self):
        r = self.symbolize(self.record, self.archive)
        self.assertEqual(r.returncode, 0, r.stderr)
        resolved = RESOLVED.findall(r.stdout)
        self.assertTrue(resolved, "no address of the client resolved:\n" + r.stdout)
        for function, file, line in resolved:
            self.assertTrue((winetest.ROOT / file).is_file(), f"{file} of {function}")
            self.assertGreater(int(line), 0, function)
        # The UI thread waits in the message loop that the entry point runs.
        self.assertIn(("wWinMain", "client/main.cpp"), [(f, p) for f, p, _ in resolved],
                      r.stdout)
        # The engine's and the system's addresses are left as they are.
        self.assertNotRegex(r.stdout, r"\.dll\+0x[0-9a-f]+\) ->")

    def test_the_same_from_an_unpacked_archive_with_garbage_in_the_record(self):
        folder = self.work / "unpacked"
        shutil.unpack_archive(self.archive, folder)
        noisy = self.variant("noisy.txt", lambda b: b"\x00\xff garbage (x+0xzz)\r\n" + b +
                             b"0x12 (orvelbrsvgw.exe+0xffffffff)\r\n  [sp] 0x1 (\r\n")
        r = self.symbolize(noisy, folder)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(RESOLVED.findall(r.stdout), r.stdout)

    def test_refusals(self):
        want = Image(session.STAGE / session.EXE).build_id().encode()
        other = bytes(reversed(want[:-1])) + want[-1:]
        only_setup = self.work / "only-setup"
        only_setup.mkdir(exist_ok=True)
        shutil.unpack_archive(self.archive, self.work / "all")
        for f in (self.work / "all").glob("orvelsetup-*.debug"):
            shutil.copy(f, only_setup)
        empty = self.work / "empty"
        empty.mkdir(exist_ok=True)
        cases = [
            ("a record of another build", self.variant("other.txt", lambda b: b.replace(want, other)),
             self.archive, "from another build"),
            ("a record without build ids",
             self.variant("old.txt", lambda b: b[:b.index(b"modules:")] + b"end of record\r\n"),
             self.archive, "lists no modules"),
            ("an archive without the client", self.record, only_setup, "names none of the programs"),
            ("an archive of no symbol files", self.record, empty, "holds no symbol files"),
            ("no archive at all", self.record, self.work / "missing.zip", "neither"),
        ]
        for what, record, symbols, message in cases:
            with self.subTest(what):
                r = self.symbolize(record, symbols)
                self.assertEqual(r.returncode, 1, r.stdout)
                self.assertIn(message, r.stderr)
                self.assertNotIn(" -> ", r.stdout)


class CollectSymbols(unittest.TestCase):
    """The archive is refused rather than made from files that do not match."""

    def setUp(self):
        self.work = Path(tempfile.mkdtemp(prefix="symbols-collect-", dir=os.environ.get("ORVEL_SCRATCH")))
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)

    def fake_build(self, replace):
        """A build folder of links to the real one, with `replace` {path: file}."""
        root = self.work / "build"
        for tree in ("win64", "win32"):
            for rel in ("stage/orvelbrsvgw.exe", "symbols/orvelbrsvgw.exe.debug",
                        "installer/orvelsetup.exe", "symbols/orvelsetup.exe.debug",
                        "installer/package/orvel_package/unists.exe", "symbols/unists.exe.debug",
                        "generated/orvel/product_info.h"):
                source = BUILD_ROOT / tree / rel
                if source.exists():
                    (root / tree / rel).parent.mkdir(parents=True, exist_ok=True)
                    (root / tree / rel).symlink_to(replace.get(f"{tree}/{rel}", source))
        return root

    def test_files_that_do_not_match_are_refused(self):
        header = self.work / "product_info.h"
        header.write_text((BUILD_ROOT / "win32/generated/orvel/product_info.h").read_text()
                          .replace('ORVEL_PRODUCT_VERSION "', 'ORVEL_PRODUCT_VERSION "9.'))
        no_id = self.work / "unists.exe"
        run("x86_64-w64-mingw32-objcopy", "--remove-section", ".buildid",
            BUILD_ROOT / "win32/installer/package/orvel_package/unists.exe", no_id)
        cases = [
            ("another program's symbols",
             {"win32/symbols/unists.exe.debug": BUILD_ROOT / "win32/symbols/orvelsetup.exe.debug"},
             "is not the symbol file of"),
            ("trees of two versions", {"win32/generated/orvel/product_info.h": header},
             "the trees differ in version"),
            ("a program without a build id",
             {"win32/installer/package/orvel_package/unists.exe": no_id}, "has no build id"),
        ]
        for what, replace, message in cases:
            with self.subTest(what):
                shutil.rmtree(self.work / "build", ignore_errors=True)
                r = run(SCRIPTS / "collect-symbols.sh", self.fake_build(replace), self.work / "s.zip")
                self.assertEqual(r.returncode, 1, r.stdout)
                self.assertIn(message, r.stderr)
                self.assertFalse((self.work / "s.zip").exists())


if __name__ == "__main__":
    unittest.main(verbosity=2)
