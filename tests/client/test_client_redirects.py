#!/usr/bin/env python3
"""The login window's navigation policy against server redirects, with the
real client under Wine + Xvfb: the portal answers navigations of its login
page with 301, 302 and 307 (also to form posts) to addresses the policy
cancels or hands to the game window.

Sites of its own on the portal, game and payment addresses (port 443, TLS
with the run's certificate): the
login page walks through its steps by itself, one navigation a second; a
cancelled one leaves it in place, so its last report shows it was never
replaced, and the server's log shows which targets were asked for.
"""
import json
import threading
import time
import unittest
from urllib.parse import parse_qs, unquote, urlsplit

from orvel import demo_sites, http_servers, session, winetest

PORTAL, GAME, PAYMENT = demo_sites.PORTAL, demo_sites.GAME, demo_sites.PAYMENT
ACCESS = demo_sites.ACCESS_PATH

# Redirects the policy cancels: (step, method, status, target). Every target
# is a page the login window must never load.
CANCELLED = [
    ("pay301", "GET", 301, f"https://{PAYMENT}/pay/?via=301"),
    ("kefu302", "GET", 302, f"https://{PORTAL}/kefu/?via=302"),
    ("game307", "GET", 307, f"https://{GAME}/other/?via=307"),
    ("newserver302", "GET", 302, f"https://{PORTAL}/mg/s/new_server/?via=302"),
    # A hop the policy allows, then one it cancels.
    ("chain", "GET", 302, f"https://{PORTAL}/hop/chain2"),
    ("pay302post", "POST", 302, f"https://{PAYMENT}/pay/?via=post302"),
    ("pay307post", "POST", 307, f"https://{PAYMENT}/pay/?via=post307"),
]
SECOND_HOPS = {"chain2": (302, f"https://{PAYMENT}/pay/?via=chain")}
# Redirects to the game address, one login each: the game window opens with
# the address the redirect went to.
GAME_ROUNDS = [("GET", 302), ("POST", 302), ("GET", 301), ("POST", 307)]


# Popups that must not load in place, from the top page and from a frame of
# another origin: script in the top page's origin, local and remote files,
# the engine's own pages, other schemes. "script_ran" reports a script that
# ran anyway.
POPUP_TARGETS = [
    "javascript:report('script_ran','from=' + (window === top ? 'top' : 'frame'))",
    "file:///C:/windows/",
    "file://127.0.0.9/share/setup.exe",
    "mailto:player@example.com",
    "ms-settings:",
    "chrome://crash",
    "chrome://kill",
]
POPUPS = [(opener, t) for t in POPUP_TARGETS for opener in ("top", "frame")]
# The login window also hands http popups to the system browser.
LOGIN_POPUPS = POPUPS + [
    # Beyond Windows' URL limit: not handed to the system browser (under Wine
    # 8 its shell crashed the client from about 1000 characters on; that
    # stays so up to the limit, where Windows takes such addresses), and its
    # load in place is the payment site's, which the policy cancels.
    ("top", f"https://{PAYMENT}/pay/?long=" + "a" * 3000),
]


def steps_page(steps, frame_url, page):
    """A page that takes its steps one a second, reporting each, and reports
    "done" if it is still there after the last."""
    return f"""<!DOCTYPE html><html><head><meta charset="utf-8"><title>{page}</title></head>
<body><form id="f" method="post"><input name="account" value="Bob"></form>
<iframe id="frame" src="{frame_url}" width="200" height="50"></iframe><script>
// A navigation started in the page stops its requests still under way:
// each step acts only once its report has arrived.
function report(event, q, then) {{
  var r = new XMLHttpRequest(); r.open("GET", "/report?event=" + event + "&" + (q || ""));
  if (then) r.onloadend = then;
  r.send();
}}
var steps = {json.dumps(steps)};
var i = 0;
function next() {{
  if (i === steps.length) {{ report("done", "page={page}"); return; }}
  var s = steps[i++];
  if (s.popup) {{
    report("step", "name=" + encodeURIComponent(s.from + " " + s.popup), function() {{
      if (s.from === "top") window.open(s.popup);
      else document.getElementById("frame").contentWindow.postMessage(s.popup, "*");
    }});
  }} else {{
    report("step", "name=" + s.step, function() {{
      if (s.method === "POST") {{
        var f = document.getElementById("f");
        f.action = "/hop/" + s.step; f.submit();
      }} else {{
        location.href = "/hop/" + s.step;
      }}
    }});
  }}
  setTimeout(next, 1000);
}}
report("loaded", "page={page}");
window.onload = function () {{ setTimeout(next, 300); }};
</script></body></html>"""


