#!/usr/bin/env python3
"""The real client under Wine against a portal and a game site that fail in
every way a player meets: refused, reset, closed without an answer, taking
the connection and never answering, HTTP 404, 500 and 503. Each failure
shows the client's own page (its colour on screen, never the server's page
or the engine's text), which tries again by itself with growing intervals,
by its button and by F5, and gives way to the page once the site is back.
A lost game renderer is recovered as the login window's is.
"""
import os
import socket
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from orvel import demo_sites, failing_sites, session, winetest


ACCESS = "/game/s/wdAccess/?name=brsv2&uid=12345&suid=abc"
# The client's failure page and the demo pages, as the screen shows them.
OWN_PAGE = "11142b"
DEMO_PAGE = "1d2a44"
GAME_PAGE = demo_sites.GAME_BACKGROUND.lstrip("#")
# The retry button, from the centre of the browser area.
RETRY_FROM_CENTRE = (2, 76)
TITLE_BAR = 32


def connects(host):
    try:
        socket.create_connection((host, demo_sites.PORT), timeout=2).close()
        return True
    except OSError:
        return False


class FailingSites(session.DemoSites):
    """failing_sites.py as a child process; modes set by files."""

    def __init__(self, folder, portal="ok", game="ok"):
        self.folder = Path(folder)
        self.log = self.folder / "requests.jsonl"
        ready = self.folder / "sites.ready"
        for f in (self.log, ready):
            f.unlink(missing_ok=True)
        self.set_mode("portal", portal)
        self.set_mode("game", game)
        self.proc = subprocess.Popen([sys.executable, "-m", failing_sites.__name__,
                                      "--log", str(self.log),
                                      "--mode-dir", str(self.folder), "--ready-file", str(ready),
                                      "--idle-timeout", "300",
                                      "--back-to", f"https://{demo_sites.PORTAL}{ACCESS}"])
        winetest.wait_for(lambda: ready.exists() or self.proc.poll() is not None, 20,
                          what="failing sites listening")
        if self.proc.poll() is not None:
            raise RuntimeError("failing sites did not start (port 443 on 127.0.0.2-3)")

    def set_mode(self, site, mode):
        tmp = self.folder / f"{site}.mode.tmp"
        tmp.write_text(mode)
        tmp.replace(self.folder / f"{site}.mode")

    def failed(self, site, mode, path=None):
        return [r for r in self.requests(site)
                if r.get("mode") == mode and (path is None or r["path"] == path)]


