#!/usr/bin/env python3
"""The publisher's pages over TLS, with the real client under Wine + Xvfb.

One prefix, which trusts the run's throwaway root (orvel.test_pki):
  - the portal with a valid certificate: the login page runs; a redirect of
    it down to plain HTTP is cancelled; it opens the game window, whose page
    follows a link and a redirect to foreign hosts (both handed to the
    system browser, neither loaded), a redirect down to plain HTTP (cancelled)
    and a page of its own origin (loaded);
  - the portal with an expired certificate, one for another host and one
    from a root nobody trusts: the engine refuses it, and the server, which
    sees the refused handshake, never receives a request, so none of its
    pages runs; the login window shows the client's own page with the
    certificate's error code, whose retries keep refusing until the portal
    has a good certificate, and then load the page;
  - the game site with an expired certificate: the game window shows the
    client's own page with the code the same way.
Every server logs each connection's fate and each request.
"""
import json
import subprocess
import threading
import unittest

from orvel import demo_sites, http_servers, session, winetest

PORTAL, GAME, PAYMENT = demo_sites.PORTAL, demo_sites.GAME, demo_sites.PAYMENT
ACCESS = demo_sites.ACCESS_PATH
# Hosts of nobody the publisher knows.
FOREIGN_LINK, FOREIGN_REDIRECT = "127.0.0.7", "127.0.0.8"
# The client's own failure page, as the screen shows it: its background,
# and the panel under the line with the error's code.
FAILURE_PAGE, PANEL = "11142b", "171a3a"
CODE_LINE = (-100, 4, 200, 26)  # x, y from the browser area's centre, w, h
TITLE_BAR = 32  # of the game window, above its browser area
GAME_ADDRESS = f"https://{GAME}/play/?m=game&uid=1|S1|Bob"

STEPS_JS = """
function report(event, then) {
  var r = new XMLHttpRequest(); r.open("GET", "/report?event=" + event);
  if (then) r.onloadend = then;
  r.send();
}
// A step that is cancelled leaves the page in place for the next one; each
// acts only once its report has arrived.
function walk(steps, page) {
  var i = 0;
  function next() {
    if (i === steps.length) { report("done-" + page); return; }
    var s = steps[i++];
    report("step-" + s[0], function () { s[1](); setTimeout(next, 1500); });
  }
  report("loaded-" + page, function () { setTimeout(next, 300); });
}
function go(href) { return function () { location.href = href; }; }
function link(href) {
  return function () {
    var a = document.createElement("a"); a.href = href; a.textContent = "link";
    document.body.appendChild(a); a.click();
  };
}
"""


def page(body_js):
    return (f"<!DOCTYPE html><html><head><meta charset='utf-8'></head><body>"
            f"<script>{STEPS_JS}{body_js}</script></body></html>").encode()


ACCESS_PAGE = page(f"walk([['downgrade', go('/downgrade/')], ['login', go({json.dumps(GAME_ADDRESS)})]],"
                   " 'access');")
GAME_PAGE = page(f"walk([['link', link('https://{FOREIGN_LINK}/from-link/')],"
                 " ['redirect', go('/to-foreign/')], ['downgrade', go('/downgrade/')],"
                 " ['own', go('/play/next/')]], 'play');")
OWN_PAGE = page("report('loaded-own');")
# What a server that must never be reached would run.
BAD_PAGE = page("report('bad-page-ran');")
REDIRECTS = {
    "/downgrade/": lambda host: f"http://{host}/plain/",
    "/to-foreign/": lambda host: f"https://{FOREIGN_REDIRECT}/from-redirect/",
}


def unlike_pixels(x, y, w, h, colour):
    """How many pixels of a screen rectangle are not `colour` ("rrggbb")."""
    r = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "-depth", "8",
                        "txt:-"], capture_output=True, text=True, check=True)
    return sum(1 for line in r.stdout.splitlines()[1:]
               if f"#{colour}" not in line.lower())


