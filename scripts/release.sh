#!/usr/bin/env bash
# Builds a release from one settings file and writes $ORVEL_BUILD/release/<version>/:
# the installer, the symbol archive, SHA256SUMS and manifest.txt.
#
#   scripts/release.sh SETTINGS
#
# SETTINGS holds lines NAME=VALUE (names from the table below; "#" starts a
# comment line). It is read, never run: a value is everything after the
# first "=", as it stands (no quotes, no variables); a relative file name is
# taken from the settings file's folder. Refused before anything is built:
# an unknown, repeated or malformed line, a missing file, a work tree with
# uncommitted or untracked files, a release folder that exists already, and
# whatever a release configure refuses (demo hosts or key, a throwaway or
# missing certificate, no time-stamp service). Both trees are built afresh
# in $ORVEL_BUILD/release-trees (win64, then win32, which packs win64's stage).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"
need cmake cmake
need ninja ninja-build
need git git
need osslsigncode osslsigncode

# Every setting a release file may name, and its kind:
#   shown   a value, written into the manifest
#   secret  a value, never written anywhere but the build trees
#   file    a file name; must exist
release_settings=(
  ORVEL_PORTAL_HOST shown
  ORVEL_GAME_HOST shown
  ORVEL_PAYMENT_HOST shown
  ORVEL_LOG_SERVICE_HOST shown
  ORVEL_URL_INFO_ABOUT shown
  ORVEL_REPORT_SIGNING_KEY secret
  ORVEL_SIGNING_PKCS12 file
  ORVEL_SIGNING_PASSWORD_FILE file
  ORVEL_SIGNING_CERT file
  ORVEL_SIGNING_KEY file
  ORVEL_SIGNING_PKCS11_MODULE file
  ORVEL_SIGNING_PKCS11_KEY shown
  ORVEL_SIGNING_PKCS11_ENGINE file
  ORVEL_SIGNING_COMMAND file
  ORVEL_SIGNING_TIMESTAMP_URL shown
  ORVEL_SIGNING_TIMEOUT shown
  ORVEL_SIGNING_CA_FILE file
  ORVEL_SIGNING_TSA_CA_FILE file
)

