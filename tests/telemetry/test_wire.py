"""The requester and the install report on the wire, under Wine, against the
log-service fixture: result codes, reply text, the exact request line and
headers, and the signed record as the service decodes it.

Runs inside scripts/harness.sh; ORVEL_TELEMETRY_PROBE names telemetry_probe.exe.
"""
import hashlib
import os
import shutil
import socket
import subprocess
import tempfile
import time
import unittest
import urllib.parse

from orvel import log_service, winetest

PROBE = os.environ.get("ORVEL_TELEMETRY_PROBE", "")
USER_AGENT = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727)"
SIGNING_KEY = log_service.DEV_KEY  # the development key of test builds


def probe(*args, env=None, timeout=120):
    """Runs the probe; returns its "name value" lines, hex values decoded."""
    run_env = dict(os.environ)
    run_env.update(env or {})
    for attempt in (1, 2):
        run = subprocess.run(["wine", PROBE, *map(str, args)], env=run_env, timeout=timeout,
                             capture_output=True)
        # A signal ends the Unix side of Wine, never the program: a fault in
        # the probe ends it with an exit code. Wine's loader was seen to die
        # so once; one more start tells that from a real failure.
        if run.returncode >= 0 or attempt == 2:
            break
    if run.returncode != 0:
        raise subprocess.CalledProcessError(run.returncode, run.args, run.stdout, run.stderr)
    out = run.stdout.decode("ascii")
    values = {}
    for line in out.splitlines():
        name, _, value = line.strip().partition(" ")
        if name in ("result", "error", "threads", "peak_working_set_kib"):
            values[name] = int(value)
        else:
            values[name] = bytes.fromhex(value).decode("utf-8")
    return values


def low32_signed(seconds):
    low = int(seconds) & 0xFFFFFFFF
    return low - (1 << 32) if low >= 1 << 31 else low


def chinese_locale(folder):
    """LOCPATH holding zh_CN.UTF-8 (code page 936 under Wine), or None."""
    try:
        subprocess.run(["localedef", "-i", "zh_CN", "-f", "UTF-8",
                        os.path.join(folder, "zh_CN.UTF-8")],
                       check=True, capture_output=True, timeout=60)
    except (OSError, subprocess.SubprocessError):
        return None
    return folder