class Servers:
    """Named servers; each logs (name, event): "handshake" (or
    "handshake-failed") and "closed" for each connection, and each request's
    path."""

    def __init__(self):
        self.log = []
        self.lock = threading.Lock()
        self.running = {}

    def add(self, name, host, port, kind=None):
        self.running[name] = http_servers.start(self.handler(name, kind is not None), host, port,
                                                tls=kind)

    def stop(self, name=None):
        for n in [name] if name else list(self.running):
            server = self.running.pop(n, None)
            if server is None:
                continue  # stopped by the test already
            http_servers.stop(server)

    def events(self, name):
        with self.lock:
            return [e for (n, e) in self.log if n == name]

    def requests(self, name):
        return [e for e in self.events(name) if e.startswith("/")]

    def wait(self, predicate, timeout, what):
        try:
            return winetest.wait_for(predicate, timeout, what=what)
        except TimeoutError as e:
            with self.lock:
                tail = "\n".join(f"  {n} {ev}" for (n, ev) in self.log[-25:])
            raise AssertionError(f"{e}; the servers' last events:\n{tail}") from None

    def reported(self, name, event):
        return f"/report?event={event}" in self.events(name)

    def handler(self, name, tls):
        servers = self

        class Handler(http_servers.Handler):
            def note(self, event):
                with servers.lock:
                    servers.log.append((name, event))

            def setup(self):
                if tls:
                    # The engine checks the certificate once the handshake is
                    # done, and then may close without a request.
                    try:
                        self.request.do_handshake()
                    except OSError:
                        self.note("handshake-failed")
                        raise
                    self.note("handshake")
                super().setup()

            def finish(self):
                super().finish()
                self.note("closed")

            def do_GET(self):
                self.note(self.path)
                host = self.headers.get("Host", "").split(":")[0]
                if self.path in REDIRECTS:
                    self.redirect(302, REDIRECTS[self.path](host))
                    return
                body = b""
                if name == "portal" and self.path.startswith(ACCESS):
                    body = ACCESS_PAGE
                elif name == "game" and self.path.startswith("/play/next/"):
                    body = OWN_PAGE
                elif name == "game" and self.path.startswith("/play/"):
                    body = GAME_PAGE
                elif name == "portal-mended":
                    body = OWN_PAGE
                elif self.path != "/report" and not self.path.startswith("/report?"):
                    body = BAD_PAGE
                self.reply(body, headers=[("Cache-Control", "no-store")])

        return Handler


