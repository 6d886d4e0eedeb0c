"""The log-service fixture itself: what it accepts, rejects and records, how
it answers, and that it ends by itself. The wire tests trust its verdicts."""
import hashlib
import http.client
import socket
import tempfile
import unittest

from orvel import log_service

KEY = log_service.DEV_KEY


def signed_query(record_bytes, key=KEY, escape=b"%#&;=+"):
    signature = hashlib.md5(record_bytes + key.encode()).hexdigest()
    wire = "".join(chr(b) if 0x20 < b < 0x7F and b not in escape else "%%%02X" % b
                   for b in record_bytes)
    return f"/receive/zoverezivi?log={wire}|{signature}"


def fetch(service, path, timeout=10):
    conn = http.client.HTTPConnection(service.host, service.port, timeout=timeout)
    try:
        conn.putrequest("GET", path, skip_accept_encoding=True)
        conn.endheaders()
        reply = conn.getresponse()
        return reply.status, reply.read()
    finally:
        conn.close()


class LogServiceTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.service = log_service.Running(self.folder.name).__enter__()

    def tearDown(self):
        self.service.__exit__()
        self.folder.cleanup()

    def test_verdicts_on_reports(self):
        record = b"brsv2|12345|1|159372|||||00-1A-2B-3C-4D-5E|1700000000"
        cases = [
            ("valid", signed_query(record), True, True),
            ("other key", signed_query(record, "OTHER-KEY-12"), False, True),
            ("nine fields", signed_query(record.rsplit(b"|", 1)[0]), True, False),
            ("cp1252 text percent-encoded", signed_query(b"brsv2|\xe9 t|1|159372|||||m|1"),
             True, True),
            ("& + ; = percent-encoded", signed_query(b"brsv2|a&b+c;d=e|1|159372|||||m|1"),
             True, True),
            # A standard parser reads a raw "+" as a space.
            ("raw +", signed_query(b"brsv2|a+b|1|159372|||||m|1", escape=b"%#"), False, True),
        ]
        for what, path, signature_valid, fields_ok in cases:
            with self.subTest(what):
                self.assertEqual(fetch(self.service, path)[0], 200)
                report = self.service.records()[-1]["report"]
                self.assertEqual(report["signature_valid"], signature_valid)
                self.assertEqual(report["fields_ok"], fields_ok)
        self.assertEqual(self.service.records()[-3]["report"]["fields"][1], "\u00e9 t")
        self.assertEqual(self.service.records()[-2]["report"]["fields"][1], "a&b+c;d=e")
        # A raw separator splits the query: it carries no single record.
        for separator in "&;":
            fetch(self.service, signed_query(f"brsv2|a{separator}b|1".encode(), escape=b"%#"))
            self.assertIn("error", self.service.records()[-1]["report"])

    def test_records_every_request_in_order_with_its_raw_line(self):
        for path in ("/first", "/reply/404/second?x=|y", "/receive/zoverezivi?nolog"):
            fetch(self.service, path)
        records = self.service.records()
        self.assertEqual([r["request_line"] for r in records], [
            "GET /first HTTP/1.1",
            "GET /reply/404/second?x=|y HTTP/1.1",
            "GET /receive/zoverezivi?nolog HTTP/1.1",
        ])
        self.assertEqual(records[1]["path"], "/second")
        self.assertIn(["Host", f"127.0.0.1:{self.service.port}"], records[0]["headers"])
        self.assertIn("error", records[2]["report"])

    def test_answers_as_told(self):
        cases = [
            ("ok", 200, b"ok"),
            ("404", 404, log_service.NOT_FOUND_BODY),
            ("zero-byte", 200, log_service.ZERO_BYTE_BODY),
            ("bad-utf8", 200, log_service.BAD_UTF8_BODY),
        ]
        for mode, status, body in cases:
            with self.subTest(mode):
                self.assertEqual(fetch(self.service, f"/reply/{mode}/x"), (status, body))
        self.assertIn(b"\x00", log_service.ZERO_BYTE_BODY)
        with self.assertRaises(UnicodeDecodeError):
            log_service.BAD_UTF8_BODY.decode("utf-8")

    def test_silent_mode_records_and_never_answers(self):
        with self.assertRaises(socket.timeout):
            fetch(self.service, "/reply/silent/x", timeout=1)
        self.assertEqual(self.service.records()[-1]["reply"], "silent")


class LifetimeTest(unittest.TestCase):
    def test_ends_by_itself_when_idle(self):
        with tempfile.TemporaryDirectory() as folder:
            with log_service.Running(folder, idle_timeout=1) as service:
                self.assertEqual(service.process.wait(30), 0)

    def test_listens_on_other_loopback_addresses(self):
        # Test builds send reports to 127.0.0.5 (port 80 there; any port here).
        with tempfile.TemporaryDirectory() as folder:
            with log_service.Running(folder, host="127.0.0.5") as service:
                self.assertEqual(fetch(service, "/x")[0], 200)


if __name__ == "__main__":
    unittest.main()