FRAME_PAGE = b"""<!DOCTYPE html><html><body>frame<script>
window.addEventListener("message", function (e) { window.open(e.data); });
</script></body></html>"""


def game_address(n):
    return f"https://{GAME}/play/?m=game&round={n}|S{n}|Bob"


class Sites:
    """Portal, game and payment sites; every request is logged."""

    def __init__(self):
        self.log = []
        self.lock = threading.Lock()
        self.round = 0  # which login the next access page performs
        self.servers = []
        for site, host in (("portal", PORTAL), ("game", GAME), ("payment", PAYMENT)):
            self.servers.append(http_servers.start(self.handler(site), host, 443, tls="site"))

    def stop(self):
        for s in self.servers:
            http_servers.stop(s)

    def paths(self, site=None, method=None):
        with self.lock:
            return [p for (s, m, p) in self.log
                    if (site is None or s == site) and (method is None or m == method)]

    def reported(self, event):
        return [p for p in self.paths("portal") + self.paths("game")
                if p.startswith(f"/report?event={event}")]

    def access_page(self):
        if self.round == 0:
            steps = [{"popup": t, "from": w} for (w, t) in LOGIN_POPUPS]
            steps += [{"step": s, "method": m} for (s, m, _, _) in CANCELLED]
            # Last, a redirect the policy allows: the page is replaced by it.
            steps.append({"step": "wd302", "method": "GET"})
        elif self.round <= len(GAME_ROUNDS):
            method, _ = GAME_ROUNDS[self.round - 1]
            steps = [{"step": f"game{self.round}", "method": method}]
        else:
            steps = []
        return steps_page(steps, f"https://{GAME}/wd/frame", f"login{self.round}")

    def game_page(self, round_):
        # The first game page tries the popups too, in the game window.
        steps = [{"popup": t, "from": w} for (w, t) in POPUPS] if round_ == "1" else []
        return steps_page(steps, f"https://{PORTAL}/frame", f"play{round_}")

    def redirect_for(self, step):
        for (name, _, status, target) in CANCELLED:
            if step == name:
                return status, target
        if step in SECOND_HOPS:
            return SECOND_HOPS[step]
        if step == "wd302":
            return 302, f"https://{GAME}/wd/?via=302"
        if step.startswith("game"):
            n = int(step[4:])
            return GAME_ROUNDS[n - 1][1], game_address(n)
        return None

    def handler(self, site):
        sites = self

        class Handler(http_servers.Handler):
            def do_GET(self):
                self.serve("GET")

            def do_POST(self):
                length = int(self.headers.get("Content-Length") or 0)
                self.rfile.read(length)
                self.serve("POST")

            def serve(self, method):
                with sites.lock:
                    sites.log.append((site, method, self.path))
                path = urlsplit(self.path).path
                if site == "portal" and path.startswith("/hop/"):
                    found = sites.redirect_for(path[5:])
                    if found:
                        self.redirect(*found)
                        return
                if site == "portal" and path == ACCESS:
                    body = sites.access_page().encode()
                elif path.endswith("/frame"):
                    body = FRAME_PAGE
                elif site == "game" and path == "/play/":
                    query = parse_qs(urlsplit(self.path).query)
                    body = sites.game_page(query.get("round", [""])[0].split("|")[0]).encode()
                elif site == "game" and path == "/wd/":
                    # Loaded inside: from here back to the access page, for
                    # the first login.
                    sites.round = max(sites.round, 1)
                    back = f"https://{PORTAL}{ACCESS}?name=brsv2&uid=1&suid=r"
                    body = (f"<!DOCTYPE html><html><body>news<script>setTimeout(function () "
                            f"{{ location.href = {json.dumps(back)}; }}, 1500);</script>"
                            f"</body></html>").encode()
                elif path == "/report":
                    body = b""
                else:
                    body = (f"<!DOCTYPE html><html><body>{site} {path}<script>var r = new "
                            f"XMLHttpRequest(); r.open('GET', '/report?event=page&path={path}');"
                            f" r.send();</script></body></html>").encode()
                self.reply(body, headers=[("Cache-Control", "no-store")])

        return Handler


