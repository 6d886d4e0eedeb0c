#!/usr/bin/env bash
# Stops the installer's build when the staged client was built with other
# settings than this tree, naming each difference.
# check_stage_settings.sh <stage dir> <record name> <this tree's record>
set -euo pipefail
stage=$1 name=$2 own=$3
if [ ! -f "$stage/orvelbrsvgw.exe" ]; then
  echo "error: the client is not staged: $stage/orvelbrsvgw.exe is missing." \
    "Build the win64 tree first (scripts/build.sh win64 win32)." >&2
  exit 1
fi
if [ ! -f "$stage/$name" ]; then
  echo "error: the stage $stage has no $name, so its settings are unknown:" \
    "build the win64 tree again (scripts/build.sh win64)." >&2
  exit 1
fi
# "name = value" lines, and the "<type> kName[] = value;" lines of the header.
settings() {
  sed -n 's/^\([^=]* \)\{0,1\}\([A-Za-z0-9_][A-Za-z0-9_]*\)\(\[\]\)\{0,1\} = \(.*\)$/\2\t\4/p' "$1" |
    sed 's/;$//' | LC_ALL=C sort
}
differences=$(LC_ALL=C join -t $'\t' -a1 -a2 -e '(none)' -o 0,1.2,2.2 \
  <(settings "$stage/$name") <(settings "$own") |
  awk -F '\t' '$2 != $3 { printf "  %s: staged %s, this tree %s\n", $1, $2, $3 }')
if [ -n "$differences" ]; then
  echo "error: the staged client in $stage was built with other settings than this tree:" >&2
  echo "$differences" >&2
  echo "Configure both trees with the same settings (scripts/release.sh does it) and build the win64 tree again." >&2
  exit 1
fi
