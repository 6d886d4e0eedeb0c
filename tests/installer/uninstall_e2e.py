"""The uninstaller under Wine against installations that changed after the
install: a list whose items are all gone, places changed or linked
elsewhere, a file held during the run. Each case lays an installation out
by hand in the shapes the installer writes (files, shortcuts, list, entry),
so one prefix serves them all; install_e2e.py covers the installer's own.

Usage: uninstall_e2e.py [Uninstall.test_name]
"""
import shutil
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from install_e2e import (TESTS, UNINSTALL_KEY, UNINSTALLER_LINK, Scenario,  # noqa: E402
                         files_under, reg_values, winetest)
from language_e2e import CHINESE, MB_ANSWER, compiled_locales  # noqa: E402

UNISTS = TESTS / "stand_in_package" / "unists.exe"
INSTALLED = ["cef/libcef.dll", "cef/locales/en-US.pak", "cef_temp/Cache/index", "config.ini",
             "orvelbrsvgw.exe", "resources/themes/default/global.xml"]
# What the player is told, in Chinese: some of it could not be removed
# (a retry can), or it was removed and what changed was left.
INCOMPLETE = "Brisvane \u672a\u80fd\u5b8c\u5168\u5378\u8f7d"
LEFT_BEHIND = "Brisvane \u5df2\u5378\u8f7d"
STILL_THERE = "\u4ecd\u7136\u5b58\u5728\uff1a"
# What the client keeps in its update folder: a download under way, one
# done, its manifest, the log.
DOWNLOADS = ["attempts", "update.json", "update.json.sig", "update.log", "zc7_brsv2.exe",
             "zc7_brsv2.exe.part"]


