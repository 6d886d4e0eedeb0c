"""The notices check itself: it names a shipped file, a linked archive or a
notices section that the list leaves out, and passes what is covered."""
import argparse
import shutil
import tempfile
import unittest
from pathlib import Path

import check_notices

LIST = """Component: ours
Ships: orvelbrsvgw.exe resources/**

Component: Engine
Ships: cef/libcef.dll cef/*.pak
Licence: note
Note: n

Component: zlib
Links: libz.a crt2.o
Licence: note
Note: n
"""
NOTICES = "T\r\n=\r\n\r\n1. Engine\r\n2. zlib\r\n\r\n=\r\n1. Engine\r\n=\r\nn\r\n=\r\n2. zlib\r\n=\r\nn\r\n"


def map_text(build, *extra):
    lines = ["Archive member included to satisfy reference by file (symbol)", "",
             "/usr/x86_64-w64-mingw32/lib/libz.a(inflate.o)",
             "/usr/x86_64-w64-mingw32/lib/libkernel32.a(libkernel32s00123.o)",
             "/usr/x86_64-w64-mingw32/lib/libuser32.a(libuser32h.o)",
             f"{build}/kit/liborvel_kit_win32.a(window.cpp.obj)", *extra,
             "LOAD /usr/x86_64-w64-mingw32/lib/crt2.o", f"LOAD {build}/client/main.cpp.o"]
    return "\n".join(lines) + "\n"


class NoticesCheck(unittest.TestCase):
    def setUp(self):
        self.dir = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.dir)
        self.build = self.dir / "build"
        self.stage = self.dir / "stage"
        for f in ("orvelbrsvgw.exe", "cef/libcef.dll", "cef/cef.pak",
                  "resources/themes/default/global.xml"):
            (self.stage / f).parent.mkdir(parents=True, exist_ok=True)
            (self.stage / f).write_text("x")
        (self.dir / "notices.list").write_text(LIST)
        (self.dir / "notices.txt").write_bytes(NOTICES.encode())

    def faults(self, map_lines=(), package_list=""):
        (self.dir / "p.map").write_text(map_text(self.build, *map_lines))
        return check_notices.faults(argparse.Namespace(
            list=self.dir / "notices.list", stage=self.stage, notices=self.dir / "notices.txt",
            archive=[], map=[self.dir / "p.map"], ours=[self.build], package_list=package_list))

    def test_the_package_list_says_what_ships_from_the_stage(self):
        (self.stage / "build-settings.txt").write_text("not shipped")
        listed = self.dir / "files.nsh"
        listed.write_text('SetOutPath "$INSTDIR"\n'
                          '!insertmacro PlaceFile "$INSTDIR" "/s/orvelbrsvgw.exe" "orvelbrsvgw.exe"\n'
                          '!insertmacro PlaceFile "$INSTDIR" "/s/THIRD-PARTY-NOTICES.txt" '
                          '"THIRD-PARTY-NOTICES.txt"\n'
                          '!insertmacro PlaceFile "$INSTDIR\\cef\\locales" "/s/x.dll" "x.dll"\n')
        self.assertEqual(self.faults(package_list=listed),
                         ["THIRD-PARTY-NOTICES.txt: shipped, but no component of "
                          f"{self.dir / 'notices.list'} covers it",
                          f"cef/locales/x.dll: shipped, but no component of {self.dir / 'notices.list'} "
                          "covers it"])

    def test_covered_parts_pass_and_import_stubs_and_our_archives_count_as_nothing(self):
        self.assertEqual(self.faults(), [])

    def test_what_is_left_out_is_named(self):
        cases = [
            ("a DLL beside the engine", lambda: (self.stage / "cef/libEGL.dll").write_text("x"),
             (), "cef/libEGL.dll: shipped"),
            ("a pack one folder down", lambda: (self.stage / "cef/locales").mkdir() or
             (self.stage / "cef/locales/en-US.pak").write_text("x"), (), "cef/locales/en-US.pak"),
            ("a linked library", lambda: None,
             ("/usr/lib/gcc/x86_64-w64-mingw32/12-posix/libstdc++.a(string-inst.o)",),
             "libstdc++.a: linked into p"),
            ("code in an import library", lambda: None,
             ("/usr/x86_64-w64-mingw32/lib/libmsvcrt.a(lib64_libmsvcrt_common_a-mbrtowc.o)",),
             "libmsvcrt.a: linked into p"),
            ("a missing section", lambda: (self.dir / "notices.txt").write_bytes(
                NOTICES.replace("=\r\n2. zlib", "=\r\n2. zlip").encode()), (), "no section for zlib"),
        ]
        for what, plant, map_lines, fault in cases:
            with self.subTest(what):
                self.setUp()
                plant()
                found = self.faults(map_lines)
                self.assertEqual(len(found), 1, found)
                self.assertIn(fault, found[0])


if __name__ == "__main__":
    unittest.main(verbosity=2)
