#!/usr/bin/env bash
# Builds the test and demo prefix's fonts once into the cache.
set -euo pipefail
source "$(dirname "$0")/env.sh"
out=$ORVEL_CACHE/fonts-v1
[ -f "$out/.done" ] && exit 0
rm -rf "$out"
/usr/bin/python3 "$ORVEL_ROOT/scripts/make_fonts.py" "$out"
touch "$out/.done"
