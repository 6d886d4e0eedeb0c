"""One real release: scripts/release.sh on a settings file that signs through
a SoftHSM2 token and time-stamps with the loopback service, run on a clean
copy of this source. Checked on its result: every program file it ships,
down to the engine's libraries inside the package, verifies with a time
stamp against the publisher's and the authority's roots; the package holds
the release client (its hosts, not the demo's); SHA256SUMS and the manifest
name what is there; and the installer's tree refuses a stage whose
settings differ from its own, naming the difference.

Stands in for: a hardware token (SoftHSM2 behind the same PKCS#11 engine
and module options), a public time-stamp authority (the loopback service),
and Windows' own signature check (osslsigncode verify of the same chain,
digest and time stamp).
"""
import hashlib
import os
import re
import subprocess
import tempfile
import unittest
import zipfile
from pathlib import Path

from orvel import timestamp_service
from orvel.pe_resources import Resources
from publisher import Publisher, run

HERE = Path(__file__).resolve().parent
SOURCE = HERE.parents[1]

HOSTS = {"ORVEL_PORTAL_ORIGIN": "https://portal.brisvane.example",
         "ORVEL_GAME_ORIGIN": "https://play.brisvane.example",
         "ORVEL_PAYMENT_ORIGIN": "https://pay.brisvane.example",
         "ORVEL_LOG_SERVICE_HOST": "log.brisvane.example"}


REPORT_KEY = "Hk4;p9\\x$2Qw"


def clean_copy(folder):
    """This source as it stands, committed in a repository of its own."""
    files = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=SOURCE,
                           check=True, capture_output=True).stdout.split(b"\0")
    for name in filter(None, files):
        target = folder / os.fsdecode(name)
        target.parent.mkdir(parents=True, exist_ok=True)
        if (SOURCE / os.fsdecode(name)).is_file():
            target.write_bytes((SOURCE / os.fsdecode(name)).read_bytes())
            target.chmod((SOURCE / os.fsdecode(name)).stat().st_mode)
    git = ["git", "-C", str(folder), "-c", "user.name=t", "-c", "user.email=t@example"]
    run(*git, "init", "-q")
    collector = folder / "scripts" / "collect-symbols.sh"
    if not collector.exists():
        # Not on this branch yet: an archive of the symbol files, so the
        # release has one; the real collector names them by build id.
        print("note: scripts/collect-symbols.sh is missing; a stand-in collects the symbols")
        collector.write_text('#!/bin/sh\nset -e\nout=$(realpath "$2")\ncd "$1"\n'
                             'zip -q -j "$out" win64/symbols/*.debug win32/symbols/*.debug\n')
        collector.chmod(0o755)
    run(*git, "add", "-A")
    run(*git, "commit", "-qm", "source")
    return run("git", "-C", folder, "rev-parse", "HEAD").strip()


def is_program(path):
    with path.open("rb") as f:
        return f.read(2) == b"MZ"


def verify(file, publisher, tsa):
    r = subprocess.run(["osslsigncode", "verify", "-in", str(file), "-CAfile", str(publisher.ca),
                        "-TSA-CAfile", tsa.root], capture_output=True, text=True)
    return r.stdout


def update_public_key(folder):
    """The public half of a publisher's update key, made for the run."""
    private, public = folder / "update-private.pem", folder / "update-public.pem"
    subprocess.run(["openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048",
                    "-out", str(private)], check=True, capture_output=True)
    subprocess.run(["openssl", "pkey", "-in", str(private), "-pubout", "-out", str(public)],
                   check=True, capture_output=True)
    return public


