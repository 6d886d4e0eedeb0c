"""A publisher's signing set-up made in a scratch folder, as the release
tests need it: a code-signing CA that is not the test builds' throwaway one,
a SoftHSM2 token whose key was made on the token (it never exists as a
file), the certificate chain of that key, a PIN file, and a signing command
that signs through the token the way a cloud signer's client would.

SoftHSM2 stands in for a hardware token or HSM: osslsigncode talks to it
through the same PKCS#11 engine and module options.
"""
import os
import subprocess
from pathlib import Path

SOFTHSM_MODULE = "/usr/lib/softhsm/libsofthsm2.so"
TOKEN_LABEL = "orvel-release"
KEY_LABEL = "code-signing"
PIN = "472913"


def run(*args, env=None, cwd=None):
    r = subprocess.run([str(a) for a in args], capture_output=True, text=True, env=env, cwd=cwd)
    if r.returncode != 0:
        raise RuntimeError(f"{args[0]} {args[1]} failed:\n{r.stdout}{r.stderr}")
    return r.stdout


def engine_path():
    out = run("openssl", "version", "-e")
    path = Path(out.split('"')[1]) / "pkcs11.so"
    if not path.exists():
        raise RuntimeError(f"{path} is missing: install libengine-pkcs11-openssl (scripts/setup.sh)")
    return path


class Publisher:
    def __init__(self, folder, subject="/O=Tarnwick/CN=Tarnwick Releases"):
        self.folder = Path(folder)
        self.folder.mkdir(parents=True, exist_ok=True)
        self.subject = subject
        self.ca = self.folder / "publisher-ca.pem"
        self.pin_file = self.folder / "pin"
        self.pin_file.write_text(PIN + "\n")
        self.module = Path(SOFTHSM_MODULE)
        if not self.module.exists():
            raise RuntimeError(f"{self.module} is missing: install softhsm2 (scripts/setup.sh)")
        self.engine = engine_path()
        self.env = dict(os.environ, SOFTHSM2_CONF=str(self.folder / "softhsm2.conf"),
                        OPENSSL_CONF="/dev/null")
        self._make_ca()
        self._make_token()
        self.chain = self.issue("token", self.folder / "token.csr")
        self.key_uri = f"pkcs11:token={TOKEN_LABEL};object={KEY_LABEL};type=private"
        self.command = self._make_command()

    def _make_ca(self):
        run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256", "-days", "30",
            "-keyout", self.folder / "publisher-ca.key", "-out", self.ca,
            "-subj", "/O=Tarnwick/CN=Tarnwick code-signing root",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
        (self.folder / "leaf.ext").write_text(
            "basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\n"
            "extendedKeyUsage=codeSigning\n")

    def _make_token(self):
        tokens = self.folder / "tokens"
        tokens.mkdir(exist_ok=True)
        Path(self.env["SOFTHSM2_CONF"]).write_text(
            f"directories.tokendir = {tokens}\nobjectstore.backend = file\nlog.level = ERROR\n")
        run("softhsm2-util", "--init-token", "--free", "--label", TOKEN_LABEL, "--pin", PIN,
            "--so-pin", "87654321", env=self.env)
        run("pkcs11-tool", "--module", self.module, "--token-label", TOKEN_LABEL, "--login",
            "--pin", PIN, "--keypairgen", "--key-type", "rsa:2048", "--id", "01",
            "--label", KEY_LABEL, env=self.env)
        # Set-up only: the PIN in the URI of this one request.
        run("openssl", "req", "-new", "-engine", "pkcs11", "-keyform", "engine", "-key",
            f"pkcs11:token={TOKEN_LABEL};object={KEY_LABEL};type=private;pin-value={PIN}",
            "-subj", self.subject, "-out", self.folder / "token.csr", env=self.env)

    def issue(self, name, csr=None, days=30):
        """A certificate from the publisher's CA (a fresh key in a file
        unless a request is given); returns the chain file (leaf, CA)."""
        leaf = self.folder / f"{name}.pem"
        if csr is None:
            csr = self.folder / f"{name}.csr"
            run("openssl", "req", "-newkey", "rsa:2048", "-nodes", "-subj", self.subject,
                "-keyout", self.folder / f"{name}.key", "-out", csr)
        run("openssl", "x509", "-req", "-sha256", "-days", days, "-in", csr, "-CA", self.ca,
            "-CAkey", self.folder / "publisher-ca.key", "-set_serial",
            "0x" + os.urandom(8).hex(), "-extfile", self.folder / "leaf.ext", "-out", leaf)
        chain = self.folder / f"{name}-chain.pem"
        chain.write_text(leaf.read_text() + self.ca.read_text())
        return chain

    def _make_command(self):
        """A signing command as a publisher writes one around a remote signer:
        given the file, it signs it in place, time-stamped from
        $ORVEL_SIGNING_TIMESTAMP_URL."""
        command = self.folder / "sign-through-token.sh"
        command.write_text(f"""#!/usr/bin/env bash
set -euo pipefail
file=$1
export SOFTHSM2_CONF='{self.env["SOFTHSM2_CONF"]}' OPENSSL_CONF=/dev/null
osslsigncode sign -pkcs11engine '{self.engine}' -pkcs11module '{self.module}' \\
  -certs '{self.chain}' -key '{self.key_uri}' -readpass '{self.pin_file}' -h sha256 \\
  ${{ORVEL_SIGNING_TIMESTAMP_URL:+-ts "$ORVEL_SIGNING_TIMESTAMP_URL"}} \\
  -in "$file" -out "$file.signed" >/dev/null
mv -f "$file.signed" "$file"
""")
        command.chmod(0o755)
        return command

    def token_options(self):
        """osslsigncode options that sign with the token's key."""
        return ["-pkcs11engine", str(self.engine), "-pkcs11module", str(self.module),
                "-certs", str(self.chain), "-key", self.key_uri, "-readpass", str(self.pin_file)]
