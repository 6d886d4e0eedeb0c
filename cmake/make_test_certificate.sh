#!/usr/bin/env bash
# Makes the throwaway code-signing certificate of test and demo builds: a CA
# (ca.pem; its key is discarded once it has issued the one certificate) and
# code-signing.pem/.key. Kept when present; made whole or not at all.
# make_test_certificate.sh <openssl> <dir>
set -euo pipefail
openssl=$1 dir=$2
[ -f "$dir/code-signing.key" ] && exit 0
mkdir -p "$(dirname "$dir")"
work=$(mktemp -d "$dir.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
quiet() { "$@" >log 2>&1 || { cat log >&2; exit 1; }; }
quiet "$openssl" req -x509 -newkey rsa:3072 -nodes -sha256 -days 3650 -keyout ca.key -out ca.pem \
  -subj "/O=Tarnwick/CN=Brisvane test CA (throwaway, not for release)" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
quiet "$openssl" req -newkey rsa:3072 -nodes -keyout code-signing.key -out code-signing.csr \
  -subj "/O=Tarnwick/CN=Tarnwick (test build)"
printf '%s\n' "basicConstraints=critical,CA:FALSE" "keyUsage=critical,digitalSignature" \
  "extendedKeyUsage=codeSigning" >leaf.ext
quiet "$openssl" x509 -req -sha256 -days 3650 -in code-signing.csr -CA ca.pem -CAkey ca.key \
  -set_serial "0x$("$openssl" rand -hex 8)" -extfile leaf.ext -out code-signing.pem
rm -f ca.key code-signing.csr leaf.ext log
chmod 600 code-signing.key
cd /
# Another build may have made one meanwhile: the first one stays.
mv -T "$work" "$dir" 2>/dev/null || true
