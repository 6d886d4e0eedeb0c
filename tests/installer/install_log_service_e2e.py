"""The installer against a log service that trickles or floods its answers:
the install completes in bounded time, with the settings, the uninstall list
and the running client in place. Runs like install_e2e.py, whose helpers it
uses.
"""
import time
import unittest

from install_e2e import (LOG_HOST, STAND_IN_FILES, Running, Scenario,
                         files_under, settings_text, unist_items, winetest)

# Each report ends at its 30 s deadline when trickled and after 64 KiB when
# flooded; the rest of the install takes seconds.
TWO_DEADLINES_AND_THE_INSTALL = 60 + 120


class HostileLogService(unittest.TestCase):

    def test_first_install_against_a_trickling_and_flooding_service(self):
        """Reports 1 and 3 trickle a byte every 2 s (the receive time-out
        never expires); report 2 floods 4 GB."""
        s = Scenario(self, "win10")
        with Running(s.downloads, host=LOG_HOST, port=80, reply="trickle,flood") as service:
            started = time.monotonic()
            self.assertEqual(s.run_installer("zc12345_brsv2.exe", timeout=300), 0)
            elapsed = time.monotonic() - started
            winetest.wait_for(s.client_starts, what="the client's start")
            s.check_reports(service, ["1", "2", "3"], "12345")
            self.assertEqual([r["reply"] for r in service.records()],
                             ["trickle", "flood", "trickle"])
        self.assertLess(elapsed, TWO_DEADLINES_AND_THE_INSTALL)
        self.assertEqual(files_under(s.install), sorted(STAND_IN_FILES + ["stand_in_client.log"]))
        self.assertEqual((s.install / "config.ini").read_bytes(),
                         settings_text("zc12345", "brsv2").encode("cp1252"))
        self.assertEqual(unist_items(s.install / "unist" / "unist.xml"),
                         s.expected_items("zc12345", pinned=False))
        self.assertEqual(s.client_starts(), ["start " + s.install_win.rstrip("\\")])
        s.stop_client()


if __name__ == "__main__":
    unittest.main(verbosity=2)
