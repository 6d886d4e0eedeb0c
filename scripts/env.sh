# Shared paths of the build and test scripts; sourced, not run.
ORVEL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ORVEL_CACHE=${ORVEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvel}
ORVEL_BUILD=${ORVEL_BUILD:-$ORVEL_ROOT/build}
export ORVEL_ROOT ORVEL_CACHE ORVEL_BUILD
# The Python harness package (tests/lib/orvel) for every script, test and bench.
case ":${PYTHONPATH:-}:" in *":$ORVEL_ROOT/tests/lib:"*) ;; *) PYTHONPATH=$ORVEL_ROOT/tests/lib${PYTHONPATH:+:$PYTHONPATH} ;; esac
export PYTHONPATH

need() {  # need <command> <debian package>
  command -v "$1" >/dev/null 2>&1 || { echo "error: '$1' not found; install the Debian package '$2' (scripts/setup.sh does it)" >&2; exit 1; }
}
