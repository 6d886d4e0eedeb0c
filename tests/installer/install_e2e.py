"""Black-box tests of orvelsetup and unists under Wine, each in a fresh prefix.

Most scenarios run the test build of the installer, whose package carries
the stand-in client (tests/installer/stand_in_client.cpp) instead of the
66 MB engine, and whose taskbar pin request is recorded instead of issued:
under Wine the shell's "taskbarpin" verb can start the program instead of
pinning it. One scenario installs the real package.

Run one scenario: python3 install_e2e.py InstallFlow.test_first_install_reinstall_uninstall
"""
import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zipfile
from pathlib import Path

from check_imports import KNOWN_DLLS
from orvel import winetest
from orvel.log_service import Running
from orvel.pe_libraries import loadable_libraries
from orvel.pe_resources import Resources

BUILD = Path(os.environ.get("ORVEL_BUILD_DIR", winetest.ROOT / "build" / "win32"))
TESTS = BUILD / "tests" / "installer"
STAND_IN_SETUP = TESTS / "orvelsetup_stand_in.exe"
REAL_SETUP = BUILD / "installer" / "orvelsetup.exe"
LOG_HOST = "127.0.0.5"  # the test builds' log service host, port 80
UNINSTALL_KEY = r"HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\brsvgw2"
UNINSTALLER_LINK = "\u5378\u8f7dBrisvane.lnk"
# The libraries the installer loads by name: delay-loaded, and the SNMP
# extension it loads itself.
DELAY_LOADED = ["iphlpapi", "netapi32", "snmpapi"]
SNMP_EXTENSION = "inetmib1"
WINE_LIBRARIES = Path("/usr/lib/i386-linux-gnu/wine/i386-windows")


def settings_text(uid, filename):
    """config.ini as the profile service creates it: ANSI, CRLF, in write order."""
    keys = [("key", ""), ("uid", uid), ("start", "0"), ("gid", "435"), ("Install", ""),
            ("DName", ""), ("hotkey", "121"), ("hotName", "F10"), ("filename", filename)]
    return "[brsv2]\r\n" + "".join(f"{k}={v}\r\n" for k, v in keys)


def read_ini(path):
    """{section: {key: value}} of a profile file, keys in file order."""
    sections, current = {}, None
    for line in path.read_bytes().decode("cp1252").splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1], {})
        elif "=" in line and current is not None:
            k, v = line.split("=", 1)
            current[k.strip()] = v.strip()
    return sections


def reg_values(prefix, key):
    """{name: (type, data)} from `wine reg query`."""
    values = {}
    for line in prefix.reg_query(key).splitlines():
        parts = line.strip().split("    ")
        if len(parts) == 3 and parts[1].startswith("REG_"):
            values[parts[0]] = (parts[1], parts[2])
    return values


def unist_items(path):
    root = ET.fromstring(path.read_bytes())
    assert root.tag == "unist", root.tag
    return [(n.find("Name").text, int(n.find("Type").text)) for n in root.findall("Node")]


def damage_checksum(program, entry_name):
    """The program's bytes with the CRC-32 of one entry of its carried archive
    changed in the local and the central header alike."""
    data = bytearray(program)
    name = entry_name.encode()
    headers = [(re.compile(rb"PK\x03\x04.{22}" + struct.pack("<H", len(name)) + rb"..", re.S), 14),
               (re.compile(rb"PK\x01\x02.{24}" + struct.pack("<H", len(name)) + rb".{16}", re.S), 16)]
    for header, crc_at in headers:
        found = [m.start() for m in header.finditer(data)
                 if data[m.end():m.end() + len(name)] == name]
        assert len(found) == 1, (entry_name, found)
        data[found[0] + crc_at] ^= 0xFF
    return bytes(data)


def files_under(folder):
    return sorted(str(p.relative_to(folder)) for p in Path(folder).rglob("*") if p.is_file())


