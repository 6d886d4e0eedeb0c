"""The real client updated by the real installer, published with
scripts/make-update.sh on the demo portal: the installer the client hands
over to is ended while the package runs, then again during the swap, and
each next start still runs a whole version (old files all old, or new all
new) that hands over again, until a run completes and the new client shows
its login window.

The installed "old" version is the staged client with its version record's
number lowered (and so unsigned: the signer comparison is covered by
test_update_fetch.py) and two files marked, so that old and new files can be
told apart. Run: python3 test_update_apply.py inside scripts/harness.sh.
"""
import hashlib
import os
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "lib"))
sys.path.insert(0, str(HERE.parent / "client"))
import session  # noqa: E402
import winetest  # noqa: E402
from pe_resources import Resources  # noqa: E402

INSTALLER_TREE = winetest.BUILD.parent / "win32" / "installer"
INSTALLER = INSTALLER_TREE / "orvelsetup.exe"
PACKAGE_LIST = INSTALLER_TREE / "package" / "orvel_package" / "package_files.txt"
NAME = "zc10001_brsv2.exe"
MARKED = ["THIRD-PARTY-NOTICES.txt", "resources/themes/default/global.xml"]
LEFT_BY_A_RUN = ["setup_new", "setup_old", "setup_run"]
# The installer's own version, which the installed client's is made lower than.
INSTALLER_VERSION = Resources(str(INSTALLER)).version()["fixed"][0] if INSTALLER.exists() else ""


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def package_files():
    """{path: sha256} of every file the new version places."""
    files = {}
    for line in PACKAGE_LIST.read_text(encoding="utf-8").splitlines():
        _, digest, path = line.split(" ", 2)
        files[path.replace("\\", "/")] = digest
    return files


def pid_of(prefix, name):
    """The Unix pid of this prefix's process started as `name`, or None."""
    for proc in Path("/proc").iterdir():
        if not proc.name.isdigit():
            continue
        try:
            cmdline = (proc / "cmdline").read_bytes().lower()
            environ = (proc / "environ").read_bytes().split(b"\0")
        except OSError:
            continue
        if name.lower().encode() in cmdline and f"WINEPREFIX={prefix.prefix}".encode() in environ:
            return int(proc.name)
    return None