@unittest.skipUnless(PROBE and os.environ.get("WINEPREFIX"), "run through scripts/harness.sh")
class WireTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="orvel-wire-")
        cls.service = log_service.Running(cls.scratch.name, slow_seconds=1, trickle_seconds=0.3)
        cls.service.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.service.__exit__()
        cls.scratch.cleanup()

    def get(self, path, timeout_ms=None, deadline_ms=None):
        args = ["get", self.service.address(path)]
        if timeout_ms:
            args.append(timeout_ms)
        if deadline_ms:
            args.append(deadline_ms)
        before = len(self.service.records())
        values = probe(*args)
        seen = self.service.records()[before:]
        return values, seen

    def report(self, user_id, step="1", service=None, env=None):
        service = service or self.service
        before = len(service.records())
        values = probe("report", f"127.0.0.1:{service.port}", user_id, "brsv2", step, env=env)
        seen = service.records()[before:]
        self.assertEqual(len(seen), 1, "one request per report")
        return values, seen[0]

    def test_request_line_and_headers_are_exactly_what_the_client_sends(self):
        values, seen = self.get("/wire/path?log=a|b|c")
        self.assertEqual(values["result"], 0)
        self.assertEqual(seen[0]["request_line"], "GET /wire/path?log=a|b|c HTTP/1.1")
        # Measured under Wine 8: WinInet puts the added headers first, then
        # Host and User-Agent, and asks to keep the connection.
        self.assertEqual(seen[0]["headers"], [
            ["Accept", "*,*/*"],
            ["Accept-Language", "zh-cn"],
            ["Content-Type", "application/x-www-form-urlencoded"],
            ["Host", f"127.0.0.1:{self.service.port}"],
            ["User-Agent", USER_AGENT],
            ["Connection", "Keep-Alive"],
        ])

    def test_result_code_and_reply_for_each_kind_of_answer(self):
        cases = [
            # mode, time-out (ms), result, reply
            ("ok", None, 0, "ok"),
            ("404", None, 0, log_service.NOT_FOUND_BODY.decode()),
            # Only the bytes before the zero byte of the piece are kept.
            ("zero-byte", None, 0, "x" * 1024 + "tail\u4e2d"),
            # Each invalid byte becomes U+FFFD (Wine as Windows Vista and later).
            ("bad-utf8", None, 0, "ok\ufffd\ufffd\ufffd(end"),
            ("slow", 10000, 0, "ok"),
        ]
        for mode, timeout_ms, result, reply in cases:
            with self.subTest(mode=mode):
                values, seen = self.get(f"/reply/{mode}/page", timeout_ms)
                self.assertEqual((values["result"], values["error"]), (result, 0))
                self.assertEqual(values["reply"], reply)
                self.assertEqual(len(seen), 1)

    def test_silent_server_ends_with_the_time_out_and_an_empty_reply(self):
        started = time.monotonic()
        values, seen = self.get("/reply/silent/page", timeout_ms=1500)
        self.assertLess(time.monotonic() - started, 60, "the receive time-out did not apply")
        self.assertEqual(len(seen), 1)
        self.assertEqual(values["reply"], "")
        # Wine reports the receive time-out as 12030 (connection aborted), so
        # the code is 1 here; Windows reports 12002 and the code is 2. The
        # mapping itself is the table of http_rules_test.cpp.
        self.assertIn((values["result"], values["error"]), [(1, 12030), (2, 12002)])

    def test_every_server_behaviour_ends_by_the_deadline(self):
        # Time-outs of a minute for each operation: only the deadline (2 s)
        # can end a server that says nothing or trickles within the bound,
        # which is generous for a loaded machine.
        garbage = log_service.GARBAGE.decode("latin-1")
        cases = [
            # mode, (result, error) allowed, reply
            ("silent", [(1, 12017)], ""),  # cancelled at the deadline
            ("trickle", [(1, 12017)], ""),  # each byte restarts the receive time-out
            ("trickle-head", [(1, 12017)], ""),  # the status line itself trickles
            ("flood", [(0, 0)], "f" * 65536),  # read up to the limit, the rest unread
            # Header lines without end: WinInet keeps every one in memory,
            # so the receive bound ends it, as cut short by the client.
            ("flood-head", [(1, 12017)], ""),
            ("cut", [(1, 12030)], ""),  # closed before its announced length
            ("http10", [(0, 0)], log_service.HTTP10_BODY.decode()),  # the close ends it
            ("redirect-loop", [(0, 0)], "moved"),  # not followed: one request
            # Wine takes it for an answer without a status line and returns
            # what follows the first blank line; Windows may refuse it (12152).
            ("garbage", [(0, 0), (1, 12152)], None),
        ]
        for mode, results, reply in cases:
            with self.subTest(mode=mode):
                started = time.monotonic()
                values, seen = self.get(f"/reply/{mode}/page", 60000, 2000)
                self.assertLess(time.monotonic() - started, 40, "the deadline did not hold")
                self.assertIn((values["result"], values["error"]), results)
                if reply is None:
                    self.assertLessEqual(len(values["reply"]), len(garbage))
                else:
                    self.assertEqual(values["reply"], reply)
                self.assertEqual(len(seen), 1)
                # Ended, not abandoned: nothing of the request runs on.
                self.assertEqual(values["threads"], 0)

    def test_a_flood_of_headers_ends_at_the_receive_bound_with_memory_bounded(self):
        # The deadline (20 s) is far off: the bound on what is received, not
        # the clock, ends it. Memory is compared with an ordinary request in
        # the same run; an unbounded flood adds hundreds of MB within seconds.
        ordinary, _ = self.get("/reply/ok/page", 60000, 20000)
        flooded, seen = self.get("/reply/flood-head/page", 60000, 20000)
        self.assertEqual((flooded["result"], flooded["error"], flooded["reply"]), (1, 12017, ""))
        self.assertEqual(len(seen), 1)
        self.assertEqual(flooded["threads"], 0)
        self.assertLess(flooded["peak_working_set_kib"],
                        ordinary["peak_working_set_kib"] + 32 * 1024)
        # The report itself, with the default time-outs and deadline, sent
        # from a thread other than the main one, as the installer does.
        with tempfile.TemporaryDirectory() as folder, \
                log_service.Running(folder, reply="flood-head") as service:
            reported = probe("report-on-thread", f"127.0.0.1:{service.port}", "zc1", "brsv2", "1")
            self.assertEqual(len(service.records()), 1)
        self.assertEqual((reported["result"], reported["threads"]), (1, 0))
        self.assertLess(reported["peak_working_set_kib"],
                        ordinary["peak_working_set_kib"] + 32 * 1024)

    def test_host_that_drops_the_connection_request_ends_by_the_deadline(self):
        # A listener whose queue is full: the kernel drops every further SYN,
        # so connecting (and retrying) never ends by itself.
        listener = socket.socket()
        filler = socket.socket()
        try:
            listener.bind(("127.0.0.1", 0))
            listener.listen(0)
            filler.connect(listener.getsockname())
            started = time.monotonic()
            values = probe("get", "http://127.0.0.1:%d/receive" % listener.getsockname()[1],
                           60000, 2000)
            self.assertLess(time.monotonic() - started, 40, "the deadline did not hold")
        finally:
            filler.close()
            listener.close()
        self.assertEqual((values["result"], values["error"], values["reply"]), (1, 12017, ""))

    def test_redirect_to_another_host_is_not_followed(self):
        with tempfile.TemporaryDirectory() as folder, \
                tempfile.TemporaryDirectory() as other_folder, \
                log_service.Running(other_folder) as other, \
                log_service.Running(folder, reply="redirect-away",
                                    redirect_to=other.address("/away")) as service:
            values = probe("get", service.address("/receive/zoverezivi?log=x"), 10000)
            self.assertEqual((values["result"], values["error"], values["reply"]),
                             (0, 0, "moved"))
            self.assertEqual(len(service.records()), 1)
            self.assertEqual(other.records(), [], "the redirect was followed")

    def test_report_record_signature_and_the_zc_rule(self):
        mac = probe("mac")["query"]
        cases = [
            # user id, field 2 as the service decodes it, its form on the wire
            ("zc12345", "12345", "12345"),
            ("ZC12345", "ZC12345", "ZC12345"),
            ("cz12345", "cz12345", "cz12345"),
            ("zc", "", ""),
            ("", "", ""),
            ("zc\u00e9 1#%", "\u00e9 1#%", "%E9%201%23%25"),  # code page 1252
            # What a query parser splits on or reads as a space.
            ("zca&b", "a&b", "a%26b"),
            ("a+b", "a+b", "a%2Bb"),
            ("x;y=z", "x;y=z", "x%3By%3Dz"),
            ("&log=forged+", "&log=forged+", "%26log%3Dforged%2B"),
        ]
        for user_id, field, wire in cases:
            with self.subTest(user_id=user_id):
                before = low32_signed(time.time())
                values, seen = self.report(user_id)
                after = low32_signed(time.time())
                self.assertEqual(values["result"], 0)
                report = seen["report"]
                self.assertTrue(report["signature_valid"], report)
                self.assertEqual(report["field_count"], 10)
                fields = report["fields"]
                self.assertEqual(fields[:9], ["brsv2", field, "1", "159372", "", "", "", "", mac])
                self.assertLessEqual(before, int(fields[9]))
                self.assertLessEqual(int(fields[9]), after)
                prefix = f"GET /receive/zoverezivi?log=brsv2|{wire}|1|159372|||||{mac}|"
                self.assertTrue(seen["request_line"].startswith(prefix), seen["request_line"])
                self.assertTrue(seen["request_line"].endswith(
                    "|" + report["signature"] + " HTTP/1.1"))
                self.assertEqual(seen["request_line"].count(" "), 2)
                # A standard parser, with either separator, sees one parameter
                # carrying exactly the signed record.
                query = urllib.parse.urlsplit(seen["request_line"].split(" ")[1]).query
                for separator in "&;":
                    parsed = urllib.parse.parse_qs(query, keep_blank_values=True,
                                                   encoding="cp1252", separator=separator)
                    self.assertEqual(list(parsed), ["log"], separator)
                    self.assertEqual(parsed["log"][0].split("|")[1], field, separator)

    def test_each_step_carries_its_own_signature(self):
        signatures = set()
        for step in ("1", "2", "3"):
            _, seen = self.report("zc777", step)
            self.assertEqual(seen["report"]["fields"][2], step)
            self.assertTrue(seen["report"]["signature_valid"])
            signatures.add(seen["report"]["signature"])
        self.assertEqual(len(signatures), 3)

    def test_a_wrong_key_is_rejected_by_the_service(self):
        with tempfile.TemporaryDirectory() as folder, \
                log_service.Running(folder, key="OTHER-KEY-12") as other:
            _, seen = self.report("zc1", service=other)
        self.assertFalse(seen["report"]["signature_valid"])
        self.assertTrue(seen["report"]["fields_ok"])

    def test_report_under_code_page_936(self):
        with tempfile.TemporaryDirectory() as folder:
            locpath = chinese_locale(folder)
            if not locpath:
                self.skipTest("localedef cannot build zh_CN.UTF-8 (package locales)")
            env = {"LANG": "zh_CN.UTF-8", "LC_ALL": "zh_CN.UTF-8", "LOCPATH": locpath}
            md5 = probe("md5", "brsv2|\u73a9\u5bb6|1", env=env)["md5"]
            self.assertEqual(md5, hashlib.md5("brsv2|\u73a9\u5bb6|1".encode("gbk")).hexdigest())
            with log_service.Running(folder, code_page="cp936") as chinese:
                _, seen = self.report("zc\u73a9\u5bb6", service=chinese, env=env)
        self.assertTrue(seen["report"]["signature_valid"], seen)
        self.assertEqual(seen["report"]["fields"][1], "\u73a9\u5bb6")
        self.assertIn("|%CD%E6%BC%D2|1|", seen["request_line"])

    def test_other_schemes_make_no_request(self):
        port = self.service.port
        before = len(self.service.records())
        for address in (f"ftp://127.0.0.1:{port}/receive/zoverezivi?log=x",
                        f"127.0.0.1:{port}/receive/zoverezivi?log=x"):
            with self.subTest(address=address):
                values = probe("get", address)
                self.assertEqual((values["result"], values["error"], values["reply"]), (1, 0, ""))
        self.assertEqual(len(self.service.records()), before, "the service was contacted")

    def test_https_checks_the_certificate(self):
        with tempfile.TemporaryDirectory() as folder:
            pem = os.path.join(folder, "self-signed.pem")
            try:
                subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                                "-keyout", pem, "-out", pem + ".crt", "-days", "2",
                                "-subj", "/CN=127.0.0.1"], check=True, capture_output=True,
                               timeout=60)
            except (OSError, subprocess.SubprocessError):
                self.skipTest("openssl cannot make a certificate")
            with open(pem, "a") as out, open(pem + ".crt") as cert:
                out.write(cert.read())
            with log_service.Running(folder, tls_cert=pem) as tls:
                values = probe("get", tls.address("/receive", scheme="https"), 10000)
                seen = tls.records()
        # A certificate no root vouches for is refused before any request.
        self.assertEqual((values["result"], values["error"]), (1, 12045))  # INVALID_CA
        self.assertEqual(seen, [])

    def test_report_to_a_closed_port_still_returns(self):
        with tempfile.TemporaryDirectory() as folder:
            with log_service.Running(folder) as gone:
                port = gone.port
        values = probe("report", f"127.0.0.1:{port}", "zc1", "brsv2", "1")
        self.assertEqual(values["result"], 1)