class LoginRedirects(session.ClientTestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = winetest.Prefix.fresh()
        cls.install = session.ClientInstall(cls.prefix, uid="1", suid="r")
        cls.sites = Sites()

    def test_redirects_follow_the_policy(self):
        self.with_client(self.run_rounds)

    def run_rounds(self, client):
        sites = self.sites
        # The walk through the cancelled redirects, then the allowed one.
        targets = [urlsplit(t) for (_, _, _, t) in CANCELLED] + [urlsplit(SECOND_HOPS["chain2"][1])]
        forbidden = {t.path + "?" + t.query for t in targets}
        winetest.wait_for(lambda: "/wd/?via=302" in sites.paths("game")
                          or forbidden & set(sites.paths()), 120, what="the login page's steps")
        self.assertEqual(forbidden & set(sites.paths()), set(), "cancelled targets were loaded")
        hops = [p for p in sites.paths("portal") if p.startswith("/hop/")]
        self.assertIn("/hop/chain2", hops, "the allowed first hop of the chain was followed")
        # Each step is taken by the same page: a dropped popup or a cancelled
        # redirect left it in place.
        names = [unquote(p.split("name=", 1)[1]) for p in sites.reported("step")]
        popups = [f"{w} {t}" for (w, t) in LOGIN_POPUPS]
        expected = popups + [c[0] for c in CANCELLED] + ["wd302"]
        self.assertEqual(names[:len(expected)], expected,
                         "the login page's steps (where they stop, the step before replaced it)")
        self.assertEqual(sites.reported("script_ran"), [], "a popup's script ran in the page")
        self.assertEqual(self.install.recorded(), [], "nothing reached the system browser")
        self.assertIn("/wd/?via=302", sites.paths("game"), "the allowed redirect loads inside")

        # Each login: a redirect to the game address opens the game window
        # with that address; the login window never loads the game page.
        for n in range(1, len(GAME_ROUNDS) + 1):
            with self.subTest(round=n, kind=GAME_ROUNDS[n - 1]):
                play = f"/play/?m=game&round={n}|S{n}|Bob"
                game = winetest.wait_for(lambda: self.windows("Game_client"), 60,
                                         what=f"the game window of round {n}")[0]
                title = winetest.wait_for(
                    lambda: [w["text"] for w in self.windows("Game_client") if w["text"]], 20,
                    what="the game window's title")[0]
                self.assertEqual(title, f"S{n}-Bob", "title from the redirect's address")
                winetest.wait_for(lambda: play in sites.paths("game"), 30,
                                  what="the game page loaded by the game window")
                if n == 1:
                    # Its popups were dropped: the game page is still there.
                    winetest.wait_for(lambda: sites.reported("done&page=play1"), 30,
                                      what="the game page's last popup step")
                    self.assertEqual(sites.reported("script_ran"), [],
                                     "a popup's script ran in the game page")
                time.sleep(1)
                self.assertEqual(sites.paths("game").count(play), 1,
                                 "the game page was loaded once, by the game window only")
                # Back to the start window, which reloads the login page: the
                # next login.
                sites.round = n + 1
                # Waited for by its handle: the next login opens the next one.
                winetest.click_until(game["x"] + game["w"] - 18, game["y"] + 16,
                                     lambda: game["hwnd"] not in
                                     [w["hwnd"] for w in self.windows("Game_client")],
                                     "the game window closed")
        start = winetest.wait_for(lambda: self.windows("Game_start"), 30, what="start window")[0]
        self.assertEqual(session.close_client(self.prefix, client, start), 0, "client exit code")


if __name__ == "__main__":
    unittest.main(verbosity=2)
