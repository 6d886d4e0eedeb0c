"""Release signing through cmake/sign_file.sh, as a release build calls it:
each key store (key file, PKCS#12, a PKCS#11 token, a signing command)
gives a signature with an RFC 3161 time stamp from the loopback service;
a signature outlives its certificate by that time stamp; and a release
refuses every signature it cannot stand behind (no or a foreign time stamp,
an untrusted or throwaway certificate, a signer that fails, hangs or signs
nothing), leaving the file as it was.

What the loopback service stands in for: a public time-stamp authority
(its root here is the test's own, given to the checks as the TSA roots).
SoftHSM2 stands in for a hardware token; Windows' own signature check is
not run here: osslsigncode verify checks the same chain, digest and time
stamp.
"""
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

from orvel import timestamp_service
from publisher import Publisher, run

HERE = Path(__file__).resolve().parent
SOURCE = HERE.parents[1]

SIGN = SOURCE / "cmake" / "sign_file.sh"
DAY = 86400


class ReleaseSigning(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.folder = Path(cls.scratch.name)
        cls.publisher = Publisher(cls.folder / "publisher")
        cls.tsa = timestamp_service.Running(cls.folder / "tsa").__enter__()
        cls.program = cls.folder / "program.exe"
        (cls.folder / "program.c").write_text("int main(void) { return 0; }\n")
        run("x86_64-w64-mingw32-gcc", "-s", cls.folder / "program.c", "-o", cls.program)
        cls.env = cls.publisher.env
        p = cls.publisher
        chain, key = p.issue("file-key"), p.folder / "file-key.key"
        pkcs12 = p.folder / "publisher.p12"
        run("openssl", "pkcs12", "-export", "-in", chain, "-inkey", key,
            "-passout", f"file:{p.pin_file}", "-out", pkcs12)
        cls.stores = {
            "key file": (["-certs", str(chain), "-key", str(key)], []),
            "PKCS#12": (["-pkcs12", str(pkcs12), "-readpass", str(p.pin_file)], []),
            "PKCS#11 token": (p.token_options(), []),
            "signing command": ([], ["--command", str(p.command)]),
        }

    @classmethod
    def tearDownClass(cls):
        cls.tsa.__exit__()
        cls.scratch.cleanup()

    def copy(self, name):
        path = self.folder / name
        path.write_bytes(self.program.read_bytes())
        return path

    def sign(self, file, options, flags=(), mode="", release=True, timeout=20,
             tsa_roots=None):
        argv = [SIGN, "osslsigncode", SOURCE, "--timeout", str(timeout),
                "--timestamp", self.tsa.address(mode)]
        if release:
            argv += ["--release", "--ca", self.publisher.ca, "--tsa-ca", tsa_roots or self.tsa.root]
        argv += [*flags, *options, "--", file]
        return subprocess.run([str(a) for a in argv], capture_output=True, text=True,
                              env=self.env, timeout=300)

    def test_arguments_from_a_file_keep_the_token_uri_whole(self):
        # The build passes them so: a PKCS#11 URI holds ";".
        args = self.folder / "signing.txt"
        args.write_text("\n".join(["osslsigncode", str(SOURCE), "--timestamp", self.tsa.address(),
                                   "--release", "--ca", str(self.publisher.ca), "--tsa-ca",
                                   self.tsa.root, *self.publisher.token_options(), "--"]) + "\n")
        file = self.copy("from-file.exe")
        r = subprocess.run([str(SIGN), f"@{args}", str(file)], capture_output=True, text=True,
                           env=self.env)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("Timestamp Server Signature verification: ok", self.verify(file))

    def verify(self, file, *extra):
        r = subprocess.run(["osslsigncode", "verify", "-in", str(file), "-CAfile",
                            str(self.publisher.ca), "-TSA-CAfile", self.tsa.root, *extra],
                           capture_output=True, text=True)
        return r.stdout + r.stderr

    def test_every_key_store_signs_with_a_verified_time_stamp(self):
        for store, (options, flags) in self.stores.items():
            with self.subTest(store):
                file = self.copy("stamped.exe")
                r = self.sign(file, options, flags)
                self.assertEqual(r.returncode, 0, r.stderr)
                out = self.verify(file)
                self.assertIn("Timestamp Server Signature verification: ok", out)
                self.assertIn("Signature verification: ok", out)
                self.assertIn("Subject: /O=Tarnwick/CN=Tarnwick Releases", out)
                self.assertRegex(out, r"Timestamp time: \w+ +\d+ [\d:]+ \d{4} GMT")

    def test_time_stamp_keeps_a_signature_valid_after_its_certificate_expired(self):
        chain = self.publisher.issue("short-lived", days=1)
        key = self.publisher.folder / "short-lived.key"
        options = ["-certs", str(chain), "-key", str(key)]
        stamped, plain = self.copy("stamped.exe"), self.copy("plain.exe")
        self.assertEqual(self.sign(stamped, options).returncode, 0)
        run(SIGN, "osslsigncode", SOURCE, *options, "--", plain)
        later = str(int(time.time()) + 3 * DAY)  # the certificate expired two days before
        self.assertIn("Signature verification: ok", self.verify(stamped, "-time", later))
        for what, out in (("without a time stamp", self.verify(plain, "-time", later)),
                          ("its time stamp ignored",
                           self.verify(stamped, "-time", later, "-ignore-timestamp"))):
            with self.subTest(what):
                self.assertIn("Signature verification: failed", out)

    def test_release_refuses_what_it_cannot_stand_behind(self):
        options = self.stores["key file"][0]
        throwaway = self.folder / "throwaway"
        run(SOURCE / "cmake" / "make_test_certificate.sh", "openssl", throwaway)
        other_root = self.folder / "other-root.pem"
        run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
            "-subj", "/CN=Someone else", "-keyout", self.folder / "other-root.key",
            "-out", other_root)
        cases = [
            # (what, sign arguments, expected message)
            ("service refuses", dict(mode="refused"), "signing"),
            ("service fails", dict(mode="http-error"), "signing"),
            ("service answers garbage", dict(mode="garbage"), "signing"),
            ("time stamp of other bytes", dict(mode="other-query"), "no time stamp that verifies"),
            ("time stamp from an untrusted authority", dict(tsa_roots=other_root),
             "no time stamp that verifies"),
            ("certificate from an untrusted CA", dict(options=[
                "-certs", str(throwaway / "code-signing.pem"),
                "-key", str(throwaway / "code-signing.key")]), "does not verify"),
        ]
        for what, arguments, message in cases:
            with self.subTest(what):
                file = self.copy("refused.exe")
                r = self.sign(file, arguments.pop("options", options), **arguments)
                self.assertNotEqual(r.returncode, 0)
                self.assertIn(message, r.stderr)
                self.assertEqual(file.read_bytes(), self.program.read_bytes(), "file changed")
                self.assertFalse((self.folder / "signing.refused.exe").exists())

    def test_release_refuses_the_throwaway_certificate_even_when_trusted(self):
        throwaway = self.folder / "trusted-throwaway"
        run(SOURCE / "cmake" / "make_test_certificate.sh", "openssl", throwaway)
        file = self.copy("throwaway.exe")
        r = subprocess.run([str(SIGN), "osslsigncode", str(SOURCE), "--timestamp", self.tsa.address(),
                            "--release", "--ca", str(throwaway / "ca.pem"), "--tsa-ca", self.tsa.root,
                            "-certs", str(throwaway / "code-signing.pem"),
                            "-key", str(throwaway / "code-signing.key"), "--", str(file)],
                           capture_output=True, text=True)
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("throwaway certificate", r.stderr)

    def test_silent_service_is_bounded(self):
        file = self.copy("silent.exe")
        started = time.monotonic()
        r = self.sign(file, self.stores["key file"][0], mode="silent", timeout=2)
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("no answer within 2 s", r.stderr)
        self.assertIn(self.tsa.address("silent"), r.stderr)
        self.assertLess(time.monotonic() - started, 60, "three bounded tries, then the error")

    def test_signing_command_that_fails_hangs_or_signs_wrongly(self):
        # Another program, duly signed: what a mixed-up remote signer hands back.
        other = self.folder / "other.c"
        other.write_text("int main(void) { return 1; }\n")
        self.other_signed = self.folder / "other.exe"
        run("x86_64-w64-mingw32-gcc", "-s", other, "-o", self.other_signed)
        self.assertEqual(self.sign(self.other_signed, self.stores["key file"][0]).returncode, 0)
        commands = {
            "fails": ("echo 'remote signer: quota exceeded' >&2; exit 3", "quota exceeded"),
            "signs nothing": ("exit 0", "left"),
            "hangs": ("exec sleep 600", "no answer within 2 s"),
            "breaks the file": ('printf broken >"$1"', "left"),
            "signs other bytes": (f'cp "{self.other_signed}" "$1"', "signed other bytes"),
        }
        for what, (body, message) in commands.items():
            with self.subTest(what):
                command = self.folder / "command.sh"
                command.write_text(f"#!/bin/sh\n{body}\n")
                command.chmod(0o755)
                file = self.copy("commanded.exe")
                r = self.sign(file, [], ["--command", str(command)], timeout=2)
                self.assertNotEqual(r.returncode, 0)
                self.assertIn(message, r.stderr)
                self.assertEqual(file.read_bytes(), self.program.read_bytes(), "file changed")

    def test_wrong_token_pin_stops_signing(self):
        wrong = self.folder / "wrong-pin"
        wrong.write_text("000000\n")
        options = [wrong if o == str(self.publisher.pin_file) else o
                   for o in self.publisher.token_options()]
        file = self.copy("pin.exe")
        r = self.sign(file, [str(o) for o in options])
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("signing", r.stderr)
        self.assertEqual(file.read_bytes(), self.program.read_bytes())


if __name__ == "__main__":
    unittest.main()
