#!/usr/bin/env bash
# Runs a command inside a fresh Wine scratch area: a private network namespace
# (unless it already runs in one), a new prefix, a persistent wineserver and an
# Xvfb on a free display, all stopped at the end.
# Usage: scripts/harness.sh <command> [args...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/netns.sh"
netns_reexec "$0" "$@"
# The whole run without address-space randomisation: a 32-bit Wine process was
# seen to die by SIGSEGV in its loader before the program ran, and Wine's
# preloader wants its fixed address ranges free.
if [ -z "${ORVEL_FIXED_LAYOUT:-}" ] && command -v setarch >/dev/null; then
  export ORVEL_FIXED_LAYOUT=1
  exec setarch "$(uname -m)" -R "$0" "$@"
fi
source "$here/env.sh"
need Xvfb xvfb
need wineserver wine

export ORVEL_SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/orvel-run.XXXXXX")
# The run's TLS certificates (tests/lib/orvel/test_pki.py), made with the prefix.
export ORVEL_TEST_PKI=$ORVEL_SCRATCH/pki
source "$here/wine-env.sh"
xvfb_pid=
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [ -n "${ORVEL_KEEP_SCRATCH:-}" ] || rm -rf "$ORVEL_SCRATCH"
}
trap cleanup EXIT INT TERM

source "$here/xvfb.sh"
start_xvfb "$ORVEL_SCRATCH/xvfb.log"
xvfb_pid=$XVFB_PID

"$here/wine-prefix.sh"
# A pristine copy for tests that need a prefix of their own (tests/lib/orvel/winetest.py).
cp -a "$WINEPREFIX" "$ORVEL_SCRATCH/template"
export ORVEL_TEMPLATE_PREFIX=$ORVEL_SCRATCH/template
"$here/wine-up.sh"
"$@"
