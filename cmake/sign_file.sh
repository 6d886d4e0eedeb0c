#!/usr/bin/env bash
# Signs a program in place (Authenticode, SHA-256) at the build's time, so a
# rebuild of the same bytes gives the same signature.
# sign_file.sh <osslsigncode> <source dir> <osslsigncode options...> -- <file>
set -euo pipefail
tool=$1 source_dir=$2; shift 2
options=()
while [ "$1" != "--" ]; do options+=("$1"); shift; done
file=$2
when=$("$(dirname "$0")/build_epoch.sh" "$source_dir")
rm -f "$file.signing"
if ! out=$("$tool" sign "${options[@]}" -h sha256 -time "$when" -in "$file" -out "$file.signing" 2>&1); then
  echo "error: signing $file failed:" >&2
  echo "$out" >&2
  rm -f "$file.signing"
  exit 1
fi
mv -f "$file.signing" "$file"
