#!/usr/bin/env python3
"""The login page hands popups of every length to the system browser: the
client neither crashes nor hangs, whatever the shell does with the address.
Under Wine + Xvfb, with the test prefix's recorder as the system browser."""
import threading
import unittest
from pathlib import Path
from urllib.parse import urlsplit

from orvel import demo_sites, http_servers, session, winetest

# Wine 8's shell crashed inside ShellExecuteW from about 1,000 characters
# on; 2,048 is the longest the client hands on; 100,000 is refused before.
LENGTHS = [100, 1000, 2048, 100000]
HELPER_SWITCH = b"--orvel-system-browser"

PAGE = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>login</title></head>
<body>hand-off<script>
function report(q, then) {
  var r = new XMLHttpRequest(); r.open("GET", "/report?" + q);
  if (then) r.onloadend = then;
  r.send();
}
// On the payment site: the copy loaded in place is cancelled by the policy,
// so this page stays.
function address(n) {
  var base = "https://127.0.0.4/handoff?n=" + n + "&x=";
  return base + new Array(n - base.length + 1).join("a");
}
var lengths = %s, i = 0;
function next() {
  if (i === lengths.length) { report("event=done"); return; }
  var n = lengths[i++];
  report("event=step&n=" + n, function () { window.open(address(n)); setTimeout(next, 1500); });
}
window.onload = function () { setTimeout(next, 300); };
</script></body></html>""" % LENGTHS


class Portal:
    def __init__(self):
        self.log = []
        lock = threading.Lock()
        log = self.log

        class Handler(http_servers.Handler):
            def do_GET(self):
                with lock:
                    log.append(self.path)
                self.reply(PAGE.encode() if urlsplit(self.path).path == demo_sites.ACCESS_PATH
                           else b"")

        self.server = http_servers.start(Handler, demo_sites.PORTAL, demo_sites.PORT, tls="site")

    def stop(self):
        http_servers.stop(self.server)


def helpers(prefix):
    """The client's hand-off helpers still running."""
    found = []
    for pid in session.client_processes(prefix):
        try:
            if HELPER_SWITCH in Path(f"/proc/{pid}/cmdline").read_bytes():
                found.append(pid)
        except OSError:
            pass
    return found


class HandOff(session.ClientTestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = winetest.Prefix.fresh()
        cls.install = session.ClientInstall(cls.prefix, uid="1", suid="h")
        cls.sites = Portal()

    def test_long_popup_addresses_never_take_the_client_down(self):
        self.with_client(self.run_popups)

    def run_popups(self, client):
        winetest.wait_for(lambda: "/report?event=done" in self.sites.log, 120,
                          what="the page's last popup (the client gone?)")
        self.assertIsNone(client.poll(), "the client survived the hand-offs")
        expected = {n: "https://127.0.0.4/handoff?n=%d&x=" % n for n in LENGTHS}
        # The short one reaches the browser; under Wine the shell's crash on
        # the longer ones ends only the helper. What arrives arrives whole.
        recorded = winetest.wait_for(lambda: self.install.recorded(), 30,
                                     what="the short address at the system browser")
        for line in recorded:
            n = next((n for n, start in expected.items() if start in line), None)
            self.assertIsNotNone(n, f"an address the page never opened: {line[:200]}")
            self.assertNotEqual(n, 100000, "the over-long address was handed on")
            self.assertIn(expected[n] + "a" * (n - len(expected[n])) + '"', line,
                          "the address arrived whole")
        self.assertTrue(any(expected[100] in line for line in recorded))
        print("lengths at the system browser:",
              sorted(n for n in LENGTHS for line in recorded if expected[n] in line))
        # Each helper ends, by itself or at its bound.
        winetest.wait_for(lambda: not helpers(self.prefix), 40, what="no hand-off helper left")
        start = self.window("Game_start")
        self.assertEqual(session.close_client(self.prefix, client, start), 0, "client exit code")

    @classmethod
    def tearDownClass(cls):
        cls.sites.stop()
        cls.prefix.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
