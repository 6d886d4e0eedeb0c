"""The install as a transaction, under Wine: whatever stops a run (a file
held open, a client that will not close, a package that is ended, a disk
that fills, a shell folder that cannot be resolved, the installer itself
ended at any step) leaves the earlier installation whole, or the new one
whole, and the next run, the uninstaller and the reports agree with it.
Runs like install_e2e.py, whose helpers it uses.

Usage: install_transaction_e2e.py [Class.test_name]
"""
import os
import subprocess
import unittest
from pathlib import Path

from install_e2e import (LOG_HOST, STAND_IN_FILES, TESTS, UNINSTALL_KEY, Running,
                         Scenario, files_under, read_ini, reg_values, unist_items, winetest)

INSTALLED = [f for f in STAND_IN_FILES if f not in ("config.ini", "unist/unist.xml")]


def snapshot(s):
    """What an installation is: its files' bytes, its settings' player, its
    entry and its list."""
    files = {f: (s.install / f).read_bytes() for f in INSTALLED if (s.install / f).exists()}
    ini = s.install / "config.ini"
    uid = read_ini(ini).get("brsv2", {}).get("uid") if ini.exists() else None
    listed = s.install / "unist" / "unist.xml"
    return files, uid, reg_values(s.p, UNINSTALL_KEY), listed.read_bytes() if listed.exists() else None


def pids_of(s, exe_name):
    """The Unix process ids of this prefix's processes running `exe_name`."""
    pids = []
    for proc in Path("/proc").iterdir():
        try:
            env = (proc / "environ").read_bytes()
            cmd = (proc / "cmdline").read_bytes().decode("utf-8", "replace")
        except OSError:
            continue
        if f"WINEPREFIX={s.p.prefix}".encode() in env and exe_name.lower() in cmd.lower():
            pids.append(int(proc.name))
    return pids


def sent_steps(service):
    return [r["report"]["fields"][2] for r in service.records() if r["report"]]


class Scenes(Scenario):
    """A scenario with the ways of stopping a run."""

    earlier_logs = set()

    def installed_whole(self, uid):
        """Every file of the package in place with its bytes, the settings,
        list and entry of `uid`."""
        stage = TESTS / "stand-in-stage"
        for f in INSTALLED:
            if f == "unists.exe":
                continue
            self.test.assertEqual((self.install / f).read_bytes(), (stage / f).read_bytes(), f)
        self.test.assertEqual(read_ini(self.install / "config.ini")["brsv2"]["uid"], uid)
        self.test.assertEqual(unist_items(self.install / "unist" / "unist.xml"),
                              self.expected_items(uid, pinned=False))
        self.test.assertIn("UninstallString", reg_values(self.p, UNINSTALL_KEY))

    def failed_run(self, log, why):
        self.test.assertEqual(log[-1], "end: not installed, " + why, log)

    def uninstall_all(self):
        """The silent uninstaller removes the installation entirely."""
        self.stop_client_if_running()
        self.test.assertEqual(self.run_uninstaller("/S"), 0)
        winetest.wait_for(lambda: not (self.install / "unists.exe").exists(), timeout=60,
                          what="the uninstaller's removal of itself")
        self.test.assertEqual(reg_values(self.p, UNINSTALL_KEY), {})
        self.test.assertEqual([f for f in files_under(self.install)
                               if not f.startswith("stand_in_client.")], [])

    def stop_client_if_running(self):
        if self.running_programs("orvelbrsvgw.exe"):
            (self.install / "stand_in_client.stop").touch()
            try:
                winetest.wait_for(lambda: not self.running_programs("orvelbrsvgw.exe"),
                                  timeout=10, what="the client's end")
            except TimeoutError:
                # Under Wine a program whose starter was ended while starting
                # it can hang before its first instruction; Windows finishes
                # or fails the start on its own. Such a one is ended here.
                for pid in pids_of(self, "orvelbrsvgw.exe"):
                    os.kill(pid, 9)
                winetest.wait_for(lambda: not self.running_programs("orvelbrsvgw.exe"),
                                  what="the client's end")
        (self.install / "stand_in_client.stop").unlink(missing_ok=True)

    def start_installer(self, name):
        """Starts the installer under this name; log_lines() then reads its log."""
        exe = self.downloads / name
        exe.write_bytes(self.setup.read_bytes())
        self.earlier_logs = set(self.temp_files("brsvgw2_install_*.log"))
        return self.start_detached([f"C:\\dl\\{name}"])

    def log_lines(self):
        """The lines the installer last started has written so far."""
        logs = set(self.temp_files("brsvgw2_install_*.log")) - self.earlier_logs
        if not logs:
            return []
        log = max(logs, key=lambda p: p.stat().st_mtime_ns)
        return log.read_bytes().decode("utf-8", "replace").split("\r\n")[:-1]


