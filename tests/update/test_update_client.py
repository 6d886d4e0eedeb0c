"""The real client and an update published with scripts/make-update.sh on the
demo portal: found in the background, downloaded while the player is in the
game, applied only once the player closes the client, and at the next start
before any window; an installer that keeps failing never locks the player out.

The installer the update names is a signed stand-in that records how it was
started (the real installer's replace-and-restart has tests of its own).
Run: python3 test_update_client.py inside scripts/harness.sh.
"""
import os
import subprocess
import tempfile
import unittest
from pathlib import Path

from orvel import demo_sites, session, winetest

STAND_IN = winetest.BUILD / "tests" / "update" / "update_stand_in_installer.exe"
NAME = "zc10001_brsv2.exe"


class UpdateClientTest(session.ClientTestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = winetest.Prefix.fresh()
        cls.work = Path(tempfile.mkdtemp(prefix="update-e2e-", dir=os.environ.get("ORVEL_SCRATCH")))
        cls.install = session.ClientInstall(cls.prefix, uid="zc10001", suid="brsv2")
        published = cls.work / "published"
        env = dict(os.environ, ORVEL_UPDATE_VERSION="1.1.5.2",
                   ORVEL_BUILD=str(winetest.BUILD.parent))
        subprocess.run([str(winetest.ROOT / "scripts" / "make-update.sh"), str(STAND_IN),
                        str(published)], check=True, env=env)
        probe = "file:///" + cls.prefix.winpath(cls.install.probe).replace("\\", "/")
        cls.sites = session.DemoSites(cls.work, probe_file_url=probe, update_dir=published)
        local = cls.prefix.user_dir() / "AppData" / "Local"
        cls.update_folder = local / "gamenest" / "brsvgw2" / "update"
        cls.stand_in_log = local / "update_stand_in.log"

    def update_log(self):
        path = self.update_folder / "update.log"
        return path.read_text() if path.exists() else ""

    def installer_starts(self):
        if not self.stand_in_log.exists():
            return []
        return [line.split("|") for line in self.stand_in_log.read_text(encoding="utf-8").splitlines()]

    def test_update_applied_when_the_player_leaves_never_in_the_game(self):
        client = self.install.start()
        try:
            self.play_while_the_update_arrives(client)
        finally:
            if client.poll() is None:
                client.kill()
        self.next_starts_apply_before_any_window()

    def play_while_the_update_arrives(self, client):
        start = self.window("Game_start", "the start window", timeout=90)
        login = self.window("Game_login", "the login window shown", timeout=90)
        x, y = demo_sites.center("portal", "login")
        winetest.click(login["x"] + x, login["y"] + y)
        game = self.window("Game_client", "the game window after the login")
        # The update arrives while the player is in the game: it is only
        # kept aside.
        winetest.wait_for(lambda: "ready: 1.1.5.2 as " + NAME in self.update_log(), 120,
                          what="the update downloaded")
        self.assertIn("/client/brsvgw2/update.json", self.sites.paths("portal"))
        self.assertEqual((self.update_folder / NAME).read_bytes(), STAND_IN.read_bytes())
        self.assertEqual(self.installer_starts(), [], "no installer while in the game")
        self.assertIsNone(client.poll(), "the client keeps running")
        self.assertTrue(self.windows("Game_client"), "the game window stays")
        # Back at the start window: still nothing; the player may play on.
        winetest.click(game["x"] + game["w"] - 18, game["y"] + 16)
        start = self.window("Game_start", "the start window back")
        self.assertEqual(self.installer_starts(), [])
        # The player closes the client: it ends and the installer starts,
        # named with the player's identifiers, from the update folder, with
        # the user's own environment.
        self.assertEqual(session.close_client(self.prefix, client, start), 0, "client exit code")
        winetest.wait_for(lambda: self.installer_starts(), 30, what="the installer started")
        program, folder, shell = self.installer_starts()[0]
        self.assertTrue(program.lower().endswith("\\gamenest\\brsvgw2\\update\\" + NAME.lower()),
                        program)
        self.assertTrue(folder.lower().endswith("\\gamenest\\brsvgw2\\update"), folder)
        self.assertNotIn("dummy_cmd", shell.lower(), "the client's own command-shell stand-in")

    def next_starts_apply_before_any_window(self):
        # The stand-in changed nothing, so the update is still pending: the
        # next start hands over again before any window...
        for attempt in (2, 3):
            with self.subTest(attempt=attempt):
                client = self.install.start()
                self.assertEqual(client.wait(60), 0)
                winetest.wait_for(lambda: len(self.installer_starts()) == attempt, 30,
                                  what=f"installer start {attempt}")
                self.assertFalse(self.windows("Game_start", visible=False), "no window")
        # ...but an installer that keeps failing does not keep the player out.
        client = self.install.start()
        try:
            start = self.window("Game_start", "the start window after three failed updates",
                                timeout=90)
            self.assertIn("failed too often", self.update_log())
            self.assertEqual(len(self.installer_starts()), 3)
            self.assertEqual(session.close_client(self.prefix, client, start), 0)
        finally:
            if client.poll() is None:
                client.kill()
        self.assertEqual(len(self.installer_starts()), 3, "not started at the end either")


if __name__ == "__main__":
    unittest.main(verbosity=2)
