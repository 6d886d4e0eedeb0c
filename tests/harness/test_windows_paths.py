"""The harness's Windows paths for Unix paths, read from a prefix's drive
links as Wine reads them: a table of prefixes made here, no Wine needed."""
import shutil
import tempfile
import unittest
from pathlib import Path

from orvel import winetest


class WindowsPaths(unittest.TestCase):

    def setUp(self):
        self.root = Path(tempfile.mkdtemp(prefix="orvel-paths-")).resolve()
        self.addCleanup(shutil.rmtree, self.root)
        self.prefix = self.root / "prefix"
        users = self.prefix / "drive_c" / "users" / "player"
        users.mkdir(parents=True)
        (users / "file.txt").write_text("x")
        self.home = self.root / "home"
        self.home.mkdir()
        # A shell folder linked out of the prefix, as Wine links the user's.
        (users / "Desktop").symlink_to(self.home)
        (self.prefix / "drive_c" / "games").mkdir()
        self.outside = self.root / "outside"
        self.outside.mkdir()
        devices = self.prefix / "dosdevices"
        devices.mkdir()
        (devices / "c:").symlink_to("../drive_c")
        (devices / "z:").symlink_to("/")
        (devices / "d:").symlink_to(self.prefix / "drive_c" / "games")
        (devices / "e:").symlink_to(self.root / "gone")  # a drive whose folder is gone
        (devices / "d::").symlink_to("/dev/null")  # a raw device, no drive
        (devices / "com1").symlink_to("/dev/ttyS0")

    def test_table(self):
        c = self.prefix / "drive_c"
        rel_outside = "\\".join(self.outside.parts[1:])
        for unix, windows in [
            (c, "C:\\"),
            (c / "users" / "player" / "file.txt", "C:\\users\\player\\file.txt"),
            (c / "users" / "player" / "not yet" / "new.txt", "C:\\users\\player\\not yet\\new.txt"),
            # The link's own path, not where it leads.
            (c / "users" / "player" / "Desktop" / "a.lnk", "C:\\users\\player\\Desktop\\a.lnk"),
            # The deepest drive root wins over C: and Z:.
            (c / "games" / "g.exe", "D:\\g.exe"),
            (self.outside / "f.zip", "Z:\\" + rel_outside + "\\f.zip"),
            (self.outside / ".." / "outside" / "f.zip", "Z:\\" + rel_outside + "\\f.zip"),
            ("/", "Z:\\"),
        ]:
            with self.subTest(unix=str(unix)):
                self.assertEqual(winetest.windows_path(unix, self.prefix), windows)
                self.assertEqual(winetest.Prefix(self.prefix, self.home).winpath(unix), windows)

    def test_prefix_reached_through_a_link(self):
        link = self.root / "link-to-prefix"
        link.symlink_to(self.prefix)
        self.assertEqual(winetest.windows_path(link / "drive_c" / "x.txt", link), "C:\\x.txt")
        self.assertEqual(winetest.windows_path(self.prefix / "drive_c" / "x.txt", link), "C:\\x.txt")

    def test_path_on_no_drive(self):
        (self.prefix / "dosdevices" / "z:").unlink()
        with self.assertRaises(ValueError):
            winetest.windows_path(self.outside / "f.zip", self.prefix)


if __name__ == "__main__":
    unittest.main()