class Uninstall(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.locales = compiled_locales()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.locales, ignore_errors=True)

    def setUp(self):
        self.s = Scenario(self, "win10")
        self.outside = self.s.p.c_drive() / "outside"
        self.local_vendor = self.s.p.user_dir() / "AppData" / "Local" / "gamenest"
        self.downloads = self.local_vendor / "brsvgw2" / "update"

    def lay_out(self, items=None):
        """An installation as the installer leaves it; `items` replaces its
        list (default: the whole list)."""
        s = self.s
        for name in INSTALLED:
            (s.install / name).parent.mkdir(parents=True, exist_ok=True)
            (s.install / name).write_text("installed " + name)
        shutil.copyfile(UNISTS, s.install / "unists.exe")
        group = s.programs() / "Brisvane" / "Brisvane"
        group.mkdir(parents=True, exist_ok=True)
        for link in (group / "Brisvane.lnk", group / UNINSTALLER_LINK, s.desktop() / "Brisvane.lnk"):
            link.write_bytes(b"L\0\0\0 a shortcut")
        root = ET.Element("unist")
        for name, kind in s.expected_items("zc7", pinned=False) if items is None else items:
            node = ET.SubElement(root, "Node")
            ET.SubElement(node, "Name").text = name
            ET.SubElement(node, "Type").text = str(kind)
        (s.install / "unist").mkdir(exist_ok=True)
        (s.install / "unist" / "unist.xml").write_bytes(ET.tostring(root))
        (self.downloads / "partial").mkdir(parents=True, exist_ok=True)
        for name in DOWNLOADS + ["partial/placed.txt"]:
            (self.downloads / name).write_text("downloaded " + name)
        for name, data in (("DisplayName", "Brisvane"),
                           ("UninstallString", f'"{s.install_win}unists.exe"')):
            s.p.run_wine(["reg", "add", UNINSTALL_KEY, "/v", name, "/d", data, "/f"])

    def outside_file(self, name):
        path = self.outside / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text("keep me")
        return path

    def answer(self, answers):
        """Runs the uninstaller in Chinese, answers each message box it shows
        in turn, and returns the texts shown and its exit code."""
        s = self.s
        env = s.p.env(LOCPATH=self.locales, LANG=CHINESE, LC_ALL=CHINESE)
        proc = subprocess.Popen(["wine", s.install_win + "unists.exe"], env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            texts, seen = [], set()
            for answer in answers:
                def shown():
                    for w in winetest.find_win32("#32770", visible=True, prefix=s.p):
                        if w["hwnd"] in seen:
                            continue
                        kids = winetest.wininfo("children", w["hwnd"], prefix=s.p)
                        statics = [k["text"] for k in kids if k["class"] == "Static" and k["text"]]
                        if statics:
                            return w["hwnd"], statics
                    return None
                hwnd, statics = winetest.wait_for(shown, timeout=60, what="a message box")
                seen.add(hwnd)
                texts.append("\n".join(statics))
                winetest.wininfo("command", hwnd, MB_ANSWER[answer], prefix=s.p)
            return texts, proc.wait(60)
        finally:
            if proc.poll() is None:
                proc.kill()

    def assert_removed(self):
        """Entry, shortcuts, the client's downloads and the uninstaller gone
        (it goes just after it ends)."""
        s = self.s
        self.assertEqual(reg_values(s.p, UNINSTALL_KEY), {})
        self.assertFalse(self.downloads.exists())
        self.assertFalse(self.local_vendor.exists())
        self.assertFalse((s.programs() / "Brisvane").exists())
        self.assertFalse((s.desktop() / "Brisvane.lnk").exists())
        winetest.wait_for(lambda: not (s.install / "unists.exe").exists(), timeout=60,
                          what="the uninstaller's removal of itself")

    def test_list_whose_items_are_all_gone_still_removes_the_installation(self):
        """A list as an interrupted run leaves it: identifiers, and a client
        that is not there; then an empty list. The entry, the files and the
        shortcuts it does not name go all the same, with a package and
        archive left behind."""
        s = self.s
        self.lay_out([("Brisvane", 5), ("brsv2", 7), ("zc7", 8),
                      (s.install_win + "gone.exe", 3)])
        for name in ("devurevuveZE.exe", "MainWin.zip"):
            (s.install / name).write_text("left by an interrupted run")
        self.assertEqual(s.run_uninstaller("/S"), 0)
        self.assert_removed()
        winetest.wait_for(lambda: not s.install.exists(), timeout=60,
                          what="the install folder's removal")
        self.assertTrue(s.install.parent.exists())  # "gamenest" may hold others'

        # Another game's downloads beside ours: theirs, and their folder, stay.
        self.lay_out([])
        others = self.local_vendor / "other" / "update.log"
        others.parent.mkdir(parents=True)
        others.write_text("keep me")
        self.assertEqual(s.run_uninstaller("/S"), 0)
        self.assertFalse((self.local_vendor / "brsvgw2").exists())
        self.assertEqual(others.read_text(), "keep me")
        shutil.rmtree(self.local_vendor)
        self.assert_removed()

        # A list written empty (a disk that filled): the entry leads here,
        # so the installation is known by its shapes all the same.
        self.lay_out([])
        (s.install / "unist" / "unist.xml").write_bytes(b"")
        self.assertEqual(s.run_uninstaller("/S"), 0)
        self.assert_removed()
        winetest.wait_for(lambda: not s.install.exists(), timeout=60,
                          what="the install folder's removal")

    def test_changed_places_are_left_and_named_the_rest_goes_at_once(self):
        """A file replaced by a folder, a folder replaced by a file, a folder
        deleted, places moved, and links planted where it deletes (Unix
        symlinks: Wine 8 makes none through CreateSymbolicLinkW and follows
        these): nothing they lead to is touched, each is named, and no retry
        is needed."""
        s = self.s
        # Shortcuts the list names where the desktop and start menu were
        # before they were redirected: never touched, named.
        moved = ["D:\\OneDrive\\Desktop\\Brisvane.lnk", "D:\\old\\Programs\\Brisvane"]
        self.lay_out(s.expected_items("zc7", pinned=False) + [(moved[0], 3), (moved[1], 4)])
        shutil.rmtree(s.install / "resources")  # deleted by the player
        (s.install / "config.ini").unlink()
        (s.install / "config.ini").mkdir()
        (s.install / "config.ini" / "mine.txt").write_text("keep me")
        shutil.rmtree(s.install / "cef_temp")
        (s.install / "cef_temp").write_text("keep me")
        victim = self.outside_file("victim.dll")
        linked_tree = self.outside_file("loc/en-US.pak")
        shutil.rmtree(s.install / "cef" / "locales")
        (s.install / "cef" / "locales").symlink_to(linked_tree.parent)
        (s.install / "orvelbrsvgw.exe").unlink()
        (s.install / "orvelbrsvgw.exe").symlink_to(victim)
        # In the update folder, which anyone running as the player can fill.
        planted = self.downloads / "zc7_brsv2.exe"
        planted.unlink()
        planted.symlink_to(self.outside_file("mine.exe"))
        shutil.rmtree(self.downloads / "partial")
        (self.downloads / "partial").symlink_to(linked_tree.parent)

        texts, code = self.answer(["yes", "ok"])
        self.assertEqual(code, 5)
        self.assertTrue(texts[1].startswith(LEFT_BEHIND), texts)
        named = texts[1].split(STILL_THERE + "\n", 1)[1].splitlines()
        self.assertEqual(sorted(named), sorted([s.install_win + name for name in (
            "cef\\locales", "cef_temp", "config.ini", "orvelbrsvgw.exe")] + moved +
            [s.p.winpath(self.downloads / name) for name in ("partial", "zc7_brsv2.exe")]))
        self.assertEqual(sorted(p.name for p in self.downloads.iterdir()),
                         ["partial", "zc7_brsv2.exe"])
        shutil.rmtree(self.local_vendor)
        self.assert_removed()
        for path in (victim, linked_tree, s.install / "config.ini" / "mine.txt",
                     s.install / "cef_temp", self.outside / "mine.exe"):
            self.assertEqual(path.read_text(), "keep me", path)
        self.assertTrue((s.install / "cef" / "locales").is_symlink())
        self.assertFalse((s.install / "unist").exists())
        self.assertFalse((s.install / "cef" / "libcef.dll").exists())

    def test_file_held_keeps_entry_and_list_and_a_retry_finishes(self):
        """A file in use: named to the player, the entry, the list and the
        uninstaller stay; once it is free the retry removes everything."""
        s = self.s
        self.lay_out()
        held = s.install / "cef" / "libcef.dll"
        release = s.hold_file(held)
        try:
            texts, code = self.answer(["yes", "ok"])
        finally:
            release()
        self.assertEqual(code, 4)
        self.assertTrue(texts[1].startswith(INCOMPLETE), texts)
        self.assertEqual(texts[1].split(STILL_THERE + "\n", 1)[1].splitlines(),
                         [s.install_win + "cef\\libcef.dll"])
        self.assertEqual(files_under(s.install),
                         ["cef/libcef.dll", "unist/unist.xml", "unists.exe"])
        self.assertEqual(reg_values(s.p, UNINSTALL_KEY)["UninstallString"],
                         ("REG_SZ", f'"{s.install_win}unists.exe"'))

        self.assertEqual(s.run_uninstaller("/S"), 0)
        self.assert_removed()
        winetest.wait_for(lambda: not s.install.exists(), timeout=60,
                          what="the install folder's removal")

    def test_entry_of_another_installation_stays(self):
        """An entry that names another uninstaller is that installation's:
        it stays, and this one is removed all the same."""
        s = self.s
        self.lay_out()
        other = '"D:\\games\\gamenest\\brsvgw2\\unists.exe"'
        s.p.run_wine(["reg", "add", UNINSTALL_KEY, "/v", "UninstallString", "/d", other, "/f"])
        self.assertEqual(s.run_uninstaller("/S"), 0)
        self.assertEqual(reg_values(s.p, UNINSTALL_KEY)["UninstallString"], ("REG_SZ", other))
        winetest.wait_for(lambda: not s.install.exists(), timeout=60,
                          what="the install folder's removal")


if __name__ == "__main__":
    unittest.main(verbosity=2)