def report_with_default_timeouts(reply):
    """One report, with the shipping time-outs, to a service answering so:
    the probe's values, the seconds it took and the requests the service saw."""
    with tempfile.TemporaryDirectory() as folder, \
            log_service.Running(folder, reply=reply) as service:
        started = time.monotonic()
        values = probe("report", f"127.0.0.1:{service.port}", "zc1", "brsv2", "1", timeout=240)
        return values, time.monotonic() - started, len(service.records())


@unittest.skipUnless(PROBE and os.environ.get("WINEPREFIX"), "run through scripts/harness.sh")
class DefaultTimeoutTest(unittest.TestCase):
    """A silent log service cannot hold the installer: the request handle gets
    the documented Windows defaults (receive 30 s), where Wine would otherwise
    wait without limit."""

    def test_report_to_a_silent_service_ends_after_the_receive_time_out(self):
        values, elapsed, requests = report_with_default_timeouts("silent")
        self.assertEqual(requests, 1)
        # Wine: 12030 and code 1; Windows: 12002 and code 2.
        self.assertIn(values["result"], (1, 2))
        self.assertGreater(elapsed, 25, "ended before the 30 s receive time-out")
        self.assertLess(elapsed, 120)


@unittest.skipUnless(PROBE and os.environ.get("WINEPREFIX"), "run through scripts/harness.sh")
class DefaultDeadlineTest(unittest.TestCase):
    """A service that sends a byte every 2 s never lets the receive time-out
    (30 s) expire; the request's own deadline (30 s) ends it."""

    def test_report_to_a_trickling_service_ends_at_the_deadline(self):
        values, elapsed, requests = report_with_default_timeouts("trickle")
        self.assertEqual(requests, 1)
        self.assertEqual(values["result"], 1)
        self.assertGreater(elapsed, 25, "ended before the 30 s deadline")
        self.assertLess(elapsed, 90)


