#!/usr/bin/env bash
# Runs a test module of this folder in a network namespace of its own: the
# time-stamp service of the signing and release tests listens on its loopback.
# run_in_netns.sh <module> (test_signing, test_release)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/env.sh"
source "$here/../../scripts/netns.sh"
netns_reexec "$0" "$@"
cd "$here"
PYTHONDONTWRITEBYTECODE=1 exec python3 -m unittest -v "$@"
