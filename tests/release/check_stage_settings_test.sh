#!/usr/bin/env bash
# cmake/check_stage_settings.sh lets the installer's tree pack a stage only
# when its settings record equals the tree's own, and names each difference
# (a changed, a missing and an added setting); a stage without a client or
# without a record is refused with what to build.
set -euo pipefail
check=$1/cmake/check_stage_settings.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
record='version = 1.1.5.1
release = ON
// Generated
namespace settings {
inline constexpr const wchar_t kPortalHost[] = L"portal.example";
inline constexpr const char kExtraClientSwitches[] = "";
}'
mkdir -p "$scratch/stage"
printf '%s\n' "$record" >"$scratch/own.txt"
failures=0
expect() {  # expect <what> <expected message or ""> <staged record or -> [no client]
  local what=$1 want=$2 out rc=0
  rm -f "$scratch/stage/build-settings.txt"
  [ "$3" = - ] || printf '%s\n' "$3" >"$scratch/stage/build-settings.txt"
  if [ -n "${4:-}" ]; then rm -f "$scratch/stage/orvelbrsvgw.exe"; else touch "$scratch/stage/orvelbrsvgw.exe"; fi
  out=$("$check" "$scratch/stage" build-settings.txt "$scratch/own.txt" 2>&1) || rc=$?
  if { [ -z "$want" ] && [ $rc = 0 ]; } || { [ -n "$want" ] && [ $rc != 0 ] && grep -qF -- "$want" <<<"$out"; }; then
    echo "ok   $what"
  else
    echo "FAIL $what (rc $rc, wanted '${want:-success}'):"; sed 's/^/  /' <<<"$out"
    failures=$((failures + 1))
  fi
}
expect "same settings" "" "$record"
expect "demo host" 'kPortalHost: staged L"127.0.0.2", this tree L"portal.example"' "${record/portal.example/127.0.0.2}"
expect "demo build" "release: staged OFF, this tree ON" "${record/release = ON/release = OFF}"
expect "older version" "version: staged 1.1.5.0, this tree 1.1.5.1" "${record/1.1.5.1/1.1.5.0}"
expect "switches with spaces" 'kExtraClientSwitches: staged "--a --b", this tree ""' "${record/\[\] = \"\"/[] = \"--a --b\"}"
expect "setting only here" "kPortalHost: staged (none), this tree" "$(grep -v kPortalHost <<<"$record")"
expect "setting only staged" "kGameHost: staged L\"game.example\", this tree (none)" "$record
inline constexpr const wchar_t kGameHost[] = L\"game.example\";"
expect "value with ' = '" 'kPortalHost: staged L"a = b", this tree' "${record/portal.example/a = b}"
expect "no record" "has no build-settings.txt" -
expect "no client" "Build the win64 tree first" "$record" no-client
[ $failures = 0 ] || exit 1
echo "stage settings check checked"
