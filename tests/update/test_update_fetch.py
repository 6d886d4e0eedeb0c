"""The updater's check and download under Wine against servers that answer
rightly, wrongly, hugely, slowly or in circles: only a manifest signed with the
build's key that names a newer version, and an installer of exactly its size,
SHA-256 and signer, is ever kept; everything else is logged and leaves nothing.

Runs inside scripts/harness.sh; ORVEL_UPDATE_PROBE names update_probe.exe.
"""
import hashlib
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import unittest
from pathlib import Path


PROBE = os.environ.get("ORVEL_UPDATE_PROBE", "")
KEY = os.environ.get("ORVEL_UPDATE_PRIVATE_KEY", "")
SIGNED = os.environ.get("ORVEL_SIGNED_PROGRAM", "")
NAME = "zc10001_brsv2.exe"


def winpath(path):
    return "Z:" + str(path).replace("/", "\\")


def sign(data, key=KEY):
    return subprocess.run(["openssl", "dgst", "-sha256", "-sign", key], input=data,
                          check=True, capture_output=True).stdout


def sign_with_other_issuer(folder, program):
    def run(*args):
        subprocess.run(["openssl", *args], check=True, capture_output=True, cwd=folder)
    run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256", "-days", "30", "-keyout",
        "other-ca.key", "-out", "other-ca.pem", "-subj", "/O=Mallory/CN=Mallory CA",
        "-addext", "basicConstraints=critical,CA:TRUE")
    run("req", "-newkey", "rsa:2048", "-nodes", "-keyout", "other.key", "-out", "other.csr",
        "-subj", "/O=Tarnwick/CN=Tarnwick (test build)")
    (folder / "leaf.ext").write_text("extendedKeyUsage=codeSigning\n")
    run("x509", "-req", "-sha256", "-days", "30", "-in", "other.csr", "-CA", "other-ca.pem",
        "-CAkey", "other-ca.key", "-set_serial", "7", "-extfile", "leaf.ext", "-out", "other.pem")
    subprocess.run(["osslsigncode", "sign", "-certs", str(folder / "other.pem"), "-key",
                    str(folder / "other.key"), "-in", str(program), "-out",
                    str(folder / "other.exe")], check=True, capture_output=True)
    return (folder / "other.exe").read_bytes()


class Server:
    """127.0.0.1 at a port of its own; `routes` maps a path to a function
    that answers the request handler. Ends with the test."""

    def __init__(self):
        self.routes = {}
        routes = self.routes

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_GET(self):
                answer = routes.get(self.path)
                if answer is None:
                    self.send_error(404)
                    return
                try:
                    answer(self)
                except (BrokenPipeError, ConnectionResetError):
                    pass

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path, host="127.0.0.1"):
        return f"http://{host}:{self.port}{path}"

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def body(data, status=200, length=None, close=False):
    def answer(h):
        h.send_response(status)
        h.send_header("Content-Length", str(len(data) if length is None else length))
        if close:
            h.send_header("Connection", "close")
            h.close_connection = True
        h.end_headers()
        h.wfile.write(data)
    return answer


def unannounced(data):
    """The body with no length, ended by closing the connection."""
    def answer(h):
        h.send_response(200)
        h.send_header("Connection", "close")
        h.close_connection = True
        h.end_headers()
        h.wfile.write(data)
    return answer


def flood(h):
    h.send_response(200)
    h.send_header("Connection", "close")
    h.close_connection = True
    h.end_headers()
    chunk = b" " * 65536
    for _ in range(2000):  # 128 MB, far past every bound
        h.wfile.write(chunk)


def trickle(data, pause):
    def answer(h):
        h.send_response(200)
        h.send_header("Content-Length", str(len(data)))
        h.end_headers()
        for b in data:
            h.wfile.write(bytes([b]))
            h.wfile.flush()
            time.sleep(pause)
    return answer