class Transaction(unittest.TestCase):

    def test_held_file_and_client_that_stays_keep_the_old_install(self):
        """Over a whole installation: a file another program holds, then a
        client that does not answer the close request, each fail the run
        as a whole, with one message and a non-zero exit code; the old
        installation stays as it was, no report is sent, and the next run
        completes it as a re-install."""
        s = Scenes(self, "win10")
        with Running(s.downloads, host=LOG_HOST, port=80) as service:
            self.assertEqual(s.run_installer("zc1_brsv2.exe"), 0)
            self.assertEqual(sent_steps(service), ["1", "2", "3"])
        s.stop_client()
        before = snapshot(s)

        release = winetest.hold_files(s.p, [s.install / "cef" / "stand_in_engine.txt"])
        try:
            with Running(s.downloads, host=LOG_HOST, port=80) as service:
                self.assertEqual(s.run_installer_told("zc2_brsv2.exe"), 1)
                self.assertEqual(sent_steps(service), [])
        finally:
            release()
        log = s.install_log()
        self.assertTrue(any(line.startswith("swap: failed at cef\\stand_in_engine.txt, error 32, "
                                            "old files back in place") for line in log), log)
        s.failed_run(log, "the new files could not take the old ones' place")
        self.assertEqual(snapshot(s), before)
        self.assertEqual(len(s.client_starts()), 1)

        # A client of this install that does not answer the close request.
        (s.install / "stand_in_client.stop").unlink()
        deaf = s.p.start_wine([s.install_win + "orvelbrsvgw.exe", "deaf"],
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        self.addCleanup(deaf.kill)
        winetest.wait_for(lambda: len(s.client_starts()) == 2, what="the deaf client")
        with Running(s.downloads, host=LOG_HOST, port=80) as service:
            self.assertEqual(s.run_installer_told("zc3_brsv2.exe"), 1)
            self.assertEqual(sent_steps(service), [])
        log = s.install_log()
        self.assertIn("running client: still running", log)
        s.failed_run(log, "the client is running")
        self.assertEqual(snapshot(s), before)
        s.stop_client()
        deaf.wait(60)

        with Running(s.downloads, host=LOG_HOST, port=80) as service:
            self.assertEqual(s.run_installer("zc4_brsv2.exe"), 0)
            self.assertEqual(sent_steps(service), ["1", "2"])
        s.installed_whole("zc4")
        s.uninstall_all()

    def test_package_ended_or_short_of_room_changes_nothing(self):
        """The package ended by another program midway (under Wine its exit
        code is then 0), and a disk another program fills while the package
        places files: the files it left are found short, the run fails as a
        whole and nothing takes the old installation's place."""
        s = Scenes(self, "win10")
        # The vendor folder on a small disk of its own: the installation and
        # its staging live there, the rest of the prefix does not.
        disk = s.install.parent
        s.mount_small_disk(disk, "24m")
        with Running(s.downloads, host=LOG_HOST, port=80) as service:
            self.assertEqual(s.run_installer("zc1_brsv2.exe"), 0)
            self.assertEqual(sent_steps(service), ["1", "2", "3"])
        s.stop_client()
        before = snapshot(s)

        # Ended as soon as it runs (before it could place all its files). On
        # a quiet machine the small package can place every file before the
        # kill lands: that run completes whole, and the race is run again.
        for attempt in range(5):
            with Running(s.downloads, host=LOG_HOST, port=80) as service:
                proc = s.start_installer("zc2_brsv2.exe")
                self.addCleanup(proc.kill)
                package = winetest.wait_for(lambda: s.running_programs("devurevuveZE.exe"),
                                            timeout=120, interval=0.02, what="the package")
                self.assertTrue(package)
                for pid in pids_of(s, "devurevuveZE.exe"):
                    os.kill(pid, 9)
                code = self.answer_if_told(proc)
                steps = sent_steps(service)
            if code != 0:
                break
            s.installed_whole("zc2")
            s.stop_client_if_running()
            before = snapshot(s)
        self.assertEqual(code, 1)
        self.assertEqual(steps, [])
        log = s.install_log()
        self.assertTrue(any(line.startswith("check files: missing or unlike: ") or
                            line.startswith("package installer: ") for line in log), log)
        self.assertEqual(snapshot(s), before)

        # The disk fills at each phase of a run: the run either completes
        # or leaves the installation as it was; the next one, with room
        # again, completes it.
        for phase in ("write archive", "unpack archive", "package installer", "check files",
                      "swap", "settings", "uninstall list"):
            with self.subTest(phase=phase):
                with Running(s.downloads, host=LOG_HOST, port=80) as service:
                    proc = s.start_installer("zc3_brsv2.exe")
                    self.addCleanup(proc.kill)
                    winetest.wait_for(lambda: any(line.split("  ", 1)[-1].startswith(phase)
                                                  for line in s.log_lines()) or
                                      proc.poll() is not None,
                                      timeout=120, interval=0.01, what=phase)
                    self.fill(disk)
                    code = self.answer_if_told(proc)
                    sent = sent_steps(service)
                log = s.install_log()
                if code == 0:
                    self.assertEqual(log[-1], "end: installed")
                    s.installed_whole("zc3")
                    self.assertEqual(sent, ["1", "2"])
                else:
                    self.assertEqual(code, 1)
                    self.assertTrue(log[-1].startswith("end: not installed, "), log)
                    self.assertEqual(snapshot(s)[0], before[0])  # every file whole
                    self.assertNotIn("2", sent)
                self.assertFalse((s.install / "setup_new").exists())
                (disk / "filler").unlink()
                s.stop_client_if_running()
                with Running(s.downloads, host=LOG_HOST, port=80) as service:
                    self.assertEqual(s.run_installer("zc4_brsv2.exe"), 0)
                    self.assertEqual(sent_steps(service), ["1", "2"])
                s.installed_whole("zc4")
                s.stop_client_if_running()
        s.uninstall_all()

    @staticmethod
    def answer_if_told(proc):
        """Waits for the installer's end, answering its message if it shows one."""
        boxes = winetest.wait_for(lambda: winetest.find_windows(name="^Brisvane$") or
                                  proc.poll() is not None, timeout=120, what="the run's end")
        if isinstance(boxes, list):
            winetest.xdotool("windowfocus", "--sync", boxes[0])
            winetest.xdotool("key", "Return")
        return proc.wait(60)

    @staticmethod
    def fill(disk):
        free = os.statvfs(disk)
        with open(disk / "filler", "wb") as filler:
            try:
                filler.write(bytes(free.f_bavail * free.f_frsize))
            except OSError:
                pass  # full: what is wanted


    def test_unresolvable_folder_and_broken_states_fail_clearly(self):
        """An application-data folder the shell cannot resolve, "gamenest"
        a file and an install path too long each stop the run before
        anything is written, with one message, a non-zero exit code and no
        report; a folder named like the archive or the package in the
        install folder is no obstacle any more."""
        s = Scenes(self, "win10")
        gamenest = s.install.parent
        long_appdata = s.p.user_dir() / ("x" * 120) / ("y" * 120)
        drive_root = sorted(p.name for p in s.p.c_drive().iterdir())

        def unresolvable():
            # A relative path: before, files went to "\gamenest\brsvgw2\" on
            # the current drive.
            s.redirect_appdata(s.appdata, "gamenest-nowhere")

        def gamenest_is_a_file():
            gamenest.write_text("not a folder")

        def install_path_too_long():
            s.redirect_appdata(long_appdata)

        cases = [(unresolvable, "a shell folder cannot be resolved"),
                 (gamenest_is_a_file, "install folder: cannot be made"),
                 (install_path_too_long, "the install folder's path is too long")]
        appdata, appdata_win = s.appdata, s.appdata_win
        for case, why in cases:
            with self.subTest(case=case.__name__):
                try:
                    case()
                    with Running(s.downloads, host=LOG_HOST, port=80) as service:
                        self.assertEqual(s.run_installer_told("zc5_brsv2.exe"), 1)
                        self.assertEqual(sent_steps(service), [])
                    s.failed_run(s.install_log(), why)
                    self.assertEqual(s.client_starts(), [])
                    self.assertEqual(reg_values(s.p, UNINSTALL_KEY), {})
                    self.assertFalse(gamenest.is_dir() and any(gamenest.iterdir()))
                    self.assertEqual(sorted(p.name for p in s.p.c_drive().iterdir()), drive_root)
                finally:
                    s.p.kill()
                    if gamenest.is_file():
                        gamenest.unlink()
                    s.redirect_appdata(appdata, appdata_win)
                    gamenest = s.install.parent

        (s.install / "MainWin.zip").mkdir(parents=True)
        (s.install / "devurevuveZE.exe").mkdir()
        with Running(s.downloads, host=LOG_HOST, port=80) as service:
            self.assertEqual(s.run_installer("zc6_brsv2.exe"), 0)
            self.assertEqual(sent_steps(service), ["1", "2", "3"])
        s.installed_whole("zc6")
        s.stop_client()


class Interrupted(unittest.TestCase):

    def test_installer_ended_at_every_step(self):
        """The installer ended at each step it logs, on a first install and
        on a re-install (the package it started ends with it): the next run
        ends with a whole installation, report "3" is sent once, by the
        run that completed the first install, and the uninstaller removes
        everything. Once more while the log service keeps report "1"."""
        s = Scenes(self, "win10")
        with Running(s.downloads, host=LOG_HOST, port=80) as service:
            self.assertEqual(s.run_installer("zc1_brsv2.exe"), 0)
        steps = [line.split("  ", 1)[-1] for line in s.log_lines()][2:-1]
        s.uninstall_all()
        self.assertGreater(len(steps), 15)
        # Each step from the first that writes; a re-install differs from a
        # first install from the swap on.
        writes = steps.index("first install")
        swap = next(i for i, step in enumerate(steps) if step.startswith("swap"))
        kills = [(True, at) for at in range(writes, len(steps))
                 if not steps[at].startswith(("unpack unists", "unpack devurevuveZE", "uid "))]
        kills += [(False, at) for at in range(swap, len(steps))
                  if steps[at].startswith(("swap", "settings", "uninstall list"))]
        self.assertGreaterEqual(len(kills), 18, steps)
        for first, at in kills:
            with self.subTest(first=first, at=at, step=steps[at]):
                if not first:
                    with Running(s.downloads, host=LOG_HOST, port=80):
                        self.assertEqual(s.run_installer("zc1_brsv2.exe"), 0)
                    s.stop_client_if_running()
                self.end_at(s, first, at + 3)
        with Running(s.downloads, host=LOG_HOST, port=80, reply="silent") as service:
            proc = s.start_installer("zc9_brsv2.exe")
            winetest.wait_for(lambda: "uninstall entry: done" in
                              [line.split("  ", 1)[-1].rsplit(" (", 1)[0] for line in s.log_lines()],
                              timeout=120, interval=0.02, what="the run's last step")
            winetest.wait_for(service.records, what="report 1 under way")
            proc.kill()
            proc.wait(60)
        with Running(s.downloads, host=LOG_HOST, port=80) as service:
            self.assertEqual(s.run_installer("zc9_brsv2.exe"), 0)
            self.assertEqual(sent_steps(service), ["1", "2", "3"])
        s.installed_whole("zc9")
        s.uninstall_all()

    def end_at(self, s, first, lines):
        """Ends the installer once its log holds `lines` lines, runs it again
        and checks the outcome."""
        with Running(s.downloads, host=LOG_HOST, port=80) as service:
            proc = s.start_installer("zc7_brsv2.exe")
            try:
                winetest.wait_for(lambda: len(s.log_lines()) >= lines or proc.poll() is not None,
                                  timeout=120, interval=0.005, what="the step")
            finally:
                proc.kill()
                proc.wait(60)
            first_sent = sent_steps(service)
        s.stop_client_if_running()
        # Whatever the package started by the ended run is still doing, the
        # next run ends with a whole installation.
        with Running(s.downloads, host=LOG_HOST, port=80) as service:
            self.assertEqual(s.run_installer("zc8_brsv2.exe"), 0)
            again = sent_steps(service)
        s.installed_whole("zc8")
        self.assertEqual(again[:2], ["1", "2"])
        threes = first_sent.count("3") + again.count("3")
        self.assertEqual(threes, 1 if first else 0, (first_sent, again))
        s.uninstall_all()


if __name__ == "__main__":
    unittest.main(verbosity=2)
