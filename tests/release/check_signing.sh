#!/usr/bin/env bash
# The release signing tests, in a network namespace of their own: the
# time-stamp service listens on its loopback.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/netns.sh"
netns_reexec "$0" "$@"
cd "$here"
PYTHONDONTWRITEBYTECODE=1 exec python3 -m unittest -v test_signing "$@"
