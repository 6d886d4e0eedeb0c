"""The machine-identity sources on real platform calls, with the adapters
every API sees fixed by a network namespace: veth pairs with chosen names
and MAC addresses, and a wineserver started inside the namespace.

Under Wine 8 the adapter description is the Linux interface name, so an
interface named "VMware0" stands for a VMware adapter. What Wine gives:
  - SNMP (inetmib1): nothing, its walk skips ifPhysAddress;
  - NetBIOS: one adapter number for the first adapter with an IPv4 address,
    none without one, and never more than one, so the "several adapter
    numbers empty the text" rule cannot happen here (Windows lists one per
    bound adapter); that rule is covered by mac_rules_test.cpp;
  - GetAdaptersInfo: the interfaces in index order, loopback left out;
  - GetAdaptersAddresses: does not fit the fixed 368-byte buffer, nothing.

Needs root (network namespaces); skipped otherwise.
"""
import os
import shutil
import subprocess
import unittest

from orvel import winetest

PROBE = os.environ.get("ORVEL_TELEMETRY_PROBE", "")
ZERO = "00-00-00-00-00-00"


def usable():
    if not (PROBE and os.environ.get("ORVEL_TEMPLATE_PREFIX")):
        return "run through scripts/harness.sh"
    if os.geteuid() != 0:
        return "network namespaces need root"
    if not shutil.which("ip"):
        return "no ip command (package iproute2)"
    return None


@unittest.skipIf(usable(), usable())
class MacInNamespaceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = winetest.Prefix.fresh()
        cls.namespace = f"orvel-tel-{os.getpid()}"

    @classmethod
    def tearDownClass(cls):
        cls.prefix.close()

    def setUp(self):
        self.ip("netns", "add", self.namespace)
        self.addCleanup(self.ip, "netns", "del", self.namespace)
        self.ip("-n", self.namespace, "link", "set", "lo", "up")

    def ip(self, *args):
        subprocess.run(["ip", *args], check=True, capture_output=True, timeout=30)

    def add_pair(self, listed_first, listed_second):
        """A veth pair; each end (name, mac, IPv4 or None). The peer end gets the lower index."""
        (first, first_mac, first_ip), (second, second_mac, second_ip) = listed_first, listed_second
        ns = ["-n", self.namespace]
        self.ip(*ns, "link", "add", second, "address", second_mac, "type", "veth",
                "peer", "name", first, "address", first_mac)
        for name, address in ((first, first_ip), (second, second_ip)):
            if address:
                self.ip(*ns, "addr", "add", address + "/24", "dev", name)
            self.ip(*ns, "link", "set", name, "up")

    def sources(self):
        """What the probe saw, with a wineserver of this namespace only."""
        env = self.prefix.env()
        try:
            out = subprocess.run(["ip", "netns", "exec", self.namespace, "wine", PROBE, "mac"],
                                 env=env, check=True, capture_output=True, timeout=120).stdout
        finally:
            self.prefix.kill()
            self.prefix.wait_idle()
        seen = {"adapter": []}
        for line in out.decode("ascii").splitlines():
            name, _, value = line.partition(" ")
            text = bytes.fromhex(value).decode("utf-8")
            if name == "adapter":
                seen["adapter"].append(text.split("|")[:2])
            else:
                seen[name] = text
        return seen

    def test_no_adapter_leaves_the_zero_address(self):
        seen = self.sources()
        self.assertEqual(seen["adapter"], [])
        for source in ("query", "snmp", "netbios", "adapter_list", "adapter_addresses"):
            self.assertEqual(seen[source], ZERO, source)

    def test_adapter_list_skips_a_vmware_adapter_listed_first(self):
        self.add_pair(("VMware0", "00:50:56:c0:00:01", None), ("lan0", "02:00:00:00:00:02", None))
        seen = self.sources()
        self.assertEqual(seen["adapter"], [["00-50-56-C0-00-01", "VMware0"],
                                           ["02-00-00-00-00-02", "lan0"]])
        self.assertEqual(seen["netbios"], ZERO, "no IPv4 adapter: no adapter number")
        self.assertEqual(seen["adapter_list"], "02-00-00-00-00-02")
        self.assertEqual(seen["query"], "02-00-00-00-00-02")

    def test_lower_case_vmware_is_not_skipped(self):
        self.add_pair(("vmware0", "00:50:56:c0:00:08", None), ("lan0", "02:00:00:00:00:02", None))
        seen = self.sources()
        self.assertEqual(seen["adapter_list"], "00-50-56-C0-00-08")
        self.assertEqual(seen["query"], "00-50-56-C0-00-08")

    def test_netbios_answers_before_the_adapter_list(self):
        # NetBIOS knows no VMware rule: its adapter wins over the list's choice.
        self.add_pair(("VMware0", "00:50:56:c0:00:01", "10.9.0.1"),
                      ("lan0", "02:00:00:00:00:02", None))
        seen = self.sources()
        self.assertEqual(seen["netbios"], "00-50-56-C0-00-01")
        self.assertEqual(seen["adapter_list"], "02-00-00-00-00-02")
        self.assertEqual(seen["query"], "00-50-56-C0-00-01")

    def test_query_is_upper_case_for_a_lower_case_mac(self):
        self.add_pair(("lan0", "0a:bc:de:f0:12:34", "10.9.0.1"),
                      ("lan1", "0a:bc:de:f0:12:35", None))
        seen = self.sources()
        self.assertEqual(seen["query"], "0A-BC-DE-F0-12-34")
        self.assertEqual(seen["adapter_addresses"], ZERO)


if __name__ == "__main__":
    unittest.main()