class UpdateApplyTest(session.ClientTestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = winetest.Prefix.fresh()
        cls.work = Path(tempfile.mkdtemp(prefix="update-apply-",
                                         dir=os.environ.get("ORVEL_SCRATCH")))
        cls.install = session.ClientInstall(cls.prefix, uid="zc10001", suid="brsv2")
        cls.new = package_files()
        cls.make_old_version(cls.install.folder)
        cls.old = {path: sha256(cls.install.folder / path) for path in cls.new}
        published = cls.work / "published"
        subprocess.run([str(winetest.ROOT / "scripts" / "make-update.sh"), str(INSTALLER),
                        str(published)], check=True,
                       env=dict(os.environ, ORVEL_BUILD=str(winetest.BUILD.parent)))
        probe = "file:///" + cls.prefix.winpath(cls.install.probe).replace("\\", "/")
        cls.sites = session.DemoSites(cls.work, probe_file_url=probe, update_dir=published,
                                     idle_timeout=900)
        local = cls.prefix.user_dir() / "AppData" / "Local"
        cls.update_folder = local / "gamenest" / "brsvgw2" / "update"

    @staticmethod
    def make_old_version(folder):
        """The client one version lower; marked files stand for the others."""
        exe = folder / session.EXE
        unsigned = exe.with_suffix(".unsigned")
        subprocess.run(["osslsigncode", "remove-signature", "-in", str(exe), "-out",
                        str(unsigned)], check=True, capture_output=True)
        data = unsigned.read_bytes()
        unsigned.unlink()
        current = INSTALLER_VERSION.encode() + b"\0"
        assert current[-2:-1] != b"0" and current in data, "the client's version text"
        lower = current[:-2] + bytes([current[-2] - 1]) + b"\0"
        exe.write_bytes(data.replace(current, lower))
        for path in MARKED:
            with open(folder / path, "ab") as f:
                f.write(b"\n<!-- old -->\n")

    def installed(self):
        """{path: sha256} of the installed files the new version places."""
        return {path: sha256(self.install.folder / path)
                for path in self.new if (self.install.folder / path).exists()}

    def assert_whole(self, which):
        self.assertEqual(self.installed(), self.new if which == "new" else self.old, which)

    def update_log(self):
        path = self.update_folder / "update.log"
        return path.read_text() if path.exists() else ""

    def installer_pid(self):
        return winetest.wait_for(lambda: pid_of(self.prefix, NAME), 60, interval=0.02,
                                 what="the installer started by the client")

    def end_installer_when(self, pid, condition, what, timeout=300):
        """Ends the installer (and with it the package it runs) as soon as
        `condition` holds."""
        deadline = time.monotonic() + timeout
        while not condition():
            self.assertLess(time.monotonic(), deadline, f"timed out waiting for {what}")
            time.sleep(0.001)
        os.kill(pid, 9)
        winetest.wait_for(lambda: pid_of(self.prefix, NAME) is None, 60,
                          what="the installer's end")
        # On Windows the package ends with the installer (its job is closed);
        # Wine 8 lets it run on, waiting, so it is ended here as Windows would.
        while (package := pid_of(self.prefix, "devurevuveZE.exe")) is not None:
            os.kill(package, 9)
            time.sleep(0.1)

    def start_and_hand_over(self):
        """A start while the update waits: it hands over before any window."""
        client = self.install.start()
        self.assertEqual(client.wait(90), 0)
        self.assertFalse(self.windows("Game_start", visible=False), "no window")
        return self.installer_pid()

    def test_installer_ended_midway_leaves_a_whole_version_each_start(self):
        client = self.install.start()
        try:
            start = self.window("Game_start", "the old version's start window", timeout=90)
            winetest.wait_for(lambda: "ready: " + INSTALLER_VERSION + " as " + NAME in
                              self.update_log(), 180, what="the update downloaded")
            self.assertEqual(session.close_client(self.prefix, client, start), 0)
        finally:
            if client.poll() is None:
                client.kill()
        install = self.install.folder

        # Ended while the package places its files in the staging folder.
        pid = self.installer_pid()
        self.end_installer_when(pid, lambda: pid_of(self.prefix, "devurevuveZE.exe"),
                                "the package")
        self.assert_whole("old")

        # Ended during the swap, once the first old file has been moved aside.
        pid = self.start_and_hand_over()
        self.end_installer_when(pid, lambda: (install / "setup_old").exists(), "the swap")
        # The client goes last: until every other file is new, a start runs
        # the old one, which hands over again.
        mid_swap = self.installed() != self.new
        print("mid-swap" if mid_swap else "swap done", "when the installer was ended", flush=True)
        if mid_swap:
            self.assertTrue((install / session.EXE).exists(), "no client to start")
            self.assertEqual(sha256(install / session.EXE), self.old[session.EXE],
                             "the new client beside old files")

        # The next start runs a whole version: the old one hands over once
        # more and that run completes, or the new one, if the swap was done.
        client = self.install.start()
        if mid_swap:
            self.assertEqual(client.wait(90), 0, "handed over")
            self.installer_pid()
        start = self.window("Game_start", "the new version's start window", timeout=300)
        self.window("Game_login", "the new version's login window", timeout=90)
        self.assert_whole("new")
        if mid_swap:
            for name in LEFT_BY_A_RUN:
                self.assertFalse((install / name).exists(), name)
        self.assertIn("uid=zc10001", (install / "config.ini").read_text(encoding="cp1252"))
        # The installer it came from and its manifest go; a later check
        # finds nothing newer.
        winetest.wait_for(lambda: "manifest: not newer" in self.update_log(), 60,
                          what="the new version's own check")
        def left():
            return sorted(p.name for p in self.update_folder.iterdir())
        try:
            winetest.wait_for(lambda: left() == ["update.log"], 30)
        except TimeoutError:
            self.fail(f"the applied update's files stay: {left()}\n{self.update_log()}")
        winetest.click_until(start["x"] + session.START_CLOSE[0],
                             start["y"] + session.START_CLOSE[1],
                             lambda: not self.windows("Game_start"), "the start window closed")
        winetest.wait_for(lambda: not session.client_processes(self.prefix), 60,
                          what="the new client's end")
        self.assertEqual(self.installed(), self.new, "nothing applied at the end")


if __name__ == "__main__":
    unittest.main(verbosity=2)