class ClientTls(session.ClientTestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = winetest.Prefix.fresh()
        cls.install = session.ClientInstall(cls.prefix, uid="1", suid="tls")
        cls.sites = cls.servers = Servers()
        cls.servers.add("game", GAME, 443, "site")
        cls.servers.add("payment", PAYMENT, 443, "site")
        # Where the refused redirects would have led.
        cls.servers.add("plain-portal", PORTAL, 80)
        cls.servers.add("plain-game", GAME, 80)
        cls.servers.add("foreign-link", FOREIGN_LINK, 443, "site")
        cls.servers.add("foreign-redirect", FOREIGN_REDIRECT, 443, "site")

    def start_window(self):
        return winetest.wait_for(lambda: self.windows("Game_start"), 60, what="the start window")[0]

    def test_valid_certificate_the_publishers_pages_and_nothing_else(self):
        s = self.servers
        s.add("portal", PORTAL, 443, "site")
        try:
            self.with_client(self.play_over_tls)
        finally:
            s.stop("portal")

    def play_over_tls(self, client):
        s = self.servers
        s.wait(lambda: s.reported("portal", "loaded-access"), 90,
               "the login page, served over TLS, running")
        # The last step leaves for a page of the game's own origin.
        s.wait(lambda: s.reported("game", "loaded-own"), 90,
               "the game origin's own page loaded in the game window")
        self.assertIn("/downgrade/", s.events("portal"), "the login page asked for the downgrade")
        self.assertIn("/to-foreign/", s.events("game"), "the game page asked for the redirect")
        for name in ("plain-portal", "plain-game", "foreign-link", "foreign-redirect"):
            self.assertEqual(s.events(name), [], f"{name} was reached")
        self.assertEqual([p for p in s.requests("game") + s.requests("portal")
                          if "bad-page-ran" in p], [], "a page meant for nobody ran")
        recorder = self.prefix.winpath(self.install.recorder)
        recorded = winetest.wait_for(lambda: len(self.install.recorded()) >= 2 and
                                     self.install.recorded(), 20, what="two system-browser hand-offs")
        self.assertEqual(sorted(recorded),
                         sorted([f'"{recorder}" "https://{FOREIGN_LINK}/from-link/"',
                                 f'"{recorder}" "https://{FOREIGN_REDIRECT}/from-redirect/"']),
                         "the foreign link and redirect went to the system browser, nothing else")
        self.assertEqual(self.windows("Game_login"), [], "the login page left for the game")
        game = self.window("Game_client")
        self.assertEqual(game["text"], "S1-Bob")
        winetest.click_until(game["x"] + game["w"] - 18, game["y"] + 16,
                             lambda: not self.windows("Game_client"), "the game window closed")
        self.assertEqual(session.close_client(self.prefix, client, self.start_window()), 0)

    def test_bad_certificates_are_refused_before_any_page(self):
        for kind in ("expired", "wronghost", "untrusted"):
            with self.subTest(certificate=kind):
                name = f"portal-{kind}"
                self.servers.add(name, PORTAL, 443, kind)
                try:
                    self.with_client(lambda client: self.refused(client, name))
                finally:
                    self.servers.stop(name)

    def refused(self, client, name):
        s = self.servers
        # A connection the engine ends after the handshake, without asking
        # for anything: it has refused the certificate.
        s.wait(lambda: "closed" in s.events(name) or s.requests(name), 90,
               "the engine's connection to the portal, ended")
        self.assertEqual(s.requests(name), [],
                         "a request reached the server with the bad certificate")
        login = self.window("Game_login", "the login window")
        corner = (login["x"] + 8, login["y"] + login["h"] - 10)
        winetest.wait_for(lambda: session.pixel(*corner) == FAILURE_PAGE, 30,
                          what=f"the client's own page for the refused certificate (pixel "
                               f"#{FAILURE_PAGE} at {corner}; now #{session.pixel(*corner)})")
        self.assertShowsCode(login["x"], login["y"], login["w"], login["h"])
        # A retry by itself meets the bad certificate again.
        shaken = s.events(name).count("handshake")
        s.wait(lambda: s.events(name).count("handshake") > shaken, 30,
               "a retry's handshake with the bad certificate")
        self.assertEqual(s.requests(name), [], "a retry sent a request to the bad server")
        # The portal with a good certificate: a later retry loads its page.
        s.stop(name)
        s.add("portal-mended", PORTAL, 443, "site")
        try:
            s.wait(lambda: s.reported("portal-mended", "loaded-own"), 60,
                   "the portal's page once its certificate is good")
        finally:
            s.stop("portal-mended")
        self.assertEqual(session.close_client(self.prefix, client, self.start_window()), 0)

    def assertShowsCode(self, left, top, width, height):
        # A load that merely never answered shows the page without a code.
        x, y, w, h = CODE_LINE
        cx, cy = left + width // 2, top + height // 2
        self.assertGreater(unlike_pixels(cx + x, cy + y, w, h, PANEL), 20,
                           "the page shows the certificate's error code")

    def test_game_site_with_a_bad_certificate_gets_the_clients_page(self):
        s = self.servers
        s.stop("game")
        s.add("game-expired", GAME, 443, "expired")
        s.add("portal", PORTAL, 443, "site")
        try:
            self.with_client(self.game_refused)
        finally:
            s.stop("portal")
            s.stop("game-expired")
            s.add("game", GAME, 443, "site")

    def game_refused(self, client):
        s = self.servers
        game = self.window("Game_client", "the game window", timeout=90)
        s.wait(lambda: "closed" in s.events("game-expired") or s.requests("game-expired"), 60,
               "the engine's connection to the game site, ended")
        self.assertEqual(s.requests("game-expired"), [],
                         "a request reached the game site with the bad certificate")
        area = (game["x"] + 10, game["y"] + TITLE_BAR + 10)
        winetest.wait_for(lambda: session.pixel(*area) == FAILURE_PAGE, 30,
                          what=f"the client's own page in the game window (pixel "
                               f"#{FAILURE_PAGE} at {area}; now #{session.pixel(*area)})")
        self.assertShowsCode(game["x"], game["y"] + TITLE_BAR, game["w"], game["h"] - TITLE_BAR)
        winetest.click_until(game["x"] + game["w"] - 18, game["y"] + 16,
                             lambda: not self.windows("Game_client"), "the game window closed")
        self.assertEqual(session.close_client(self.prefix, client, self.start_window()), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