@unittest.skipUnless(PROBE and os.environ.get("WINEPREFIX"), "run through scripts/harness.sh")
class DefaultHostTest(unittest.TestCase):
    """SendInstallReport itself goes to the build's log service host, port 80.
    As root the service and the probe share a network namespace of their own,
    so no other test's service on that port is in the way."""

    host = os.environ.get("ORVEL_LOG_SERVICE_HOST", "127.0.0.5")

    def test_report_reaches_the_configured_host(self):
        with tempfile.TemporaryDirectory() as folder:
            if os.geteuid() == 0 and shutil.which("ip") and os.environ.get("ORVEL_TEMPLATE_PREFIX"):
                seen = self.report_in_namespace(folder)
            else:
                seen = self.report_on_this_host(folder)
        self.assertEqual(len(seen), 1)
        self.assertIn(["Host", self.host], seen[0]["headers"])
        self.assertTrue(seen[0]["report"]["signature_valid"])
        self.assertEqual(seen[0]["report"]["fields"][1:3], ["42", "2"])

    def report_in_namespace(self, folder):
        namespace = f"orvel-tel-host-{os.getpid()}"
        ip = ["ip", "netns", "exec", namespace]
        subprocess.run(["ip", "netns", "add", namespace], check=True, capture_output=True)
        try:
            subprocess.run([*ip, "ip", "link", "set", "lo", "up"], check=True,
                           capture_output=True)
            with winetest.Prefix.fresh() as prefix, \
                    log_service.Running(folder, host=self.host, port=80, launcher=ip) as service:
                try:
                    subprocess.run([*ip, "wine", PROBE, "report-default", "zc42", "brsv2", "2"],
                                   env=prefix.env(), check=True, capture_output=True, timeout=120)
                finally:
                    prefix.kill()
                    prefix.wait_idle()
                return service.records()
        finally:
            subprocess.run(["ip", "netns", "del", namespace], capture_output=True)

    def report_on_this_host(self, folder):
        service = None
        deadline = time.monotonic() + 10  # another test may be releasing it
        while service is None:
            try:
                service = log_service.Running(folder, host=self.host, port=80).__enter__()
            except RuntimeError:
                if time.monotonic() > deadline:
                    self.skipTest(f"{self.host}:80 cannot be bound here (not root, or in use)")
                time.sleep(0.5)
        try:
            probe("report-default", "zc42", "brsv2", "2")
            return service.records()
        finally:
            service.__exit__()

if __name__ == "__main__":
    unittest.main()