class Release(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        folder = Path(cls.scratch.name)
        cls.publisher = p = Publisher(folder / "publisher")
        cls.tsa = timestamp_service.Running(folder / "tsa", idle_timeout=3600).__enter__()
        cls.repo = folder / "src"
        cls.commit = clean_copy(cls.repo)
        settings = folder / "keys" / "release.settings"
        settings.parent.mkdir()
        lines = [f"{k}={v}" for k, v in HOSTS.items()] + [
            "# the publisher's",
            "ORVEL_URL_INFO_ABOUT=https://portal.brisvane.example/",
            f"ORVEL_REPORT_SIGNING_KEY={REPORT_KEY}",
            f"ORVEL_SIGNING_CERT={p.chain}",
            f"ORVEL_SIGNING_PKCS11_MODULE={p.module}",
            f"ORVEL_SIGNING_PKCS11_KEY={p.key_uri}",
            f"ORVEL_SIGNING_PASSWORD_FILE={os.path.relpath(p.pin_file, settings.parent)}",
            f"ORVEL_SIGNING_TIMESTAMP_URL={cls.tsa.address()}",
            f"ORVEL_SIGNING_CA_FILE={p.ca}",
            f"ORVEL_SIGNING_TSA_CA_FILE={cls.tsa.root}",
            f"ORVEL_UPDATE_PUBLIC_KEY={update_public_key(folder / 'keys')}",
        ]
        settings.write_text("\n".join(lines) + "\n")
        cls.build = folder / "build"
        env = dict(p.env, ORVEL_BUILD=str(cls.build))
        env.pop("ORVEL_ROOT", None)
        cls.result = subprocess.run([str(cls.repo / "scripts" / "release.sh"), str(settings)],
                                    env=env, capture_output=True, text=True)
        cls.env = env
        cls.version = re.search(r'ORVEL_PRODUCT_VERSION "([^"]+)"',
                                (SOURCE / "cmake" / "product.cmake").read_text()).group(1)
        cls.out = cls.build / "release" / cls.version
        cls.unpacked = folder / "unpacked"

    @classmethod
    def tearDownClass(cls):
        cls.tsa.__exit__()
        cls.scratch.cleanup()

    def setUp(self):
        if self.result.returncode != 0:
            self.fail("release.sh failed:\n" + self.result.stdout[-3000:] + self.result.stderr[-3000:])

    def shipped_programs(self):
        """Every PE file the installer carries, at any depth: itself, the
        archive's programs, and what the package places."""
        installer = self.out / "orvelsetup.exe"
        archive = next(data for (name, _lang, data) in Resources(installer).of_type("ALLNEED"))
        self.unpacked.mkdir(exist_ok=True)
        (self.unpacked / "MainWin.zip").write_bytes(archive)
        with zipfile.ZipFile(self.unpacked / "MainWin.zip") as z:
            z.extractall(self.unpacked / "archive")
        run("7z", "x", "-y", f"-o{self.unpacked / 'package'}",
            self.unpacked / "archive" / "devurevuveZE.exe")
        found = [installer] + sorted(p for p in self.unpacked.rglob("*")
                                     if p.is_file() and p.suffix != ".zip"
                                     and is_program(p))
        return found

    def test_every_shipped_program_verifies_with_a_time_stamp(self):
        programs = self.shipped_programs()
        names = {p.name for p in programs}
        for expected in ("orvelsetup.exe", "unists.exe", "devurevuveZE.exe", "orvelbrsvgw.exe",
                         "libcef.dll", "libEGL.dll", "libGLESv2.dll", "d3dcompiler_47.dll"):
            self.assertIn(expected, names)
        for program in programs:
            with self.subTest(program.name):
                out = verify(program, self.publisher, self.tsa)
                self.assertIn("Signature verification: ok", out)
                self.assertIn("Timestamp Server Signature verification: ok", out)
                self.assertIn("Subject: /O=Tarnwick/CN=Tarnwick Releases", out)

    def test_the_package_holds_the_release_client(self):
        self.shipped_programs()
        client = (self.unpacked / "package" / "orvelbrsvgw.exe").read_bytes()
        for host in ("portal.brisvane.example", "play.brisvane.example", "pay.brisvane.example"):
            self.assertIn(host.encode("utf-16-le"), client)
        self.assertNotIn("127.0.0.2".encode("utf-16-le"), client)
        self.assertNotIn(b"--disable-gpu", client)
        # The report key as the settings file has it: ";", "\\" and "$" untouched.
        installer = (self.out / "orvelsetup.exe").read_bytes()
        self.assertIn(REPORT_KEY.encode("utf-16-le"), installer)

    def test_sums_and_manifest_name_what_is_there(self):
        files = sorted(p.name for p in self.out.iterdir())
        symbols = f"symbols-{self.version}.zip"
        self.assertEqual(files, sorted(["orvelsetup.exe", symbols, "manifest.txt", "SHA256SUMS"]))
        sums = dict(reversed(line.split("  ")) for line in
                    (self.out / "SHA256SUMS").read_text().splitlines())
        self.assertEqual(sorted(sums), sorted(["orvelsetup.exe", symbols, "manifest.txt"]))
        for name, digest in sums.items():
            self.assertEqual(hashlib.sha256((self.out / name).read_bytes()).hexdigest(), digest)
        manifest = (self.out / "manifest.txt").read_text()
        self.assertIn(f"version: {self.version}\n", manifest)
        self.assertIn(f"commit: {self.commit}\n", manifest)
        self.assertIn("signer: /O=Tarnwick/CN=Tarnwick Releases\n", manifest)
        self.assertRegex(manifest, r"installer time stamp: \w+ +\d+ [\d:]+ \d{4} GMT")
        for key, host in HOSTS.items():
            self.assertIn(f"{key}: {host}\n", manifest)
        self.assertIn(f"  {sums['orvelsetup.exe']}  orvelsetup.exe\n", manifest)
        self.assertNotIn("Hk4", manifest, "the report key is a secret")
        self.assertTrue(zipfile.is_zipfile(self.out / symbols))

    def test_installer_tree_refuses_a_stage_with_other_settings(self):
        # The win64 stage of a demo build put where the release's stage was.
        trees = self.build / "release-trees"
        record = trees / "win64" / "stage" / "build-settings.txt"
        kept = record.read_text()
        try:
            record.write_text(kept.replace("portal.brisvane.example", "127.0.0.2")
                              .replace("release = ON", "release = OFF"))
            r = subprocess.run(["cmake", "--build", str(trees / "win32"), "--target", "orvelsetup"],
                               capture_output=True, text=True, env=self.env)
            self.assertNotEqual(r.returncode, 0)
            self.assertIn('kPortalOrigin: staged L"https://127.0.0.2", '
                          'this tree L"https://portal.brisvane.example"', r.stdout + r.stderr)
            self.assertIn("release: staged OFF, this tree ON", r.stdout + r.stderr)
        finally:
            record.write_text(kept)


if __name__ == "__main__":
    unittest.main()
