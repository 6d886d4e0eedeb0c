#!/usr/bin/env bash
# Soak of the real client: bench/soak/run.sh [runs] [--jobs J] [--heap-check]
# (after scripts/build.sh win64; the private networks need root or user namespaces).
# Runs whole sessions (start, login page, game window, back, close) in J
# harnesses side by side, each in a network namespace of its own, and prints
# the clean ends, other exit codes, hangs, failed steps and crash records per
# run count. Not part of the tests. ORVEL_SOAK_CPUS (e.g. 0-3) pins it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/scripts/env.sh"
runs=200 jobs=4 heap=
while [ $# -gt 0 ]; do
  case $1 in
    --jobs) jobs=$2; shift 2 ;;
    --heap-check) heap=--heap-check; shift ;;
    *) runs=$1; shift ;;
  esac
done
[ -f "$ORVEL_BUILD/win64/stage/orvelbrsvgw.exe" ] ||
  { echo "error: no staged client: run scripts/build.sh win64" >&2; exit 2; }
out=${ORVEL_SOAK_OUT:-$ORVEL_BUILD/soak/$(date -u +%Y%m%d-%H%M%S)}
mkdir -p "$out"
pin=()
[ -n "${ORVEL_SOAK_CPUS:-}" ] && pin=(taskset -c "$ORVEL_SOAK_CPUS")
pids=()
for ((j = 0; j < jobs; j++)); do
  share=$(( runs / jobs + (j < runs % jobs ? 1 : 0) ))
  [ "$share" -gt 0 ] || continue
  # Each harness has a network namespace and an X display of its own.
  "${pin[@]}" "$root/scripts/harness.sh" python3 "$here/soak.py" --runs "$share" \
    --out "$out/worker-$j" $heap >"$out/worker-$j.jsonl" 2>"$out/worker-$j.err" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done
python3 "$here/summary.py" "$out"
