"""Every shipped program carries the product's version record and icon: the
client, the installer, the uninstaller and the package agree on one version,
publisher and name, their manifests name the same version, and each one's
first icon group is the product's icon at every size.

Usage: check_release_resources.py VERSION PUBLISHER NAME ICON client.exe
       orvelsetup.exe unists.exe devurevuveZE.exe
"""
import re
import sys
import unittest
from pathlib import Path

from orvel.pe_resources import Resources, read_icon_file

SIZES = [16, 24, 32, 48, 64, 128, 256]
CHINESE_UNICODE = (0x804, 1200)
CHINESE_ANSI = (0x804, 936)  # NSIS writes its version record in the language's code page


class ReleaseResources(unittest.TestCase):
    version = publisher = name = icon = None
    programs = {}

    def test_one_version_publisher_and_name_everywhere(self):
        for program, path in self.programs.items():
            with self.subTest(program):
                v = Resources(path).version()
                self.assertIsNotNone(v, "no version record")
                self.assertEqual(v["fixed"], (self.version, self.version))
                s = v["strings"]
                self.assertEqual((s.get("FileVersion"), s.get("ProductVersion")),
                                 (self.version, self.version))
                self.assertEqual(s.get("CompanyName"), self.publisher)
                self.assertEqual(s.get("ProductName"), self.name)
                self.assertEqual(s.get("OriginalFilename"), Path(path).name)
                self.assertIn(v["translations"][0], (CHINESE_UNICODE, CHINESE_ANSI))

    def test_manifests_name_the_same_version(self):
        # The package's manifest is NSIS's own (Nullsoft.NSIS.exehead).
        for program in ("client", "installer", "uninstaller"):
            with self.subTest(program):
                manifest = Resources(self.programs[program]).manifest()
                own = re.search(r'<assemblyIdentity type="win32" name="([^"]+)" version="([^"]+)"',
                                manifest)
                self.assertIsNotNone(own, manifest)
                self.assertIn(self.name, own.group(1))
                self.assertEqual(own.group(2), self.version)

    def test_first_icon_group_is_the_product_icon_at_every_size(self):
        icon = read_icon_file(self.icon)
        self.assertEqual([w for w, _, _, _ in icon], SIZES)
        self.assertTrue(all(w == h and bits == 32 for w, h, bits, _ in icon))
        for program, path in self.programs.items():
            with self.subTest(program):
                groups = Resources(path).icon_groups()
                self.assertTrue(groups, "no icon")
                # The shell, the taskbar and the programs list take the first group.
                self.assertEqual(groups[0][1], icon)


if __name__ == "__main__":
    args = sys.argv[1:]
    if len(args) != 8:
        sys.exit(__doc__)
    ReleaseResources.version, ReleaseResources.publisher, ReleaseResources.name = args[:3]
    ReleaseResources.icon = args[3]
    ReleaseResources.programs = dict(zip(("client", "installer", "uninstaller", "package"),
                                         args[4:]))
    unittest.main(argv=sys.argv[:1], verbosity=2)