class Scenario:
    """One fresh prefix with the installer copied into a downloads folder."""

    def __init__(self, test, version, setup=STAND_IN_SETUP):
        # A program not built fails the scenario; it is never skipped.
        test.assertTrue(setup.exists(), f"{setup} is not built: build win64, then win32 "
                        "(scripts/build.sh)")
        self.test = test
        self.p = winetest.Prefix.fresh(version)
        test.addCleanup(self.p.close)
        self.setup = setup
        self.user = self.p.user_dir().name
        self.downloads = self.p.c_drive() / "dl"
        self.downloads.mkdir()
        self.dll_overrides = ""
        self.loader_trace = None
        self.traces = 0
        self.set_appdata(self.p.appdata())
        # The start menu stays where it is when the application-data folder moves.
        self.start_menu = self.appdata / "Microsoft" / "Windows" / "Start Menu"
        self.start_menu_win = self.appdata_win + "\\Microsoft\\Windows\\Start Menu"

    def set_appdata(self, unix_folder, win_path=None):
        self.appdata = Path(unix_folder)
        self.appdata.mkdir(parents=True, exist_ok=True)
        self.appdata_win = win_path or self.p.winpath(self.appdata)
        self.install = self.appdata / "gamenest" / "brsvgw2"
        self.install_win = self.appdata_win + "\\gamenest\\brsvgw2\\"

    def redirect_appdata(self, unix_folder, win_path=None):
        """Points the shell's roaming application-data folder elsewhere."""
        self.set_appdata(unix_folder, win_path)
        for key in (r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders",
                    r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders"):
            self.p.run_wine(["reg", "add", key, "/v", "AppData", "/t", "REG_SZ", "/d",
                             self.appdata_win, "/f"])
        self.p.wait_idle()

    def run_installer(self, name, timeout=400):
        """Runs the installer under this file name; returns its exit code."""
        exe = self.downloads / name
        shutil.copyfile(self.setup, exe)
        return self.run_detached([f"C:\\dl\\{name}"], timeout)

    def run_installer_told(self, name):
        """Runs the installer under this file name, expecting it to say one
        thing in a message box; answers it and returns the exit code."""
        exe = self.downloads / name
        shutil.copyfile(self.setup, exe)
        proc = self.p.start_wine([f"C:\\dl\\{name}"], stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            found = winetest.wait_for(
                lambda: winetest.find_windows(name="^Brisvane$") or proc.poll() is not None,
                timeout=120, what="the installer's message")
            self.test.assertIsInstance(found, list, "the installer ended without a message")
            winetest.xdotool("windowfocus", "--sync", found[0])
            winetest.xdotool("key", "Return")
            return proc.wait(60)  # a second message would keep it from ending
        finally:
            if proc.poll() is None:
                proc.kill()

    def mount_small_disk(self, folder, size):
        """A file system of its own under the prefix (needs the right to mount)."""
        folder.mkdir(parents=True)
        r = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size},mode=755", "tmpfs",
                            str(folder)], capture_output=True, text=True)
        if r.returncode != 0:
            self.test.skipTest(f"cannot mount a small file system here: {r.stderr.strip()}")
        self.test.addCleanup(subprocess.run, ["umount", "-l", str(folder)], check=False)

    def run_uninstaller(self, *args):
        # Started by the path the uninstall entry names.
        return self.run_detached([self.install_win + "unists.exe", *args], 120)

    def answer_uninstaller(self, *keys):
        """Starts the uninstaller without /S, answers each window it shows in
        turn (its question, then any message) with one key press of `keys`,
        and returns its exit code."""
        exe = self.install_win + "unists.exe"
        proc = self.p.start_wine([exe], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            seen = []
            for key in keys:
                wid = winetest.wait_for(
                    lambda: [w for w in winetest.find_windows(name="^Brisvane$") if w not in seen],
                    what="the uninstaller's window")[0]
                seen.append(wid)
                winetest.xdotool("windowfocus", "--sync", wid)
                winetest.xdotool("key", key)
            return proc.wait(60)
        finally:
            if proc.poll() is None:
                proc.kill()

    def add_to_list(self, items):
        listed = self.install / "unist" / "unist.xml"
        nodes = "".join(f"<Node><Name>{name}</Name><Type>{t}</Type></Node>" for name, t in items)
        listed.write_text(listed.read_text("utf-8").replace("</unist>", nodes + "</unist>"), "utf-8")

    def plant_libraries(self, names):
        """Leaves a library of ours in the downloads folder under each name and
        lets Wine take a native library over its own wherever the search finds
        one (Wine's own would otherwise be taken whatever the search order)."""
        for name in names:
            shutil.copyfile(TESTS / "planted_library.dll", self.downloads / f"{name}.dll")
        self.dll_overrides = ",".join(names) + "=n,b"

    def planted_libraries_loaded(self):
        return sorted(p.name for p in self.downloads.glob("*.loaded"))

    def run_detached(self, args, timeout):
        """Runs a program and waits for it alone: what it starts (the client)
        inherits no pipe of ours, which would hold the wait until it ends."""
        proc = self.start_detached(args)
        try:
            return proc.wait(timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            raise

    def start_detached(self, args):
        env = self.p.env()
        if self.dll_overrides:
            env["WINEDLLOVERRIDES"] = self.dll_overrides
        if self.loader_trace:
            env["WINEDEBUG"] = "+loaddll"
        err = open(self.loader_trace, "ab") if self.loader_trace else subprocess.DEVNULL
        try:
            return subprocess.Popen(["wine", *map(str, args)], env=env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=err)
        finally:
            if self.loader_trace:
                err.close()

    def plant_working_libraries(self, names, folder):
        """Leaves a working library under each name in `folder` (Wine's own
        build of it, or ours where Wine has none) and lets Wine take it over
        its own; the loader's trace then names every module loaded."""
        for name in names:
            own = WINE_LIBRARIES / name
            shutil.copyfile(own if own.exists() else TESTS / "planted_library.dll", folder / name)
        self.dll_overrides = ",".join(n[:-len(".dll")] for n in sorted(names)) + "=n,b"
        self.traces += 1
        self.loader_trace = self.p.prefix.parent / f"loader_trace_{self.traces}.txt"

    def loaded_from(self, folder):
        """Modules the traced runs loaded from `folder`, by file name."""
        prefix = self.p.winpath(folder).rstrip("\\").lower() + "\\"
        found = set()
        for line in self.loader_trace.read_text("utf-8", "replace").splitlines():
            if "trace:loaddll:" not in line or ' Loaded L"' not in line:
                continue
            path = line.split(' Loaded L"', 1)[1].split('"', 1)[0].replace("\\\\", "\\")
            if path.lower().startswith(prefix):
                found.add(path[len(prefix):].lower())
        return sorted(found)

    def programs(self):
        return self.start_menu / "Programs"

    def desktop(self):
        return self.p.user_dir() / "Desktop"

    def programs_win(self):
        return self.start_menu_win + "\\Programs"

    def desktop_win(self):
        return f"C:\\users\\{self.user}\\Desktop"

    def links(self, *unix_paths):
        """(target, working folder, arguments) of each shortcut file."""
        r = self.p.run_wine([TESTS / "link_info.exe", *map(self.p.winpath, unix_paths)])
        return [tuple(line.split("\t")) for line in r.stdout.decode("utf-8").splitlines()]

    def link_icons(self, *unix_paths):
        """(icon file, index) each shortcut file names for itself."""
        r = self.p.run_wine([TESTS / "link_info.exe", "--icons",
                             *map(self.p.winpath, unix_paths)])
        return [tuple(line.split("\t")) for line in r.stdout.decode("utf-8").splitlines()]

    def running_programs(self, exe_name):
        """Command lines of this prefix's processes running `exe_name`."""
        found = []
        for proc in Path("/proc").iterdir():
            try:
                env = (proc / "environ").read_bytes().split(b"\0")
                cmd = (proc / "cmdline").read_bytes().replace(b"\0", b" ").decode("utf-8", "replace")
            except OSError:
                continue
            if f"WINEPREFIX={self.p.prefix}".encode() in env and exe_name.lower() in cmd.lower():
                found.append(cmd)
        return found

    def client_log(self):
        log = self.install / "stand_in_client.log"
        return log.read_text("utf-8").splitlines() if log.exists() else []

    def client_starts(self):
        return [line for line in self.client_log() if line.startswith("start ")]

    def stop_client(self, remove_its_files=False):
        """Ends the stand-in client; its own files can go with it."""
        (self.install / "stand_in_client.stop").touch()
        winetest.wait_for(lambda: "end" in self.client_log(), what="the client's end")
        if remove_its_files:
            for name in ("stand_in_client.log", "stand_in_client.stop"):
                (self.install / name).unlink()

    def temp_files(self, pattern):
        # %TEMP% is C:\users\<user>\Temp under Wine 8, AppData\Local\Temp on Windows.
        for temp in (self.p.user_dir() / "Temp", self.p.user_dir() / "AppData" / "Local" / "Temp"):
            found = sorted(temp.glob(pattern))
            if found:
                return found
        return []

    def temp_file(self, name):
        found = self.temp_files(name)
        return found[0] if found else None

    def pin_requests(self):
        log = self.temp_file("orvel_taskbar_pin_requests.txt")
        return log.read_bytes().decode("utf-16-le").splitlines() if log else []

    def install_log(self):
        """The last run's install log, each line without its time stamps
        (each run writes one of its own)."""
        logs = self.temp_files("brsvgw2_install_*.log")
        self.test.assertTrue(logs, "no install log")
        log = max(logs, key=lambda p: p.stat().st_mtime_ns)
        lines = log.read_bytes().decode("utf-8").split("\r\n")
        self.test.assertEqual(lines[-1], "", "the log ends with a whole line")
        return [re.sub(r"^\d+ ms  | \(\d+ ms\)$", "", line) for line in lines[:-1]]

    @staticmethod
    def steps_and_reports(log):
        """The log's steps, and apart the report lines, which the reports'
        own thread writes between them."""
        return ([line for line in log if not line.startswith("report ")],
                [line for line in log if line.startswith("report ")])

    def staging_win(self, log):
        """This run's staging folder, as its archive step names it."""
        found = [re.match(r"write archive (.*\\)MainWin\.zip:", line) for line in log]
        found = [m.group(1) for m in found if m]
        self.test.assertEqual(len(found), 1, log)
        self.test.assertEqual(found[0], self.install_win + "setup_new\\")
        return found[0]

    def expected_items(self, uid, pinned):
        """The uninstall list of one installation, in its fixed order."""
        group = self.programs_win() + "\\Brisvane"
        inner = group + "\\Brisvane"
        items = [("Brisvane.lnk", 6)] if pinned else []
        items += [(inner + "\\Brisvane.lnk", 3), (inner, 4), (group, 4),
                  (self.desktop_win() + "\\Brisvane.lnk", 3),
                  (inner + "\\" + UNINSTALLER_LINK, 3), (inner, 4), (group, 4),
                  ("brsvgw2", 9), (self.install_win + "orvelbrsvgw.exe", 3),
                  (self.install_win + "config.ini", 3),
                  (self.install_win + "THIRD-PARTY-NOTICES.txt", 3), (self.install_win + "unist", 4),
                  (self.install_win + "cef", 4), (self.install_win + "resources", 4),
                  (self.install_win + "cef_temp", 4), ("Brisvane", 5), ("brsv2", 7)]
        if uid:
            items.append((uid, 8))
        return items + [("brsvgw2", 10)]

    def check_reports(self, service, steps, reported_uid):
        records = service.records()
        reports = [r["report"] for r in records]
        self.test.assertEqual([r["fields"][2] for r in reports], steps, records)
        for r in reports:
            self.test.assertTrue(r["signature_valid"], r)
            self.test.assertTrue(r["fields_ok"], r)
            self.test.assertEqual(r["fields"][:2], ["brsv2", reported_uid])
            self.test.assertEqual(r["fields"][3:8], ["159372", "", "", "", ""])


STAND_IN_FILES = ["cef/locales/en-US.pak", "cef/stand_in_engine.txt", "config.ini",
                  "orvelbrsvgw.exe", "resources/themes/default/global.xml", "unist/unist.xml",
                  "unists.exe"]


class InstallFlow(unittest.TestCase):

    def test_first_install_reinstall_uninstall(self):
        """Windows 10: a first install, a re-install over a running client
        with a silent log service, a refused and then a silent uninstall."""
        s = Scenario(self, "win10")
        with Running(s.downloads, host=LOG_HOST, port=80) as service:
            self.assertEqual(s.run_installer("zc12345_brsv2.exe"), 0)
            winetest.wait_for(s.client_starts, what="the client's start")
            s.check_reports(service, ["1", "2", "3"], "12345")
        # Every step with its result, in the order of the run; the reports
        # go out on their own thread, in their order, between the steps.
        log = s.install_log()
        steps, reports = s.steps_and_reports(log)
        self.assertRegex(steps[4], r"^disk space " + re.escape(s.appdata_win) +
                         r"\\: needs \d+ KiB, has \d+ KiB$")
        staging = s.staging_win(log)
        self.assertEqual(steps[2:4] + steps[5:], [
            f"shell folders {s.install_win}: ok", "path length: ok",
            f"install folder {s.install_win}: ok", "first install", "run marker: written",
            f"write archive {staging}MainWin.zip: ok",
            "unpack unists.exe: 0x00000000", "unpack devurevuveZE.exe: 0x00000000",
            "unpack archive: done", "package installer: exit code 0", "check files: 4 ok",
            "running client: none", "swap: 5 files in place", 'uid "zc12345", filename "brsv2"',
            "settings: ok", "client: started", "shortcuts: done", "uninstall list: done",
            "uninstall entry: done", "end: installed"])
        self.assertEqual(reports, ["report 1: 0 sent", "report 2: 0 sent", "report 3: 0 sent"])
        # Nothing of the run is left beside the installation.
        self.assertFalse((s.install / "setup_run").exists())
        self.assertEqual(files_under(s.install), sorted(STAND_IN_FILES + ["stand_in_client.log"]))
        # The program created this file itself, so its bytes are its writes in order.
        self.assertEqual((s.install / "config.ini").read_bytes(),
                         settings_text("zc12345", "brsv2").encode("cp1252"))
        self.assertEqual(s.client_starts(), ["start " + s.install_win.rstrip("\\")])
        # The entry is written last: its size is the folder's with the package's
        # files, the settings and the list, and the run's marker and the client's
        # log as far as they were written then.
        placed_kib = -(-sum((s.install / f).stat().st_size for f in STAND_IN_FILES
                            if f not in ("config.ini", "unist/unist.xml")) // 1024)
        all_kib = -(-(sum(p.stat().st_size for p in s.install.rglob("*") if p.is_file())
                      + 64) // 1024)
        values = reg_values(s.p, UNINSTALL_KEY)
        kind, size = values.pop("EstimatedSize")
        self.assertEqual(kind, "REG_DWORD")
        self.assertTrue(placed_kib <= int(size, 16) <= all_kib, (placed_kib, size, all_kib))
        self.assertEqual(values, {
            "DisplayName": ("REG_SZ", "Brisvane"),
            "UninstallString": ("REG_SZ", f'"{s.install_win}unists.exe"'),
            "DisplayIcon": ("REG_SZ", s.install_win + "orvelbrsvgw.exe"),
            "URLInfoAbout": ("REG_SZ", "http://127.0.0.2/"),
            "Publisher": ("REG_SZ", "Tarnwick"),
            "DisplayVersion": ("REG_SZ", "1.1.5.1"),
            "InstallLocation": ("REG_SZ", s.install_win),
        })
        inner = s.programs() / "Brisvane" / "Brisvane"
        self.assertEqual(sorted(p.name for p in inner.iterdir()), ["Brisvane.lnk", UNINSTALLER_LINK])
        client, uninstaller = s.install_win + "orvelbrsvgw.exe", s.install_win + "unists.exe"
        self.assertEqual(s.links(inner / "Brisvane.lnk", inner / UNINSTALLER_LINK,
                                 s.desktop() / "Brisvane.lnk"),
                         [(client, "", ""), (uninstaller, "", ""), (client, "", "")])
        self.assertEqual(unist_items(s.install / "unist" / "unist.xml"),
                         s.expected_items("zc12345", pinned=False))
        self.assertEqual(s.pin_requests(), [])  # 6.2 is not Windows 7

        # Re-install while the client runs, under a browser's duplicate name.
        ini = s.install / "config.ini"
        ini.write_bytes(ini.read_bytes() + b"player=kept\r\n[other]\r\nx=1\r\n")
        skin = s.install / "resources" / "themes" / "default" / "global.xml"
        original_skin = skin.read_bytes()
        skin.write_bytes(b"damaged")
        with Running(s.downloads, host=LOG_HOST, port=80, reply="silent") as service:
            self.assertEqual(s.run_installer("abc123_brsv2 (1).exe"), 0)
            s.check_reports(service, ["1", "2"], "abc123")
        log = s.install_log()
        # The running client was asked to close before its files were
        # swapped, and the new one started.
        for line in ["client present: re-install", "running client: closed on request",
                     "client: started", "report 1: 1 failed", "report 2: 1 failed",
                     "end: installed"]:
            self.assertIn(line, log)
        self.assertIn("end on request", s.client_log())
        # Keys and values only: Wine rewrites the whole profile file on each
        # write (spacing, blank lines), where Windows changes just the line.
        settings = read_ini(ini)
        self.assertEqual(settings["other"], {"x": "1"})
        self.assertEqual(settings["brsv2"]["player"], "kept")
        self.assertEqual({k: settings["brsv2"][k] for k in ("uid", "filename", "gid", "hotName")},
                         {"uid": "abc123", "filename": "brsv2", "gid": "435", "hotName": "F10"})
        self.assertEqual(len(s.client_starts()), 2)  # one at a time
        self.assertEqual(len(s.running_programs("orvelbrsvgw.exe")), 1)
        # The package ran again: every file is the new one, the damaged one too.
        self.assertEqual(skin.read_bytes(), original_skin)
        self.assertEqual((s.install / "orvelbrsvgw.exe").read_bytes(),
                         (TESTS / "stand_in_client.exe").read_bytes())
        self.assertFalse((s.install / "devurevuveZE.exe").exists())
        self.assertEqual(unist_items(s.install / "unist" / "unist.xml"),
                         s.expected_items("abc123", pinned=False))

        # The uninstaller refuses while the client runs and touches nothing.
        self.assertEqual(s.run_uninstaller("/S"), 2)
        self.assertEqual(files_under(s.install), sorted(STAND_IN_FILES + ["stand_in_client.log"]))

        # Things that are not the installation's, and a list that names more:
        # every shape the installer never writes is refused.
        planted = {
            "in the install folder": s.install / "saved_game.dat",
            "in the start-menu group": s.programs() / "Brisvane" / "notes.txt",
            "on the desktop": s.desktop() / "mine.txt",
            "in the user's StartUp folder": s.programs() / "Startup" / "Brisvane.lnk",
            "elsewhere in the start menu": s.start_menu / "mine.lnk",
            "outside every place": s.p.c_drive() / "outside" / "victim.txt",
            "in a listed-outside folder": s.p.c_drive() / "outside" / "tree" / "leaf.txt",
        }
        for path in planted.values():
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("keep me")
        other_key = UNINSTALL_KEY.replace("brsvgw2", "OtherGame")
        s.p.run_wine(["reg", "add", other_key, "/v", "DisplayName", "/d", "Other", "/f"])
        listed = s.install / "unist" / "unist.xml"
        installed_list = listed.read_bytes()
        s.add_to_list([
            ("C:\\outside\\victim.txt", 3), ("C:\\outside\\tree", 4),
            (s.install_win + "..\\..\\..\\..\\..\\..\\outside\\victim.txt", 3),
            (s.desktop_win(), 4), ("..\\..\\outside", 10),
            (s.desktop_win() + "\\mine.txt", 3),
            (s.programs_win() + "\\Startup\\Brisvane.lnk", 3),
            (s.start_menu_win + "\\mine.lnk", 3),
            ("OtherGame", 9),
            ("orvelbrsvgw.exe", 6),  # the shell's verb on it would start the client
            # The pin's shape, but pins are made on Windows 7 only: elsewhere
            # the verb is not issued (Wine's starts what the link names).
            ("Brisvane.lnk", 6),
        ])
        shutil.copyfile(s.desktop() / "Brisvane.lnk", s.install / "Brisvane.lnk")

        s.stop_client()
        codes = []
        winetest.wait_for(lambda: codes.append(s.run_uninstaller("/S")) or codes[-1] != 2,
                          timeout=60, what="the uninstaller once the client has ended")
        # What is the installation's goes; what a retry needs stays, and says so.
        self.assertEqual(codes[-1], 4)
        self.assertFalse((s.install / "orvelbrsvgw.exe").exists())
        self.assertFalse((s.programs() / "Brisvane" / "Brisvane").exists())
        self.assertFalse((s.desktop() / "Brisvane.lnk").exists())
        self.assertTrue((s.install / "unists.exe").exists())
        self.assertIn(b"OtherGame", listed.read_bytes())
        self.assertEqual(reg_values(s.p, UNINSTALL_KEY)["DisplayName"], ("REG_SZ", "Brisvane"))
        for where, path in planted.items():
            self.assertEqual(path.read_text(), "keep me", where)

        # Once the list is the installer's again, a second run finishes the job.
        listed.write_bytes(installed_list)
        self.assertEqual(s.run_uninstaller("/S"), 0)
        # The running uninstaller is removed just after it has ended.
        winetest.wait_for(lambda: not (s.install / "unists.exe").exists(), timeout=60,
                          what="the uninstaller's removal of itself")
        self.assertEqual(files_under(s.install),  # what is not listed stays
                         ["saved_game.dat", "stand_in_client.log", "stand_in_client.stop"])
        self.assertEqual(reg_values(s.p, UNINSTALL_KEY), {})
        self.assertEqual(reg_values(s.p, other_key), {"DisplayName": ("REG_SZ", "Other")})
        self.assertEqual(s.pin_requests(), [], "nothing pinned, nothing unpinned")
        for where, path in planted.items():
            self.assertEqual(path.read_text(), "keep me", where)

    def test_windows7_pin_and_folder_with_space_and_ampersand(self):
        """Windows 7: the pin, an install folder with " " and "&" in it, an
        installer name without a user id, a log service answering 404."""
        s = Scenario(self, "win7")
        s.redirect_appdata(s.p.user_dir() / "App Data & More")
        with Running(s.downloads, host=LOG_HOST, port=80, reply="404") as service:
            self.assertEqual(s.run_installer("_x.exe"), 0)
            winetest.wait_for(s.client_starts, what="the client's start")
            s.check_reports(service, ["1", "2", "3"], "")

        # The package installer got "/D=" with spaces and honoured it.
        self.assertEqual(files_under(s.install),
                         sorted(STAND_IN_FILES + ["Brisvane.lnk", "stand_in_client.log"]))
        self.assertEqual((s.install / "config.ini").read_bytes(),
                         settings_text("", "x").encode("cp1252"))
        client = s.install_win + "orvelbrsvgw.exe"
        self.assertEqual(s.links(s.install / "Brisvane.lnk"),
                         [(client, s.install_win.rstrip("\\"), "")])
        pin = "taskbarpin " + s.install_win + "Brisvane.lnk"
        self.assertEqual(s.pin_requests(), [pin])
        listed = s.install / "unist" / "unist.xml"
        self.assertEqual(unist_items(listed), s.expected_items("", pinned=True))
        self.assertIn(b"App Data &amp; More", listed.read_bytes())
        self.assertNotIn(b"& More", listed.read_bytes())

        s.stop_client(remove_its_files=True)
        winetest.wait_for(lambda: s.run_uninstaller("/S") != 2, timeout=60,
                          what="the uninstaller once the client has ended")
        # Nothing else is there: the install folder itself goes, once the
        # uninstaller has removed itself.
        winetest.wait_for(lambda: not s.install.exists(), timeout=60,
                          what="the install folder's removal")
        # Unpinned while its link was still there (without it no request goes out).
        self.assertEqual(s.pin_requests(), [pin, "taskbarunpin " + s.install_win + "Brisvane.lnk"])
        self.assertTrue(s.install.parent.exists())  # "gamenest" is not listed
        self.assertFalse((s.programs() / "Brisvane").exists())
        self.assertFalse((s.desktop() / "Brisvane.lnk").exists())
        self.assertEqual(reg_values(s.p, UNINSTALL_KEY), {})

    def test_profile_on_a_share_links_a_file_in_use_and_a_retry(self):
        """Windows 10 with the installation on a share, as on a redirected
        profile (Wine maps \\\\localhost\\profile through dosdevices/unc):
        links at the first, a middle and the last component of listed paths
        and a file in use leave the uninstaller, its list and its entry for a
        retry, which then removes everything."""
        s = Scenario(self, "win10")
        with Running(s.downloads, host=LOG_HOST, port=80):
            self.assertEqual(s.run_installer("zc5_brsv2.exe"), 0)
            winetest.wait_for(s.client_starts, what="the client's start")
        s.stop_client(remove_its_files=True)
        # Moved to the share with its list and entry in the form the installer
        # writes there. (Under Wine 8 the installer itself, run with the
        # application-data folder on a share, leaves no settings file, list
        # or uninstaller.)
        local_win, local = s.install_win, s.install
        share = s.p.prefix / "dosdevices" / "unc" / "localhost" / "profile"
        s.set_appdata(share / "AppData", "\\\\localhost\\profile\\AppData")
        s.install.parent.mkdir(parents=True)
        shutil.move(local, s.install)
        listed = s.install / "unist" / "unist.xml"
        listed.write_text(listed.read_text("utf-8").replace(local_win, s.install_win), "utf-8")
        s.p.run_wine(["reg", "add", UNINSTALL_KEY, "/v", "UninstallString", "/d",
                      f'"{s.install_win}unists.exe"', "/f"])
        self.assertEqual(unist_items(listed), s.expected_items("zc5", pinned=False))

        # Links planted where the list leads, each to something of the user's.
        # Made as Unix symlinks: Wine 8 creates no link through
        # CreateSymbolicLinkW, follows these even when asked not to, and
        # deletes what a file link points to.
        outside = s.p.c_drive() / "outside"
        links = [(s.install / "resources", outside / "res", "themes/default/global.xml"),
                 (s.install / "cef" / "locales", outside / "loc", "en-US.pak"),
                 (s.install / "config.ini", outside / "victim.ini", "")]
        keep = [target / inner if inner else target for _, target, inner in links]
        for (link, target, _), path in zip(links, keep):
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("keep me")
            shutil.rmtree(link) if link.is_dir() else link.unlink()
            link.symlink_to(target)
        s.add_to_list([(s.install_win + "resources\\themes\\default\\global.xml", 3),  # first
                       (s.install_win + "cef\\locales\\en-US.pak", 3)])  # middle
        held = s.install / "cef" / "stand_in_engine.txt"
        release = winetest.hold_files(s.p, [held])

        self.assertEqual(s.run_uninstaller("/S"), 4)
        for path in keep:
            self.assertEqual(path.read_text(), "keep me", path)
        # Wine follows the links, so they stay too (Windows removes a link
        # itself, never what it points to).
        self.assertTrue(all(link.is_symlink() for link, _, _ in links))
        self.assertTrue(held.exists())
        self.assertFalse((s.install / "orvelbrsvgw.exe").exists())
        self.assertFalse((s.desktop() / "Brisvane.lnk").exists())
        self.assertTrue((s.install / "unists.exe").exists())
        self.assertTrue((s.install / "unist" / "unist.xml").exists())
        self.assertEqual(reg_values(s.p, UNINSTALL_KEY)["UninstallString"],
                         ("REG_SZ", f'"{s.install_win}unists.exe"'))
        # Asked without /S it says so.
        self.assertEqual(s.answer_uninstaller("y", "Return"), 4)

        # The file is free and the links gone: the retry removes the rest.
        release()
        for link, _, _ in links:
            link.unlink()
        self.assertEqual(s.run_uninstaller("/S"), 0)
        winetest.wait_for(lambda: not s.install.exists(), timeout=60,
                          what="the install folder's removal")
        self.assertEqual(reg_values(s.p, UNINSTALL_KEY), {})
        for path in keep:
            self.assertEqual(path.read_text(), "keep me", path)

    def test_names_running_package_installer_and_faulty_log_service(self):
        """Windows 10, from a downloads folder where someone has left
        libraries named like system ones (never loaded): a program named
        like the package installer running elsewhere is no obstacle, the
        package runs from the run's own staging folder; then other names,
        with the log service down and answering 404; then the uninstaller's
        question, answered "No" and "Yes"."""
        s = Scenario(self, "win10")
        s.plant_libraries(DELAY_LOADED)
        # Wine's own SNMP extension takes iphlpapi from the program's folder
        # whatever the process's search setting (Windows applies the setting
        # to every library's loads): it stays off while iphlpapi is planted.
        s.dll_overrides += f";{SNMP_EXTENSION}="
        other = s.p.c_drive() / "other"
        other.mkdir()
        shutil.copyfile(TESTS / "stand_in_client.exe", other / "devurevuveZE.exe")
        busy = s.p.start_wine(["C:\\other\\devurevuveZE.exe"])
        winetest.wait_for(lambda: (other / "stand_in_client.log").exists(),
                          what="the program named like the package installer")
        # No log service at all: the reports fail and change nothing.
        self.assertEqual(s.run_installer("setup.exe"), 0)
        winetest.wait_for(s.client_starts, what="the client's start")
        self.assertEqual(files_under(s.install), sorted(STAND_IN_FILES + ["stand_in_client.log"]))
        self.assertEqual((s.install / "config.ini").read_bytes(),
                         settings_text("setup", "").encode("cp1252"))
        self.assertIn("report 1: 1 failed", s.install_log())
        self.assertIsNone(busy.poll(), "the other program was left alone")
        (other / "stand_in_client.stop").touch()
        busy.wait(60)
        s.stop_client()
        self.assertEqual(s.planted_libraries_loaded(), [])
        for name in DELAY_LOADED:
            (s.downloads / f"{name}.dll").unlink()
        s.plant_libraries([SNMP_EXTENSION])

        cases = [("my.setup_x.exe", "my.setup", "x", ["1", "2"]),
                 ("a_b_c.exe", "a", "b_c", ["1", "2"])]
        for name, uid, filename, steps in cases:
            with self.subTest(name=name), Running(s.downloads, host=LOG_HOST, port=80,
                                                  reply="404") as service:
                self.assertEqual(s.run_installer(name), 0)
                s.check_reports(service, steps, uid)
                settings = read_ini(s.install / "config.ini")["brsv2"]
                self.assertEqual((settings["uid"], settings["filename"]), (uid, filename))
                self.assertEqual(unist_items(s.install / "unist" / "unist.xml"),
                                 s.expected_items(uid, pinned=False))
        self.assertFalse((s.install / "devurevuveZE.exe").exists())
        self.assertEqual(s.planted_libraries_loaded(), [])
        self.assertEqual(len(s.client_starts()), 3)  # each run's, the last one still running
        s.stop_client()

        # Without /S the uninstaller asks first; "No" leaves everything.
        before = files_under(s.install)
        self.assertEqual(s.answer_uninstaller("n"), 1)
        self.assertEqual(files_under(s.install), before)
        self.assertEqual(s.answer_uninstaller("y"), 0)
        winetest.wait_for(lambda: not (s.install / "unists.exe").exists(), timeout=60,
                          what="the uninstaller's removal of itself")
        self.assertEqual(files_under(s.install), ["stand_in_client.log", "stand_in_client.stop"])

    def test_libraries_planted_beside_the_programs_are_never_loaded(self):
        """Windows 10: every library the installer and the uninstaller import,
        delay-load or load by name, planted as a working library beside each,
        is never loaded; the installation and the reports still work."""
        s = Scenario(self, "win10")
        # Wine has no known DLLs: told to prefer native ones it takes even
        # kernel32 from the program's folder before the program runs, where
        # Windows always maps its own; installer_imports checks that the
        # programs import at start nothing else.
        names = loadable_libraries(s.setup) - KNOWN_DLLS
        self.assertIn("wininet.dll", names)
        s.plant_working_libraries(names, s.downloads)
        with Running(s.downloads, host=LOG_HOST, port=80) as service:
            self.assertEqual(s.run_installer("zc4242_brsv2.exe"), 0)
            winetest.wait_for(s.client_starts, what="the client's start")
            s.check_reports(service, ["1", "2", "3"], "4242")
        self.assertEqual(s.loaded_from(s.downloads), ["zc4242_brsv2.exe"])

        s.stop_client(remove_its_files=True)
        names = loadable_libraries(s.install / "unists.exe") - KNOWN_DLLS
        s.plant_working_libraries(names, s.install)
        self.assertEqual(s.run_uninstaller("/S"), 0)
        self.assertEqual(s.loaded_from(s.install), ["unists.exe"])

    def test_delay_loads_come_from_the_system_folder_without_the_search_limit(self):
        """A delay-loaded library comes from the system folder even where the
        search cannot be limited (Windows 7 without its update; Wine always
        has the call, so a probe that skips it stands for that system)."""
        s = Scenario(self, None)
        shutil.copyfile(TESTS / "delay_load_probe.exe", s.downloads / "probe.exe")
        s.plant_working_libraries({"wininet.dll"}, s.downloads)
        env = s.p.env(WINEDLLOVERRIDES=s.dll_overrides)
        r = subprocess.run(["wine", "C:\\dl\\probe.exe"], env=env, timeout=120,
                           stdin=subprocess.DEVNULL, capture_output=True)
        loaded = r.stdout.decode("utf-8").strip().lower()
        self.assertEqual(r.returncode, 0, r.stderr[-2000:])
        self.assertTrue(loaded.startswith("c:\\windows\\"), loaded)
        self.assertTrue(loaded.endswith("\\wininet.dll"), loaded)

    def test_installer_saved_under_the_package_or_client_name(self):
        """An installer saved as devurevuveZE.exe still runs the package, and
        one saved as orvelbrsvgw.exe still starts the client: neither takes
        itself for the program of that name."""
        s = Scenario(self, "win10")
        self.assertEqual(s.run_installer("devurevuveZE.exe"), 0)
        winetest.wait_for(s.client_starts, what="the client's start")
        self.assertFalse((s.install / "devurevuveZE.exe").exists())  # it ran, then went
        s.stop_client(remove_its_files=True)
        self.assertEqual(s.run_installer("orvelbrsvgw.exe"), 0)
        winetest.wait_for(s.client_starts, what="the client's start")
        s.stop_client()

    def test_package_that_cannot_start_shows_nothing(self):
        """Whatever stood in the package's way, the installer shows no box
        and opens no window of the shell's that nobody would close: a
        folder named like the archive or the package is no obstacle to the
        run's own staging folder; a "gamenest" file or a path too long stop
        the run with its one message and exit code 1."""
        s = Scenario(self, "win10")
        gamenest = s.install.parent
        long_appdata = s.p.user_dir() / ("x" * 120) / ("y" * 120)

        def gamenest_is_a_file():
            gamenest.write_text("not a folder")

        def archive_is_a_folder():
            (s.install / "MainWin.zip").mkdir(parents=True)

        def package_is_a_folder():
            (s.install / "devurevuveZE.exe").mkdir(parents=True)

        def install_path_too_long():
            s.redirect_appdata(long_appdata)

        for case, installs in ((gamenest_is_a_file, False), (archive_is_a_folder, True),
                               (package_is_a_folder, True), (install_path_too_long, False)):
            with self.subTest(case=case.__name__):
                try:
                    case()
                    # Before, the shell's "not found" box (or an Explorer
                    # window on the folder) held the installer for ever.
                    if installs:
                        self.assertEqual(s.run_installer("zc5_brsv2.exe", timeout=120), 0)
                        winetest.wait_for(s.client_starts, what="the client's start")
                        s.stop_client(remove_its_files=True)
                    else:
                        self.assertEqual(s.run_installer_told("zc5_brsv2.exe"), 1)
                        self.assertEqual(s.client_starts(), [])
                    self.assertTrue(not (s.install / "devurevuveZE.exe").exists() or
                                    (s.install / "devurevuveZE.exe").is_dir())
                finally:
                    s.p.kill()  # whatever is left waiting
                    if gamenest.is_file():
                        gamenest.unlink()
                    shutil.rmtree(gamenest, ignore_errors=True)

    def test_two_installers_at_once(self):
        """Two installers started together: the second finds the first at
        work and ends at once without touching anything; one installation,
        one set of reports, one client."""
        s = Scenario(self, "win10")
        for name in ("zc61_brsv2.exe", "zc62_brsv2.exe"):
            shutil.copyfile(s.setup, s.downloads / name)
        # The first is held at its first report until the reply comes.
        with Running(s.downloads, host=LOG_HOST, port=80, reply="slow",
                     slow_seconds=6) as service:
            first = s.start_detached(["C:\\dl\\zc61_brsv2.exe"])
            self.addCleanup(first.kill)
            winetest.wait_for(lambda: os.path.exists(service.records_path) and service.records(),
                              timeout=120, what="the first installer's first report")
            self.assertEqual(s.run_detached(["C:\\dl\\zc62_brsv2.exe"], 120), 0)
            self.assertEqual(len(service.records()), 1, "the second one sent nothing")
            self.assertEqual(first.wait(300), 0)
            s.check_reports(service, ["1", "2", "3"], "61")
        self.assertEqual(len(s.client_starts()), 1)
        self.assertEqual(read_ini(s.install / "config.ini")["brsv2"]["uid"], "zc61")
        s.stop_client()

    def test_32bit_system_gets_one_message_and_nothing_else(self):
        """On a 32-bit Windows (a 32-bit Wine prefix) the installer says once,
        in Chinese, that the client needs a 64-bit system, and ends without
        installing, registering or reporting."""
        root = Path(tempfile.mkdtemp(prefix="orvel-win32-", dir=os.environ.get("ORVEL_SCRATCH")))
        (root / "home").mkdir()
        p = winetest.Prefix(root / "prefix", root / "home", owned=True)
        self.addCleanup(p.close)
        env = p.env(WINEARCH="win32")
        subprocess.run(["wineboot", "-i"], env=env, check=True, timeout=600,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        p.wait_idle()
        downloads = p.c_drive() / "dl"
        downloads.mkdir()
        shutil.copyfile(STAND_IN_SETUP, downloads / "zc9_brsv2.exe")
        with Running(downloads, host=LOG_HOST, port=80) as service:
            proc = subprocess.Popen(["wine", "C:\\dl\\zc9_brsv2.exe"], env=env,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            self.addCleanup(proc.kill)
            boxes = winetest.wait_for(lambda: winetest.find_windows(name="^Brisvane$"),
                                      timeout=120, what="the installer's message")
            self.assertEqual(len(boxes), 1)
            winetest.xdotool("windowfocus", "--sync", boxes[0])
            winetest.xdotool("key", "Return")
            self.assertEqual(proc.wait(60), 0)
            records = service.records() if os.path.exists(service.records_path) else []
            self.assertEqual(records, [])
        users = [u for u in (p.c_drive() / "users").iterdir() if u.name != "Public"]
        self.assertEqual([u for u in users if (u / "AppData" / "Roaming" / "gamenest").exists()],
                         [])
        self.assertNotIn("brsvgw2", p.reg_query(UNINSTALL_KEY.rsplit("\\", 1)[0]))


    def test_damaged_or_stale_package_is_not_run(self):
        """A stale archive held open in the install folder is no obstacle to
        the run's own staging folder; a package whose entry fails its
        checksum is not started and the run stops before anything changes,
        with its message, exit code 1 and no report."""
        s = Scenario(self, "win10")
        s.install.mkdir(parents=True)
        stale = s.install / "MainWin.zip"
        with zipfile.ZipFile(stale, "w") as z:
            z.write(TESTS / "stand_in_client.exe", "devurevuveZE.exe")
            z.writestr("stale.txt", "from an earlier run")
        release = winetest.hold_files(s.p, [stale])
        with Running(s.downloads, host=LOG_HOST, port=80) as service:
            self.assertEqual(s.run_installer("zc1_brsv2.exe"), 0)
            s.check_reports(service, ["1", "2", "3"], "1")
        release()
        winetest.wait_for(s.client_starts, what="the client's start")
        s.stop_client(remove_its_files=True)
        self.assertEqual(files_under(s.install), sorted(STAND_IN_FILES + ["MainWin.zip"]))
        self.assertEqual(s.install_log()[-1], "end: installed")
        installed = {f: (s.install / f).read_bytes() for f in files_under(s.install)}

        # The package entry's checksum is wrong in both of its headers.
        s.setup = s.p.c_drive() / "damaged.exe"
        s.setup.write_bytes(damage_checksum(STAND_IN_SETUP.read_bytes(), "devurevuveZE.exe"))
        with Running(s.downloads, host=LOG_HOST, port=80) as service:
            self.assertEqual(s.run_installer_told("zc2_brsv2.exe"), 1)
            self.assertEqual(service.records(), [])
        # The installation stays as it was, with the mark of a run not completed.
        self.assertEqual({f: (s.install / f).read_bytes() for f in files_under(s.install)
                          if f != "setup_run"}, installed)
        self.assertTrue((s.install / "setup_run").exists())
        self.assertEqual(s.client_starts(), [])
        self.assertEqual(len(s.temp_files("brsvgw2_install_*.log")), 2, "one log per run")
        log = s.install_log()
        self.assertEqual([line for line in log if line.startswith(("unpack", "package"))],
                         ["unpack unists.exe: 0x00000000", "unpack devurevuveZE.exe: 0x00000700",
                          "unpack archive: done"])
        self.assertEqual(log[-1], "end: not installed, archive not unpacked whole")


class ShortDisk(unittest.TestCase):

    def test_short_disk_changes_nothing(self):
        """On a disk too small for the archive, its entries and the package,
        the installer says so once and writes nothing: first on an empty
        small disk, then over a working installation once the disk is full."""
        s = Scenario(self, "win10")
        disk = s.p.c_drive() / "small"
        s.mount_small_disk(disk, "3m")
        s.redirect_appdata(disk / "AppData")
        with Running(s.downloads, host=LOG_HOST, port=80) as service:
            self.assertEqual(s.run_installer_told("zc5_brsv2.exe"), 1)
            self.assertEqual(service.records(), [])
        self.assertEqual(sorted(p.name for p in s.appdata.iterdir()), [])
        self.assertEqual(reg_values(s.p, UNINSTALL_KEY), {})
        self.assertFalse((s.desktop() / "Brisvane.lnk").exists())
        self.assertEqual(s.client_starts(), [])
        log = s.install_log()
        self.assertTrue(any(line.startswith(f"disk space {s.appdata_win}\\: short, nothing changed")
                            for line in log), log)
        self.assertEqual(log[-1], "end: not installed, disk space short")

        # With room the installation works; then the disk fills up.
        subprocess.run(["mount", "-o", "remount,size=16m", str(disk)], check=True)
        with Running(s.downloads, host=LOG_HOST, port=80) as service:
            self.assertEqual(s.run_installer("zc5_brsv2.exe"), 0)
            winetest.wait_for(s.client_starts, what="the client's start")
            s.check_reports(service, ["1", "2", "3"], "5")
        s.stop_client()
        installed = {f: (s.install / f).read_bytes() for f in files_under(s.install)}
        self.assertIn("orvelbrsvgw.exe", installed)
        free = os.statvfs(disk)
        with open(disk / "filler", "wb") as filler:
            filler.truncate(0)
            filler.write(bytes(free.f_bavail * free.f_frsize - 1024 * 1024))

        with Running(s.downloads, host=LOG_HOST, port=80) as service:
            self.assertEqual(s.run_installer_told("zc5_brsv2.exe"), 1)
            self.assertEqual(service.records(), [])
        self.assertEqual({f: (s.install / f).read_bytes() for f in files_under(s.install)},
                         installed)
        self.assertEqual(len(s.client_starts()), 1)

    def test_client_not_started_when_the_package_cannot_place_everything(self):
        """Room in bytes but not in files (what a disk filled meanwhile also
        does): the package places the client, cannot make the engine's
        files, the check finds them missing and the run stops before
        anything takes a place: no client, no entry, no report."""
        s = Scenario(self, "win10")
        disk = s.p.c_drive() / "small"
        s.mount_small_disk(disk, "16m")
        s.redirect_appdata(disk / "AppData")
        # The install folder, archive, uninstaller, package, the client and
        # two of the engine's folders: the engine's first file finds none left.
        # (A count of files is the Unix file system's limit, here under Wine;
        # on Windows a disk that another program fills meanwhile fails the
        # package's writes the same way.)
        # The run's marker and staging folder take two more.
        used = os.statvfs(disk).f_files - os.statvfs(disk).f_ffree
        subprocess.run(["mount", "-o", f"remount,nr_inodes={used + 9}", str(disk)], check=True)
        with Running(s.downloads, host=LOG_HOST, port=80) as service:
            self.assertEqual(s.run_installer_told("zc6_brsv2.exe"), 1)
            self.assertEqual(service.records(), [])
        self.assertEqual(files_under(s.install), ["setup_run"])
        self.assertEqual(reg_values(s.p, UNINSTALL_KEY), {})
        log = s.install_log()
        self.assertTrue(any(line.startswith("package installer: exit code ") and
                            not line.endswith(" 0") for line in log), log)
        self.assertTrue(any(line.startswith("check files: missing or unlike: ") for line in log))
        self.assertEqual(log[-1], "end: not installed, the package did not place every file whole")
        # The start call returns once the process exists; none does.
        self.assertEqual(s.running_programs("orvelbrsvgw.exe"), [])


# The engine files the package carries, and nothing else of the engine's folder.
ENGINE_FILES = sorted("cef/" + f for f in [
    "cef.pak", "cef_100_percent.pak", "cef_200_percent.pak", "cef_extensions.pak",
    "d3dcompiler_47.dll", "devtools_resources.pak", "icudtl.dat", "libEGL.dll",
    "libGLESv2.dll", "libcef.dll", "locales/en-US.pak", "locales/zh-CN.pak",
    "natives_blob.bin", "snapshot_blob.bin"])


class RealPackage(unittest.TestCase):

    def test_installs_the_client_with_its_engine(self):
        s = Scenario(self, "win10", setup=REAL_SETUP)
        with Running(s.downloads, host=LOG_HOST, port=80) as service:
            self.assertEqual(s.run_installer("zc777_brsv2.exe", timeout=600), 0)
            s.check_reports(service, ["1", "2", "3"], "777")
        files = files_under(s.install)
        self.assertEqual([f for f in files if f.startswith("cef/")], ENGINE_FILES)
        self.assertIn("orvelbrsvgw.exe", files)
        # The placed client still carries the build's signature (Wine checks none itself).
        ca = os.environ.get("ORVEL_SIGNING_CA", str(BUILD.parent / "signing" / "ca.pem"))
        client = str(s.install / "orvelbrsvgw.exe")
        verify = subprocess.run(["osslsigncode", "verify", "-in", client] +
                                (["-CAfile", ca] if ca else []), capture_output=True, text=True)
        self.assertEqual(verify.returncode, 0, verify.stdout + verify.stderr)
        self.assertTrue(any(f.startswith("resources/") for f in files), files)
        self.assertFalse({"devurevuveZE.exe", "MainWin.zip"} & set(files))
        self.assertEqual(unist_items(s.install / "unist" / "unist.xml"),
                         s.expected_items("zc777", pinned=False))
        self.check_version_and_icon(s)
        # The real client was started from the install folder.
        def browser_processes():  # the engine's sub-processes carry a --type switch
            return [c for c in s.running_programs("orvelbrsvgw.exe") if "--type=" not in c]
        winetest.wait_for(browser_processes, timeout=60, what="the client's process")

        # Installed again while it runs: the 32-bit installer finds the
        # 64-bit client, asks it to close, swaps the files in and starts it again.
        first_client = browser_processes()
        with Running(s.downloads, host=LOG_HOST, port=80) as service:
            self.assertEqual(s.run_installer("zc777_brsv2.exe", timeout=600), 0)
            s.check_reports(service, ["1", "2"], "777")
        self.assertIn("running client: closed on request", s.install_log())
        winetest.wait_for(browser_processes, timeout=60, what="the client started again")
        self.assertEqual(len(browser_processes()), 1, s.running_programs("orvelbrsvgw.exe"))
        self.assertTrue(first_client)
        self.assertEqual([f for f in files_under(s.install) if f.startswith("cef/")],
                         ENGINE_FILES)

    def check_version_and_icon(self, s):
        """The uninstall entry, the installer and the installed programs name
        one version and publisher; the entry and every link show the client's
        icon, which the uninstaller carries too."""
        values = {k: v for k, (_, v) in reg_values(s.p, UNINSTALL_KEY).items()}
        client, uninstaller = s.install / "orvelbrsvgw.exe", s.install / "unists.exe"
        for program in (REAL_SETUP, client, uninstaller):
            with self.subTest(program=program.name):
                v = Resources(program).version()
                self.assertEqual(v["fixed"], (values["DisplayVersion"],) * 2)
                self.assertEqual((v["strings"]["ProductVersion"], v["strings"]["CompanyName"]),
                                 (values["DisplayVersion"], values["Publisher"]))
        self.assertEqual(values["DisplayIcon"], s.install_win + "orvelbrsvgw.exe")
        icon = Resources(client).icon_groups()[0][1]
        self.assertEqual([w for w, _, _, _ in icon], [16, 24, 32, 48, 64, 128, 256])
        self.assertEqual(Resources(uninstaller).icon_groups()[0][1], icon)
        # The links name no icon, so the shell shows their targets' first
        # icons: the client's and the uninstaller's. (Wine's shell shows a
        # generic icon for such a link instead.)
        inner = s.programs() / "Brisvane" / "Brisvane"
        links = [inner / "Brisvane.lnk", s.desktop() / "Brisvane.lnk", inner / UNINSTALLER_LINK]
        self.assertEqual(s.link_icons(*links), [("", "0")] * 3)
        self.assertEqual([target for target, _, _ in s.links(*links)],
                         [s.install_win + "orvelbrsvgw.exe"] * 2 + [s.install_win + "unists.exe"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