class LoadFailureSession(session.ClientTestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = winetest.Prefix.fresh()
        cls.work = Path(tempfile.mkdtemp(prefix="client-e2e-", dir=os.environ.get("ORVEL_SCRATCH")))
        cls.install = session.ClientInstall(cls.prefix, uid="12345", suid="abc")
        # The portal takes the connection and never answers.
        cls.sites = FailingSites(cls.work, portal="silent")

    def page_reported(self, event, after, page=None):
        """A report from any site, of one page (page=...) or any."""
        return self.reported(None, event, after, lambda q: page is None or f"page={page}" in q)

    def wait_page_reported(self, event, after, what, page=None, timeout=60):
        return self.wait_reported(None, event, after, what, timeout,
                                  lambda q: page is None or f"page={page}" in q)

    def wait_colour(self, x, y, colour, what, timeout=30):
        return winetest.wait_for(lambda: session.pixel(x, y) == colour, timeout,
                                 what=f"{what} (pixel #{colour} at {x},{y}; "
                                      f"now #{session.pixel(x, y)})")

    def test_session(self):
        self.with_client(self.run_session)

    def run_session(self, client):
        # A portal that never answers: the bound counts from the load's start,
        # so the window shows the failure page instead of waiting for ever.
        login = self.window("Game_login", "the login window with the failure page", timeout=90)
        corner = (login["x"] + 8, login["y"] + login["h"] - 10)
        self.wait_colour(*corner, OWN_PAGE, "the client's own page for the silent portal")
        self.assertTrue(self.sites.failed("portal", "silent", ACCESS))
        shots = Path(os.environ.get("ORVEL_SHOTS") or self.work)
        shots.mkdir(parents=True, exist_ok=True)
        print(f"screenshot of the failure page: {winetest.screenshot(shots / 'client-load-failure.png')}")

        # The portal answers 503: the page retries by itself, each interval
        # longer than the one before.
        self.sites.set_mode("portal", "503")
        winetest.wait_for(lambda: len(self.sites.failed("portal", "503", ACCESS)) >= 3, 90,
                          what="three retries of the access address")
        times = [r["t"] for r in self.sites.failed("portal", "503", ACCESS)][:3]
        gaps = [b - a for a, b in zip(times, times[1:])]
        self.assertGreater(gaps[0], 1.5, f"retry gaps {gaps}")
        for shorter, longer in zip(gaps, gaps[1:]):
            self.assertGreater(longer, shorter * 1.5, f"retry gaps {gaps}")
        # The server's own page shows only until its load ends.
        self.wait_colour(*corner, OWN_PAGE, "the client's page after the 503 page")

        # The portal is back: the login page appears with no click.
        mark = len(self.sites.requests())
        self.sites.set_mode("portal", "ok")
        self.wait_page_reported("loaded", mark, "the access page once the portal is back",
                           page="access", timeout=90)
        self.wait_colour(*corner, DEMO_PAGE, "the login page on screen")

        # Each failure of a page's own navigation, to the game site's news
        # and back to the portal, shows the client's page, which gives way to
        # the page that failed once its site is back.
        # A page that calls the retry function while nothing failed: nothing
        # loads. A load it started would reach the site before the page's
        # report, which waits for the answer.
        self.fail_and_recover(login, corner, "game", "refused", self.wait_loaded)
        mark = len(self.sites.requests())
        fx, fy, fw, fh = failing_sites.FOREIGN_RETRY
        winetest.click_until(login["x"] + fx + fw // 2, login["y"] + fy + fh // 2,
                             lambda: self.page_reported("retry_call", mark),
                             "the page's call answered")
        self.assertEqual([r["path"] for r in self.sites.requests()[mark:]
                          if not r["path"].startswith("/report")], [], "nothing loaded")
        steps = [("portal", "reset"), ("game", "empty"),
                 ("portal", "404"), ("game", "500")]
        for site, mode in steps:
            with self.subTest(site=site, mode=mode):
                self.fail_and_recover(login, corner, site, mode, self.wait_loaded)
        # The button and F5 try again at once, long before the next interval.
        self.fail_and_recover(login, corner, "portal", "500", self.retry_by_hand)

        # The game window: a game site that never answers gets the failure
        # page once the bound has passed; then its renderer is lost.
        self.sites.set_mode("game", "silent")
        x, y = demo_sites.center("portal", "login")
        winetest.click_until(login["x"] + x, login["y"] + y, lambda: self.windows("Game_client"),
                             "the game window opened")
        game = self.window("Game_client", "the game window")
        area = (game["x"] + 10, game["y"] + TITLE_BAR + 10)
        self.wait_colour(*area, OWN_PAGE, "the client's page in the game window", timeout=60)
        self.assertTrue(self.sites.failed("game", "silent"))
        mark = len(self.sites.requests())
        self.sites.set_mode("game", "ok")
        self.click_retry(game["x"], game["y"] + TITLE_BAR, game["w"], game["h"] - TITLE_BAR,
                         lambda: self.page_reported("loaded", mark, "play"))
        self.wait_colour(*area, GAME_PAGE, "the game page")

        plays = len([p for p in self.sites.paths("game") if p.startswith("/play/")])
        mark = len(self.sites.requests())
        # Ended from Windows with a failure code, as a crash would end it.
        winetest.wininfo("endchildren", session.EXE, "1", prefix=self.prefix, check=True)
        self.wait_page_reported("loaded", mark, "the game page after its renderer ended",
                                page="play")
        self.assertGreater(len([p for p in self.sites.paths("game") if p.startswith("/play/")]),
                           plays)

        winetest.click_until(game["x"] + game["w"] - 18, game["y"] + 16,
                             lambda: not self.windows("Game_client"), "the game window closed")
        start = self.window("Game_start", "the start window back")
        self.assertEqual(session.close_client(self.prefix, client, start), 0, "client exit code")

    def click_retry(self, left, top, width, height, effect):
        x = left + width // 2 + RETRY_FROM_CENTRE[0]
        y = top + height // 2 + RETRY_FROM_CENTRE[1]
        winetest.click_until(x, y, effect, "a retry by the page's button", timeout=30)

    def fail_and_recover(self, login, corner, site, mode, recover):
        to_game = site == "game"
        self.sites.set_mode(site, mode)
        if mode == "refused":
            # The site's listener closed before the page goes there.
            winetest.wait_for(lambda: not connects(demo_sites.GAME if to_game else demo_sites.PORTAL),
                              10, what=f"{site} refusing connections")
        x, y = demo_sites.center("portal", "wd") if to_game else demo_sites.center("news", "back")
        mark = len(self.sites.requests())
        # A click on a page just loaded may be lost: repeated until it acts.
        winetest.click_until(login["x"] + x, login["y"] + y,
                             lambda: session.pixel(*corner) == OWN_PAGE,
                             f"the client's page for {site} {mode}")
        if mode != "refused":
            self.assertTrue(self.sites.failed(site, mode), f"{site} saw the request")
        recover(login, site, mode, "News" if to_game else "access", mark)
        self.wait_colour(*corner, DEMO_PAGE, "the page back")

    def wait_loaded(self, login, site, mode, page, mark):
        self.sites.set_mode(site, "ok")
        self.wait_page_reported("loaded", mark, f"the {page} page by itself", page=page)

    def retry_by_hand(self, login, site, mode, page, mark):
        # The failure and two retries by themselves (after 2 and 4 s): the
        # next one would come 8 s after the last.
        attempts = lambda: self.sites.failed(site, mode)[-3:]  # noqa: E731
        winetest.wait_for(lambda: len(self.sites.failed(site, mode)) >= 3, 30,
                          what="two retries by themselves")
        last = attempts()[-1]["t"]
        count = len(self.sites.failed(site, mode))
        self.click_retry(login["x"], login["y"], login["w"], login["h"],
                         lambda: len(self.sites.failed(site, mode)) > count)
        clicked = self.sites.failed(site, mode)[count]["t"]
        self.assertLess(clicked, last + 7.5, "the button's retry came before the next interval")
        # F5 on the page (which the click focused); the next interval is 16 s.
        count = len(self.sites.failed(site, mode))
        winetest.xdotool("key", "F5")
        winetest.wait_for(lambda: len(self.sites.failed(site, mode)) > count, 15,
                          what="a retry by F5")
        self.assertLess(self.sites.failed(site, mode)[count]["t"], clicked + 15,
                        "the retry by F5 came before the next interval")
        # The site back: the button loads the page at once.
        self.sites.set_mode(site, "ok")
        self.click_retry(login["x"], login["y"], login["w"], login["h"],
                         lambda: self.page_reported("loaded", mark, page))

if __name__ == "__main__":
    unittest.main(verbosity=2)
