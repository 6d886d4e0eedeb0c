#!/usr/bin/env bash
# scripts/release.sh refuses, before anything is built, a settings file it
# cannot trust (unknown, repeated or malformed lines, missing files), a
# work tree with changes, a checkout without the symbol collector, an
# existing release folder, and every setting a release configure refuses
# (demo values, a throwaway certificate, no time-stamp service). The
# settings file is read, never run.
# check_release_refusals.sh <source dir>
set -euo pipefail
src=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The source as it stands, committed in a repository of its own: the
# release's clean-tree check looks at that one.
repo=$scratch/src
mkdir "$repo"
(cd "$src" && git ls-files -co --exclude-standard -z | xargs -0 cp --parents -t "$repo")
git -C "$repo" init -q
git -C "$repo" -c user.name=t -c user.email=t@example add -A
git -C "$repo" -c user.name=t -c user.email=t@example commit -qm source
commit_all() { git -C "$repo" -c user.name=t -c user.email=t@example commit -qam "$1"; }
export ORVEL_BUILD=$scratch/build

# A publisher's certificate (not the throwaway one) and the test builds' one.
openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/O=Tarnwick/CN=Tarnwick Releases" \
  -keyout "$scratch/publisher.key" -out "$scratch/publisher.pem" 2>/dev/null
"$src/cmake/make_test_certificate.sh" openssl "$scratch/throwaway"
good="ORVEL_PORTAL_HOST=portal.example
ORVEL_GAME_HOST=game.example
ORVEL_PAYMENT_HOST=pay.example
ORVEL_LOG_SERVICE_HOST=log.example
ORVEL_URL_INFO_ABOUT=https://portal.example/
ORVEL_REPORT_SIGNING_KEY=Zq7-real-key
# files relative to this one
ORVEL_SIGNING_CERT=publisher.pem
ORVEL_SIGNING_KEY=publisher.key
ORVEL_SIGNING_TIMESTAMP_URL=http://ts.example/"

failures=0
refused() {  # refused <what> <expected message> <settings text>
  local what=$1 want=$2 out rc=0
  printf '%s\n' "$3" >"$scratch/release.settings"
  out=$("$repo/scripts/release.sh" "$scratch/release.settings" 2>&1) || rc=$?
  [ -z "${SHOW:-}" ] || echo "$out"
  local built
  # (CMake's compiler checks leave programs of their own in CMakeFiles.)
  built=$(find "$ORVEL_BUILD" -name CMakeFiles -prune -o \( -name '*.obj' -o -name '*.exe' \) -print \
    2>/dev/null | head -1) || true
  if [ $rc = 0 ] || ! grep -qF -- "$want" <<<"$out" || [ -n "$built" ]; then
    echo "FAIL $what: expected a refusal '$want' and nothing built (rc $rc${built:+, built $built}):"
    tail -8 <<<"$out" | sed 's/^/  /'
    failures=$((failures + 1))
  else
    echo "ok   $what"
  fi
}

refused "unknown setting" "unknown setting ORVEL_PORTAL_HOSTS" "$good
ORVEL_PORTAL_HOSTS=portal.example"
refused "repeated setting" ":11: ORVEL_GAME_HOST is set twice" "$good
ORVEL_GAME_HOST=other.example"
refused "a shell line" "not NAME=VALUE: touch $scratch/ran" "$good
touch $scratch/ran"
refused "export form" "not NAME=VALUE: export ORVEL_X=1" "export ORVEL_X=1"
refused "missing file" "ORVEL_SIGNING_KEY: no file '$scratch/none.key'" "${good/publisher.key/none.key}"

# The tree: the symbol collector first, then changes in it.
if [ ! -e "$repo/scripts/collect-symbols.sh" ]; then
  refused "no symbol collector" "collect-symbols.sh is missing" "$good"
  # A stand-in from here on; the real one makes the archive.
  printf '#!/bin/sh\necho stand-in >"$2"\n' >"$repo/scripts/collect-symbols.sh"
  chmod +x "$repo/scripts/collect-symbols.sh"
  git -C "$repo" add scripts/collect-symbols.sh
  commit_all "stand-in symbol collector"
fi
echo "// changed" >>"$repo/client/main.cpp"
refused "changed file" "M client/main.cpp" "$good"
git -C "$repo" checkout -q client/main.cpp
touch "$repo/stray.cpp"
refused "untracked file" "?? stray.cpp" "$good"
rm "$repo/stray.cpp"

# What the configure refuses, with the settings file's own words.
refused "demo host" "needs a real ORVEL_PORTAL_HOST" "${good/portal.example
/127.0.0.2
}"
refused "left out: the demo key" "needs -DORVEL_REPORT_SIGNING_KEY" "${good/ORVEL_REPORT_SIGNING_KEY=Zq7-real-key/}"
refused "throwaway certificate" "throwaway certificate" "$(sed -e "s|=publisher.pem|=$scratch/throwaway/code-signing.pem|" \
  -e "s|=publisher.key|=$scratch/throwaway/code-signing.key|" <<<"$good")"
refused "no time stamp" "needs -DORVEL_SIGNING_TIMESTAMP_URL" "${good/ORVEL_SIGNING_TIMESTAMP_URL=http:\/\/ts.example\//}"
refused "no certificate" "needs the publisher's code-signing certificate" "$(grep -v '^ORVEL_SIGNING_\(CERT\|KEY\)=' <<<"$good")"
# A value is text, never run: it reaches the configure as it stands.
refused "command in a value" "ORVEL_GAME_HOST is a plain host name" "${good/game.example/\$(touch $scratch/ran)}"
[ ! -e "$scratch/ran" ] || { echo "FAIL the settings file was run"; failures=$((failures + 1)); }

mkdir -p "$ORVEL_BUILD/release/$(sed -n 's/^set(ORVEL_PRODUCT_VERSION "\(.*\)")$/\1/p' "$src/cmake/product.cmake")"
refused "released before" "exists: a version is released once" "$good"

[ $failures = 0 ] || { echo "$failures refusals missing"; exit 1; }
echo "release refusals checked"
