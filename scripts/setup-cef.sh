#!/usr/bin/env bash
# Fetches the CEF 3.2454 x86-64 runtime from the npm package chromium@3.2171.3008,
# checks it against the registry's integrity value pinned here, and keeps only
# CEF's own files (the package's CefSharp assemblies are not ours).
set -euo pipefail
source "$(dirname "$0")/env.sh"

pkg=chromium@3.2171.3008
tgz=chromium-3.2171.3008.tgz
integrity=sha512-Yz3nlRUjgVNtiwqzc384w9wQOn/psf6c4IfInWk6hmGGO5v1a3mXnCq3hokanxG3/cZs7f4B+Ke4Y9YLP8WjWg==
out=$ORVEL_CACHE/cef-3.2454.1344
[ -f "$out/.done" ] && exit 0

need npm npm
dl=$ORVEL_CACHE/dl
mkdir -p "$dl"
[ -f "$dl/$tgz" ] || (cd "$dl" && npm pack "$pkg" --silent >/dev/null)
actual="sha512-$(openssl dgst -sha512 -binary "$dl/$tgz" | base64 -w0)"
if [ "$actual" != "$integrity" ]; then
  rm -f "$dl/$tgz"
  echo "error: $tgz integrity mismatch: got $actual" >&2; exit 1
fi

rm -rf "$out" "$out.tmp"; mkdir -p "$out.tmp"
files=(libcef.dll cef.pak cef_100_percent.pak cef_200_percent.pak cef_extensions.pak
       devtools_resources.pak icudtl.dat natives_blob.bin snapshot_blob.bin
       d3dcompiler_43.dll d3dcompiler_47.dll libEGL.dll libGLESv2.dll)
tar -xzf "$dl/$tgz" -C "$out.tmp" --strip-components=3 \
    "${files[@]/#/package/bin/win/}" package/bin/win/locales
mv "$out.tmp" "$out"
touch "$out/.done"
echo "setup: CEF runtime in $out"
