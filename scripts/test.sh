#!/usr/bin/env bash
# The full test run: set-up, build, then every tier. With an argument, one
# tier only: unit (native unit tests, fuzz runs, format), wine (Windows test
# programs under Wine), e2e (the real programs under Wine + Xvfb),
# reproducible (the product trees built again elsewhere, compared byte for
# byte with this build: one more win64 + win32 build), release (one release
# by scripts/release.sh through a SoftHSM2 token and a loopback time-stamp
# service: the product trees once more, in release mode). The Wine tiers run in
# a network namespace of their own (scripts/harness.sh), so two runs, or a
# run and the demo, can go on at once.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"
tiers=("$@")
[ ${#tiers[@]} -gt 0 ] || tiers=(unit wine e2e reproducible release)
source "$here/netns.sh"
for tier in "${tiers[@]}"; do  # before the build: at once when no namespace can be made
  case $tier in wine|e2e|release) netns_private || netns_unshare_options >/dev/null ;; esac
done
"$here/setup.sh"
"$here/build.sh"
jobs=${ORVEL_JOBS:-$(nproc)}
status=0
for tier in "${tiers[@]}"; do
  echo "== tests: $tier"
  case $tier in
    unit)
      ctest --test-dir "$ORVEL_BUILD/native" -L unit -j "$jobs" --output-on-failure --no-tests=ignore || status=1
      ctest --test-dir "$ORVEL_BUILD/fuzz" -L fuzz -j "$jobs" --output-on-failure --no-tests=ignore || status=1 ;;
    wine|e2e)
      # The e2e tests each drive a real engine and real windows: one at a
      # time, so a small machine gives each the time its checks assume.
      j=$jobs; [ "$tier" = e2e ] && j=1
      "$here/harness.sh" bash -c "
        rc=0
        for tree in win64 win32; do
          ctest --test-dir '$ORVEL_BUILD'/\$tree -L $tier -j $j --output-on-failure --no-tests=ignore || rc=1
        done
        exit \$rc" || status=1 ;;
    reproducible)
      "$here/check-reproducible.sh" "$ORVEL_BUILD" || status=1 ;;
    release)
      ctest --test-dir "$ORVEL_BUILD/native" -L release --output-on-failure || status=1 ;;
    *) echo "error: unknown tier '$tier' (unit, wine, e2e, reproducible, release)" >&2; exit 2 ;;
  esac
done
[ $status = 0 ] && echo "== all tests passed" || echo "== some tests FAILED"
exit $status
