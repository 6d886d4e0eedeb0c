#!/usr/bin/env python3
"""No Flash plugin loads from outside the install folder, however the real
client is started (under Wine + Xvfb): from a command prompt's folder (the
process's current folder), and by "start /d" with another folder. A shortcut
whose start-in folder is elsewhere starts it the same way as the first.

A probe library that leaves "<its path>.loaded" when loaded is planted as
pepflashplayer.dll under the start folder, where a relative plugin path
resolves from there: the engine makes the plugin's folder current before it
loads the library by the same relative path, so "PepperFlash\\x.dll" was
looked for in <start>\\PepperFlash\\PepperFlash\\ (seen with the probe), and
PepperFlash\\ itself is planted too. No plugin ships, as in a real install:
the login page embeds Flash, the engine's plugin process reports in the
engine's log that it could not load the plugin from the install folder's
PepperFlash\\, and no planted copy is loaded.
"""
import os
import shutil
import signal
import subprocess
import unittest
from pathlib import Path

from orvel import demo_sites, http_servers, session, winetest

PROBE = winetest.BUILD / "tests" / "client" / "plugin_probe.dll"
PLUGIN = "pepflashplayer.dll"
FLASH_PAGE = (b"<!DOCTYPE html><html><body>"
              b"<embed type='application/x-shockwave-flash' src='/game.swf' width='50' height='50'>"
              b"</body></html>")


class Portal:
    """The portal over TLS, serving the page with Flash at every address."""

    def __init__(self):
        self.paths = []

        class Handler(http_servers.Handler):
            def do_GET(handler):
                self.paths.append(handler.path)
                if handler.path.endswith(".swf"):
                    handler.reply(b"FWS", "application/x-shockwave-flash")
                else:
                    handler.reply(FLASH_PAGE, "text/html")

        self.server = http_servers.start(Handler, demo_sites.PORTAL, 443, tls="site")

    def stop(self):
        http_servers.stop(self.server)


class PluginPath(session.ClientTestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = winetest.Prefix.fresh()
        cls.install = session.ClientInstall(cls.prefix, uid="1", suid="flash")
        cls.sites = Portal()
        cls.own = cls.prefix.winpath(cls.install.folder / "PepperFlash" / PLUGIN)
        cls.log = cls.install.folder / "cef_temp" / "cef.log"
        cls.start_folder = cls.prefix.c_drive() / "users" / "Public" / "Downloads" / "elsewhere"
        cls.planted = [cls.start_folder / "PepperFlash" / PLUGIN,
                       cls.start_folder / "PepperFlash" / "PepperFlash" / PLUGIN]
        for target in cls.planted:
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy(PROBE, target)

    def loaded(self, path):
        return Path(str(path) + ".loaded")

    def plugin_lines(self, skip):
        if not self.log.exists():
            return []
        text = self.log.read_bytes()[skip:].decode("utf-8", "replace")
        return [line for line in text.splitlines() if "ppapi" in line or "Pepper" in line]

    def run_started(self, start):
        for path in self.planted:
            self.loaded(path).unlink(missing_ok=True)
        skip = self.log.stat().st_size if self.log.exists() else 0
        launcher = start()
        try:
            # The plugin process's verdict: a library it could not load, or
            # one without the plugin's entry points (a planted probe).
            lines = winetest.wait_for(lambda: self.plugin_lines(skip), 120,
                                      what="the engine's plugin process at work")
            self.assertEqual([str(p) for p in self.planted if self.loaded(p).exists()], [],
                             "a plugin planted under the start folder was loaded")
            self.assertTrue(any(self.own in line for line in lines),
                            f"the plugin looked for in the install folder: {lines}")
            start_window = winetest.wait_for(lambda: self.windows("Game_start"), 60,
                                             what="the start window")[0]
            session.close_client(self.prefix, launcher, start_window)
        finally:
            # Whatever is left of this client (browser and engine processes).
            for pid in session.client_processes(self.prefix):
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
            self.prefix.wait_idle()

    def test_started_from_another_folder(self):
        self.run_started(lambda: self.install.start(cwd=self.start_folder))

    def test_started_by_start_with_another_folder(self):
        folder = self.prefix.winpath(self.start_folder)

        def start():
            # "start /d" returns at once; the launcher's end is not the client's.
            launcher = subprocess.Popen(
                ["wine", "cmd", "/c", "start", "/d", folder, self.install.exe_winpath()],
                cwd=str(self.prefix.c_drive()), env=self.prefix.env(**session.SAFE_ENV),
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            launcher.wait(60)
            pids = winetest.wait_for(lambda: session.client_processes(self.prefix), 60,
                                     what="the client started by start /d")
            return ClientProcess(min(pids))

        self.run_started(start)


class ClientProcess:
    """A client process not started by this test, as close_client needs it."""

    def __init__(self, pid):
        self.pid = pid

    def poll(self):
        return None if Path(f"/proc/{self.pid}").exists() else 0

    def wait(self, timeout):
        winetest.wait_for(lambda: self.poll() is not None, timeout, what="the client's end")
        return 0

    def kill(self):
        pass  # ended with the rest of the client's processes


if __name__ == "__main__":
    unittest.main(verbosity=2)
