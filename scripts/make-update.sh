#!/usr/bin/env bash
# Publishes a built installer as an update: copies it into OUT_DIR as
# orvelsetup-<version>.exe and writes update.json (version, the installer's
# address, size, SHA-256) with its detached signature update.json.sig
# (RSA PKCS#1 v1.5, SHA-256) made with the update key's private half.
# Usage: scripts/make-update.sh INSTALLER OUT_DIR
# Settings (environment):
#   ORVEL_UPDATE_PRIVATE_KEY  private key (PEM); default: the build's development
#                             key, $ORVEL_BUILD/update-key/update-private.pem
#   ORVEL_UPDATE_BASE_URL     address of the folder OUT_DIR is served as; default:
#                             the folder of the client's manifest address
#   ORVEL_UPDATE_VERSION      default: the installer's own version record
# Serve OUT_DIR's three files at the manifest's folder with any web server.
set -euo pipefail
source "$(dirname "$0")/env.sh"
need openssl openssl
need python3 python3
[ $# -eq 2 ] || { echo "usage: $0 INSTALLER OUT_DIR" >&2; exit 2; }
installer=$1 out=$2
[ -f "$installer" ] || { echo "error: no installer '$installer'" >&2; exit 1; }
key=${ORVEL_UPDATE_PRIVATE_KEY:-$ORVEL_BUILD/update-key/update-private.pem}
[ -f "$key" ] || { echo "error: no update key '$key' (set ORVEL_UPDATE_PRIVATE_KEY)" >&2; exit 1; }
client_tree=$ORVEL_BUILD/win64
built_key=$client_tree/update-public.der
# A manifest the clients cannot verify would be ignored by every one of them.
if [ -f "$built_key" ] && ! cmp -s "$built_key" <(openssl pkey -in "$key" -pubout -outform DER); then
  echo "error: $key is not the key the client in $client_tree was built with" >&2
  exit 1
fi
version=${ORVEL_UPDATE_VERSION:-$(python3 - "$installer" <<'PY'
import sys
from orvel.pe_resources import Resources
record = Resources(sys.argv[1]).version()
print(record["fixed"][0] if record else "")
PY
)}
[[ $version =~ ^[0-9]{1,5}(\.[0-9]{1,5}){3}$ ]] || { echo "error: version '$version' is not four numbers" >&2; exit 1; }
base=${ORVEL_UPDATE_BASE_URL:-}
if [ -z "$base" ]; then
  manifest_url=$(sed -n 's/^ORVEL_UPDATE_MANIFEST_URL:STRING=//p' "$client_tree/CMakeCache.txt" 2>/dev/null || true)
  [ -n "$manifest_url" ] || { echo "error: set ORVEL_UPDATE_BASE_URL (no client tree in $client_tree)" >&2; exit 1; }
  base=${manifest_url%/*}
fi
base=${base%/}
[[ $base =~ ^https?://[A-Za-z0-9._:-]+(/[!-~]*)?$ && $base != *[\"\\#]* ]] ||
  { echo "error: '$base' is not an http(s) folder address" >&2; exit 1; }

name=orvelsetup-$version.exe
mkdir -p "$out"
cp "$installer" "$out/.$name.tmp"
size=$(stat -c %s "$out/.$name.tmp")
sha256=$(openssl dgst -sha256 -r "$out/.$name.tmp" | cut -d' ' -f1)
printf '{"version":"%s","installer":"%s/%s","size":%s,"sha256":"%s"}\n' \
  "$version" "$base" "$name" "$size" "$sha256" >"$out/.update.json.tmp"
openssl dgst -sha256 -sign "$key" -out "$out/.update.json.sig.tmp" "$out/.update.json.tmp"
openssl pkey -in "$key" -pubout -out "$out/.update-public.tmp"
openssl dgst -sha256 -verify "$out/.update-public.tmp" -signature "$out/.update.json.sig.tmp" \
  "$out/.update.json.tmp" >/dev/null
rm -f "$out/.update-public.tmp"
# The installer first: a manifest is never served before what it names.
mv -f "$out/.$name.tmp" "$out/$name"
mv -f "$out/.update.json.sig.tmp" "$out/update.json.sig"
mv -f "$out/.update.json.tmp" "$out/update.json"
echo "update $version: $out/update.json -> $base/$name ($size bytes)"