fail() { echo "error: $*" >&2; exit 1; }
[ $# = 1 ] || { echo "usage: $0 SETTINGS (lines NAME=VALUE; see the README's \"Releasing\")" >&2; exit 2; }
settings=$1
[ -f "$settings" ] && [ -r "$settings" ] || fail "no readable settings file '$settings'"
settings_dir=$(cd "$(dirname "$settings")" && pwd)

declare -A kind=() value=()
for ((i = 0; i < ${#release_settings[@]}; i += 2)); do
  kind[${release_settings[i]}]=${release_settings[i + 1]}
done
order=()
n=0
while IFS= read -r line || [ -n "$line" ]; do
  n=$((n + 1))
  line=${line%$'\r'}
  [[ $line =~ ^[[:space:]]*(#.*)?$ ]] && continue
  [[ $line =~ ^([A-Z0-9_]+)=(.*)$ ]] || fail "$settings:$n: not NAME=VALUE: $line"
  name=${BASH_REMATCH[1]} val=${BASH_REMATCH[2]}
  [ -n "${kind[$name]:-}" ] || fail "$settings:$n: unknown setting $name (known: ${!kind[*]})"
  [ -z "${value[$name]+set}" ] || fail "$settings:$n: $name is set twice"
  if [ "${kind[$name]}" = file ] && [ -n "$val" ]; then
    [[ $val == /* ]] || val=$settings_dir/$val
    [ -f "$val" ] || fail "$settings:$n: $name: no file '$val'"
  fi
  value[$name]=$val
  order+=("$name")
done <"$settings"

cd "$ORVEL_ROOT"
git rev-parse --git-dir >/dev/null 2>&1 || fail "$ORVEL_ROOT is not a git work tree: a release names its commit"
dirty=$(git status --porcelain --untracked-files=normal)
if [ -n "$dirty" ]; then
  echo "error: the work tree has changes a release would not name by its commit:" >&2
  head -10 <<<"$dirty" | sed 's/^/  /' >&2
  echo "Commit or remove them (a release is built from a clean checkout)." >&2
  exit 1
fi
commit=$(git rev-parse HEAD)
collect=$here/collect-symbols.sh
[ -x "$collect" ] || fail "$collect is missing: this checkout cannot make the symbol archive a release ships with"

trees=$ORVEL_BUILD/release-trees
rm -rf "$trees"
mkdir -p "$trees"
# The settings reach both configures as an initial cache, not as arguments
# that every local user sees in the process list.
initial=$trees/release-settings.cmake
cmake_quoted() { local v=${1//\\/\\\\}; v=${v//\"/\\\"}; v=${v//\$/\\\$}; printf '"%s"' "$v"; }
(umask 077 && : >"$initial")
{
  echo 'set(ORVEL_RELEASE ON CACHE BOOL "")'
  for name in "${order[@]}"; do
    type=STRING
    [ "${kind[$name]}" = file ] && type=FILEPATH
    echo "set($name $(cmake_quoted "${value[$name]}") CACHE $type \"\")"
  done
} >>"$initial"
configure() {  # configure <preset> [extra defines]: prints the refusal, if any
  local preset=$1 out
  shift
  if ! out=$(cmake --preset "$preset" -B "$trees/$preset" -C "$initial" "$@" 2>&1); then
    echo "error: the $preset release configure refused the settings of $settings:" >&2
    sed -n '/CMake Error/,/^$/p' <<<"$out" | grep -v '^CMake Error\|^Call Stack\|^  [a-zA-Z/._]*:[0-9]* (' |
      sed '/^$/d' >&2
    exit 1
  fi
}
echo "== release: configuring win64 and win32 in $trees"
configure win64
configure win32 -DORVEL_CLIENT_PACKAGE_DIR="$trees/win64/stage"
version=$(sed -n 's/^version = //p' "$trees/win64/generated/orvel/stage_settings.txt")
[ -n "$version" ] || fail "no version in $trees/win64/generated/orvel/stage_settings.txt"
out=$ORVEL_BUILD/release/$version
[ ! -e "$out" ] || fail "$out exists: a version is released once (move it away to build it again)"

jobs=${ORVEL_JOBS:-$(nproc)}
echo "== release: building the client (win64)"
cmake --build "$trees/win64" -j "$jobs" --target orvel_client_stage
echo "== release: building the installer (win32)"
cmake --build "$trees/win32" -j "$jobs" --target orvelsetup

mkdir -p "$ORVEL_BUILD/release"
staging=$(mktemp -d "$ORVEL_BUILD/release/.$version.XXXXXX")
trap 'rm -rf "$staging"' EXIT
installer=$trees/win32/installer/orvelsetup.exe
cp "$installer" "$staging/orvelsetup.exe"
"$collect" "$trees" "$staging/symbols-$version.zip"
# The installer as shipped, checked once more as the build checked each signature.
verify=(osslsigncode verify -in "$staging/orvelsetup.exe")
[ -z "${value[ORVEL_SIGNING_CA_FILE]:-}" ] || verify+=(-CAfile "${value[ORVEL_SIGNING_CA_FILE]}")
[ -z "${value[ORVEL_SIGNING_TSA_CA_FILE]:-}" ] || verify+=(-TSA-CAfile "${value[ORVEL_SIGNING_TSA_CA_FILE]}")
checked=$("${verify[@]}" 2>&1) || true
grep -q "^Signature verification: ok" <<<"$checked" &&
  grep -q "^Timestamp Server Signature verification: ok" <<<"$checked" ||
  fail "the installer's signature or its time stamp does not verify:"$'\n'"$checked"
signer=$(sed -n '/^Signer.s certificate:/,/Subject:/s/^[[:space:]]*Subject: //p' <<<"$checked" | head -1)
stamped=$(sed -n 's/^[[:space:]]*Timestamp time: //p' <<<"$checked" | head -1)
{
  echo "product: $(sed -n 's/^set(ORVEL_PRODUCT_NAME "\(.*\)")$/\1/p' cmake/product.cmake)"
  echo "version: $version"
  echo "commit: $commit"
  echo "signer: $signer"
  echo "installer time stamp: $stamped"
  for name in "${order[@]}"; do
    [ "${kind[$name]}" = shown ] && echo "$name: ${value[$name]}"
  done
  echo "sha256:"
  (cd "$staging" && sha256sum orvelsetup.exe "symbols-$version.zip" | sed 's/^/  /')
} >"$staging/manifest.txt"
(cd "$staging" && sha256sum orvelsetup.exe "symbols-$version.zip" manifest.txt >SHA256SUMS)
chmod 755 "$staging"
mv -T "$staging" "$out"
trap - EXIT
echo "== release $version of $commit in $out"
cat "$out/manifest.txt"
