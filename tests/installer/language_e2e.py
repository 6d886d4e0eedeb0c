"""The package and the uninstaller under Wine on a Chinese and on an English
system: the package always speaks Chinese, the product's language, under the
product's name; the uninstaller speaks the user's interface language.

Wine takes the interface language from the Unix locale (LC_ALL/LANG), so
each case runs its programs with a locale compiled for the test (LOCPATH);
Windows takes it from the user's settings instead.

Usage: language_e2e.py [Class.test_name]
"""
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from orvel import winetest

BUILD = Path(os.environ.get("ORVEL_BUILD_DIR", winetest.ROOT / "build" / "win32"))
TESTS = BUILD / "tests" / "installer"
PACKAGE = TESTS / "stand_in_package"
STAGE = TESTS / "stand-in-stage"
MB_ANSWER = {"yes": 6, "no": 7, "ok": 1}  # IDYES, IDNO, IDOK

CHINESE, ENGLISH = "zh_CN.UTF-8", "en_US.UTF-8"
CONFIRM = {CHINESE: "\u786e\u5b9a\u8981\u5378\u8f7d Brisvane \u5417\uff1f",
           ENGLISH: "Remove Brisvane?"}
NO_LIST = {CHINESE: "\u65e0\u6cd5\u5378\u8f7d Brisvane\uff1a\u7f3a\u5c11\u5b83\u7684\u5df2"
                    "\u5b89\u88c5\u6587\u4ef6\u5217\u8868\u3002",
           ENGLISH: "Brisvane cannot be removed: its list of installed files is missing."}
# The package's title while it places files ("installing") and its buttons
# ("close", "cancel"), from NSIS's Simplified Chinese language file.
PACKAGE_TITLE = "Brisvane: \u6b63\u5728\u5b89\u88c5"
PACKAGE_BUTTONS = ["\u5173\u95ed(&L)", "\u53d6\u6d88(&C)"]


def compiled_locales():
    """A folder with the two locales compiled, for LOCPATH (about 2 s)."""
    folder = Path(tempfile.mkdtemp(prefix="orvel-locales-", dir=os.environ.get("ORVEL_SCRATCH")))
    for name in (CHINESE, ENGLISH):
        source = name.split(".")[0]
        subprocess.run(["localedef", "-i", source, "-f", "UTF-8", str(folder / name)],
                       check=True, capture_output=True)
    return folder


class Languages(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.locales = compiled_locales()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.locales, ignore_errors=True)

    def setUp(self):
        self.p = winetest.Prefix.fresh("win10")
        self.addCleanup(self.p.close)

    def start(self, locale, args, **kw):
        env = self.p.env(LOCPATH=self.locales, LANG=locale, LC_ALL=locale)
        return subprocess.Popen(["wine", *map(str, args)], env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)

    def dialog_of(self, proc_name):
        """The visible top-level dialog of the program, with its child windows."""
        def found():
            for w in winetest.find_win32("#32770", visible=True, prefix=self.p):
                kids = winetest.wininfo("children", w["hwnd"], prefix=self.p)
                if kids:
                    return w, kids
            return None
        return winetest.wait_for(found, timeout=60, what=f"the window of {proc_name}")

    def uninstaller_says(self, locale, listed, answer):
        """Starts unists in an install folder (with or without its list),
        returns the caption and text of the first window it shows, answers
        it, and returns the exit code too."""
        folder = self.p.c_drive() / "brsvgw2"
        (folder / "unist").mkdir(parents=True, exist_ok=True)
        shutil.copyfile(PACKAGE / "unists.exe", folder / "unists.exe")
        listed_file = folder / "unist" / "unist.xml"
        if listed:
            listed_file.write_text("<unist></unist>", "utf-8")
        else:
            listed_file.unlink(missing_ok=True)
        proc = self.start(locale, [self.p.winpath(folder / "unists.exe")])
        try:
            window, kids = self.dialog_of("unists")
            texts = [k["text"] for k in kids if k["class"] == "Static" and k["text"]]
            winetest.wininfo("command", window["hwnd"], MB_ANSWER[answer], prefix=self.p)
            return window["text"], texts, proc.wait(60)
        finally:
            if proc.poll() is None:
                proc.kill()

    def test_uninstaller_asks_and_tells_in_the_user_language(self):
        cases = [  # locale, list present, answer, expected text, exit code
            (CHINESE, True, "no", CONFIRM[CHINESE], 1),
            (ENGLISH, True, "no", CONFIRM[ENGLISH], 1),
            (CHINESE, False, "ok", NO_LIST[CHINESE], 3),
            (ENGLISH, False, "ok", NO_LIST[ENGLISH], 3),
        ]
        for locale, listed, answer, text, code in cases:
            with self.subTest(locale=locale, listed=listed):
                caption, texts, exit_code = self.uninstaller_says(locale, listed, answer)
                self.assertEqual((caption, texts, exit_code), ("Brisvane", [text], code))

    def test_package_window_is_chinese_on_any_system(self):
        for locale in (CHINESE, ENGLISH):
            with self.subTest(locale=locale):
                # Every file it places is held open, so the package retries
                # each for two seconds with its window up.
                target = self.p.c_drive() / ("pkg_" + locale.split(".")[0])
                shutil.copytree(STAGE, target)
                held = sorted(p for p in target.rglob("*") if p.is_file())
                release = winetest.hold_files(self.p, held)
                try:
                    proc = self.start(locale, [PACKAGE / "devurevuveZE.exe",
                                               "/D=" + self.p.winpath(target)])
                    window, kids = self.dialog_of("the package")
                    texts = [k["text"] for k in kids if k["text"]]
                    self.assertEqual(window["text"], PACKAGE_TITLE)
                    self.assertLessEqual(set(PACKAGE_BUTTONS), set(texts), texts)
                    self.assertEqual(proc.wait(120), 0)
                finally:
                    release()


if __name__ == "__main__":
    unittest.main(verbosity=2)