def redirect(location, status=302):
    def answer(h):
        h.send_response(status)
        h.send_header("Location", location)
        h.send_header("Content-Length", "0")
        h.end_headers()
    return answer


@unittest.skipUnless(PROBE and os.environ.get("WINEPREFIX"), "run through scripts/harness.sh")
class UpdateFetchTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = Path(tempfile.mkdtemp(prefix="orvel-update-"))
        cls.installer = Path(SIGNED).read_bytes()
        unsigned = cls.scratch / "unsigned.exe"
        subprocess.run(["osslsigncode", "remove-signature", "-in", SIGNED, "-out",
                        str(unsigned)], check=True, capture_output=True)
        cls.unsigned = unsigned.read_bytes()
        # The same program signed with a certificate of the client's signer's
        # name from another issuer.
        cls.other_signer = sign_with_other_issuer(cls.scratch, unsigned)
        wrong = cls.scratch / "wrong.pem"
        subprocess.run(["openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt",
                        "rsa_keygen_bits:3072", "-out", str(wrong)], check=True,
                       capture_output=True)
        cls.wrong_key = str(wrong)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def setUp(self):
        self.server = Server()
        self.new_folder()

    def new_folder(self):
        self.folder = Path(tempfile.mkdtemp(prefix="case-", dir=self.scratch))

    def tearDown(self):
        self.server.close()

    def manifest(self, installer=None, version="1.1.5.2", size=None, sha256=None, url=None):
        installer = self.installer if installer is None else installer
        return json.dumps({
            "version": version,
            "installer": url or self.server.url("/u/setup-1.1.5.2.exe"),
            "size": len(installer) if size is None else size,
            "sha256": sha256 or hashlib.sha256(installer).hexdigest(),
        }).encode()

    def publish(self, manifest, signature=None, installer=None):
        r = self.server.routes
        r["/u/update.json"] = body(manifest)
        r["/u/update.json.sig"] = body(sign(manifest) if signature is None else signature)
        r["/u/setup-1.1.5.2.exe"] = body(self.installer if installer is None else installer)

    def probe(self, mode, running="1.1.5.1", timeout=120):
        run = subprocess.run(["wine", PROBE, mode, winpath(self.folder) + "\\",
                              self.server.url("/u/update.json"), running, NAME, winpath(SIGNED)],
                             capture_output=True, timeout=timeout)
        self.assertEqual(run.returncode, 0, run.stderr.decode(errors="replace")[-2000:])
        return dict(line.split(" ", 1) for line in run.stdout.decode().splitlines())

    def log(self):
        path = self.folder / "update.log"
        return path.read_text() if path.exists() else ""

    def assert_nothing_kept(self, why):
        self.assertFalse((self.folder / NAME).exists(), why)
        self.assertFalse((self.folder / (NAME + ".part")).exists(), why)
        self.assertEqual(self.probe("ready")["result"], "none", why)

    def test_a_newer_signed_update_is_downloaded_and_kept(self):
        self.publish(self.manifest())
        self.assertEqual(self.probe("check")["result"], "ready", self.log())
        self.assertEqual((self.folder / NAME).read_bytes(), self.installer)
        self.assertFalse((self.folder / (NAME + ".part")).exists())
        self.assertIn("ready: 1.1.5.2 as " + NAME, self.log())
        ready = self.probe("ready")
        self.assertEqual(ready["result"], "ready")
        self.assertTrue(ready["installer"].endswith("\\" + NAME))
        # Once that version runs, what it was installed from goes.
        self.assertEqual(self.probe("ready", running="1.1.5.2")["result"], "none")
        self.assertEqual(sorted(p.name for p in self.folder.iterdir()), ["update.log"])

    def test_manifests_that_must_be_ignored(self):
        good = self.manifest()
        cases = [
            ("tampered manifest", good.replace(b"1.1.5.2", b"1.1.5.9"), sign(good),
             "signature does not verify"),
            ("wrong key", good, sign(good, self.wrong_key), "signature does not verify"),
            ("truncated signature", good, sign(good)[:-1], "signature does not verify"),
            ("no signature", good, b"", "signature does not verify"),
            ("replayed older manifest", self.manifest(version="1.1.5.0"), None,
             "not newer than the running version"),
            ("same version", self.manifest(version="1.1.5.1"), None,
             "not newer than the running version"),
            ("installer on a foreign host",
             self.manifest(url=self.server.url("/u/setup-1.1.5.2.exe", host="127.0.0.9")), None,
             "outside the publisher's hosts"),
            ("size over the bound", self.manifest(size=600 * 1024 * 1024), None,
             "over its size bound"),
            ("malformed", b'{"version":"1.1.5.2"', None, "malformed"),
        ]
        for what, manifest, signature, logged in cases:
            with self.subTest(what):
                self.new_folder()
                self.publish(manifest, signature)
                self.assertIn(self.probe("check")["result"], ("failed", "up-to-date"))
                self.assertIn(logged, self.log().splitlines()[-1])
                self.assert_nothing_kept(what)

    def test_installers_that_must_not_be_kept(self):
        tampered = bytearray(self.installer)
        tampered[len(tampered) // 2] ^= 0xFF
        tampered = bytes(tampered)
        cases = [
            # (what, manifest, what the server sends, logged)
            ("tampered installer", self.manifest(), tampered, "SHA-256 differs"),
            ("truncated installer", self.manifest(),
             body(self.installer[:-1000], length=len(self.installer), close=True), "short"),
            ("more than the manifest's size", self.manifest(size=len(self.installer) - 1),
             self.installer, "more bytes than allowed"),
            ("unannounced flood", self.manifest(), unannounced(self.installer + b"x" * 100000),
             "more bytes than allowed"),
            ("another publisher's signature", self.manifest(self.other_signer), self.other_signer,
             "not signed by the client's signer"),
            ("unsigned", self.manifest(self.unsigned), self.unsigned,
             "not signed by the client's signer"),
            # The right SHA-256 of a file whose own signature no longer fits.
            ("signed file altered after signing", self.manifest(tampered), tampered,
             "not signed by the client's signer"),
        ]
        for what, manifest, sent, logged in cases:
            with self.subTest(what):
                self.new_folder()
                self.publish(manifest, installer=sent if isinstance(sent, bytes) else b"")
                if not isinstance(sent, bytes):
                    self.server.routes["/u/setup-1.1.5.2.exe"] = sent
                self.assertEqual(self.probe("check")["result"], "failed")
                self.assertIn(logged, self.log().splitlines()[-1])
                self.assert_nothing_kept(what)

    def test_servers_that_flood_loop_or_leave(self):
        r = self.server.routes
        cases = [
            ("flooding manifest", lambda: r.update({"/u/update.json": flood}),
             "manifest: more bytes than allowed"),
            ("announced huge manifest",
             lambda: r.update({"/u/update.json": body(b"{}", length=10 ** 9)}),
             "manifest: more bytes than allowed"),
            ("redirect loop", lambda: r.update({"/u/update.json": redirect("/u/update.json")}),
             "manifest: too many redirects"),
            ("redirect to another host",
             lambda: r.update({"/u/update.json": redirect(
                 self.server.url("/u/update.json", host="127.0.0.9"))}),
             "manifest: redirect off the publisher's hosts"),
            ("installer redirected away",
             lambda: r.update({"/u/setup-1.1.5.2.exe": redirect(
                 self.server.url("/x.exe", host="localhost"))}),
             "download: redirect off the publisher's hosts"),
            ("error page", lambda: r.update({"/u/update.json": body(b"no", status=500)}),
             "manifest: unexpected status"),
            ("gone", lambda: r.pop("/u/update.json"), "manifest: unexpected status"),
        ]
        for what, change, logged in cases:
            with self.subTest(what):
                self.new_folder()
                self.publish(self.manifest())
                change()
                self.assertEqual(self.probe("check")["result"], "failed")
                self.assertIn(logged, self.log().splitlines()[-1])
                self.assert_nothing_kept(what)

    def test_a_redirect_within_the_publisher_is_followed(self):
        self.publish(self.manifest())
        self.server.routes["/update.json"] = redirect("/u/update.json", status=301)
        self.server.routes["/update.json.sig"] = redirect("/u/update.json.sig", status=307)
        run = subprocess.run(["wine", PROBE, "check", winpath(self.folder) + "\\",
                              self.server.url("/update.json"), "1.1.5.1", NAME, winpath(SIGNED)],
                             capture_output=True, timeout=120)
        self.assertIn(b"result ready", run.stdout, self.log())

    def test_a_trickling_server_meets_the_deadline(self):
        # 30 s for the manifest and its signature however slowly bytes come.
        manifest = self.manifest()
        self.publish(manifest)
        self.server.routes["/u/update.json"] = trickle(manifest, 0.2)
        started = time.monotonic()
        self.assertEqual(self.probe("check", timeout=150)["result"], "failed")
        self.assertLess(time.monotonic() - started, 100)
        self.assertIn("manifest: too slow", self.log())
        self.assert_nothing_kept("trickle")

    def small_disk(self, size):
        """The case's folder on a file system of `size` bytes of its own
        (needs the right to mount), so that it can fill."""
        r = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size},mode=755", "tmpfs",
                            str(self.folder)], capture_output=True, text=True)
        if r.returncode != 0:
            self.skipTest(f"cannot mount a small file system here: {r.stderr.strip()}")
        self.addCleanup(subprocess.run, ["umount", "-l", str(self.folder)], check=False)

    def test_a_disk_that_fills_during_the_download_keeps_nothing_and_retries(self):
        self.publish(self.manifest())
        size = len(self.installer) + 1024 * 1024
        self.small_disk(size)
        # Room for the manifest, its signature and the log, and for half of
        # the installer: the disk fills midway through the download.
        filler = self.folder / "filler"
        with open(filler, "wb") as f:
            free = os.statvfs(self.folder)
            f.write(bytes(free.f_bavail * free.f_frsize - len(self.installer) // 2))
        self.assertEqual(self.probe("check")["result"], "failed")
        self.assertIn("download: could not keep the bytes", self.log().splitlines()[-1])
        self.assert_nothing_kept("disk full")
        self.assertEqual(sorted(p.name for p in self.folder.iterdir()),
                         ["filler", "update.json", "update.json.sig", "update.log"])
        # Room again: the next check downloads it whole.
        filler.unlink()
        self.assertEqual(self.probe("check")["result"], "ready", self.log())
        self.assertEqual((self.folder / NAME).read_bytes(), self.installer)
        self.assertFalse((self.folder / (NAME + ".part")).exists())

    def test_files_placed_in_the_folder_are_not_trusted(self):
        (self.folder / NAME).write_bytes(self.unsigned)
        good = self.manifest()
        # A signed manifest for what was placed there does not name it.
        (self.folder / "update.json").write_bytes(good)
        (self.folder / "update.json.sig").write_bytes(sign(good, self.wrong_key))
        self.assertEqual(self.probe("ready")["result"], "none")
        self.assertFalse((self.folder / "update.json").exists())
        # The right manifest beside a placed file of its name: downloaded anew.
        (self.folder / NAME).write_bytes(self.unsigned)
        (self.folder / "update.json").write_bytes(good)
        (self.folder / "update.json.sig").write_bytes(sign(good))
        self.assertEqual(self.probe("ready")["result"], "none")
        self.publish(good)
        self.assertEqual(self.probe("check")["result"], "ready")
        self.assertEqual((self.folder / NAME).read_bytes(), self.installer)


if __name__ == "__main__":
    unittest.main()
