#!/usr/bin/env bash
# Signs a program or library in place (Authenticode, SHA-256).
# sign_file.sh <osslsigncode> <source dir> [flags] [osslsigncode options...] -- <file>
#   --timestamp URL   RFC 3161 time stamp from URL on the signature; without
#                     one the signing time is the build's, so a rebuild of
#                     the same bytes gives the same signature
#   --command PROG    PROG signs instead of osslsigncode: it gets a copy of
#                     the file as its one argument and signs it in place
#                     (ORVEL_SIGNING_TIMESTAMP_URL in its environment)
#   --timeout SECONDS bound of one signing attempt (a silent time-stamp
#                     service would hold the build for ever), default 120
#   --release         the result must verify, with a time stamp that
#                     verifies, and no throwaway certificate in its chain
#   --ca FILE, --tsa-ca FILE  roots of that check (default: the system's)
# sign_file.sh @<file> <file to sign>: the arguments up to "--" from the
# file, one a line.
set -euo pipefail
if [[ $1 == @* ]]; then
  mapfile -t from_file <"${1#@}"
  set -- "${from_file[@]}" "${@:2}"
fi
tool=$1 source_dir=$2; shift 2
timestamp= command= timeout=120 release= ca= tsa_ca=
while [ $# -gt 0 ]; do
  case $1 in
    --timestamp) timestamp=$2; shift 2 ;;
    --command) command=$2; shift 2 ;;
    --timeout) timeout=$2; shift 2 ;;
    --release) release=1; shift ;;
    --ca) ca=$2; shift 2 ;;
    --tsa-ca) tsa_ca=$2; shift 2 ;;
    *) break ;;
  esac
done
options=()
while [ "$1" != "--" ]; do options+=("$1"); shift; done
file=$2
# Beside the file, with its name last: signers that go by the extension see it.
work=$(dirname "$file")/signing.$(basename "$file")
trap 'rm -f "$work" "$work.sig"' EXIT

sign_once() {
  rm -f "$work"
  if [ -n "$command" ]; then
    cp "$file" "$work"
    ORVEL_SIGNING_TIMESTAMP_URL=$timestamp timeout "$timeout" "$command" "$work" 2>&1
  elif [ -n "$timestamp" ]; then
    timeout "$timeout" "$tool" sign "${options[@]}" -h sha256 -ts "$timestamp" \
      -in "$file" -out "$work" 2>&1
  else
    local when
    when=$("$(dirname "$0")/build_epoch.sh" "$source_dir")
    timeout "$timeout" "$tool" sign "${options[@]}" -h sha256 -time "$when" \
      -in "$file" -out "$work" 2>&1
  fi
}

# A time-stamp service can fail for a moment: two more tries.
tries=1
[ -n "$timestamp" ] && [ -z "$command" ] && tries=3
for try in $(seq "$tries"); do
  out=$(sign_once) && break
  rc=$?
  [ $rc = 124 ] && out+=$'\n'"no answer within ${timeout} s${timestamp:+ (time-stamp service $timestamp)}"
  if [ "$try" = "$tries" ]; then
    echo "error: signing $file failed${command:+ (signing command $command)}:" >&2
    echo "$out" >&2
    exit 1
  fi
done

# Authenticode digest of a file (the bytes a signature covers), as
# osslsigncode computes it: <file> <digest algorithm>.
digest_of() {
  "$tool" extract-data -h "$2" -in "$1" -out "$work.sig" >/dev/null 2>&1 &&
    openssl asn1parse -inform DER -in "$work.sig" | sed -n 's/.*OCTET STRING *\[HEX DUMP\]://p' | tail -1
}
# A command may end well and sign nothing, or sign other bytes than it got.
if [ -n "$command" ]; then
  signed=$("$tool" verify -in "$work" 2>&1) || true
  algorithm=$(sed -n 's/^Message digest algorithm *: *//p' <<<"$signed" | head -1 | tr A-Z a-z)
  if [ -z "$algorithm" ]; then
    echo "error: the signing command $command ended well but left $file unsigned" >&2
    exit 1
  fi
  inside=$(sed -n 's/^Current message digest *: *//p' <<<"$signed" | head -1 | tr -d ' ')
  if [ "$inside" != "$(digest_of "$file" "$algorithm")" ]; then
    echo "error: the signing command $command signed other bytes than $file" >&2
    exit 1
  fi
fi
rm -f "$work.sig"
if [ -n "$release" ]; then
  verify=("$tool" verify -in "$work")
  [ -z "$ca" ] || verify+=(-CAfile "$ca")
  [ -z "$tsa_ca" ] || verify+=(-TSA-CAfile "$tsa_ca")
  check=$("${verify[@]}" 2>&1) || true
  fault=
  if ! grep -q "^Signature verification: ok" <<<"$check"; then
    fault="its signature does not verify${ca:+ against $ca}"
  # osslsigncode still says "Succeeded" when the time stamp fails: it then
  # checks the certificate at the current time instead.
  elif ! grep -q "^Timestamp Server Signature verification: ok" <<<"$check"; then
    fault="it has no time stamp that verifies${tsa_ca:+ against $tsa_ca} (one that does not match the file counts as none)"
  elif grep -qi "throwaway" <<<"$check"; then
    fault="it is signed with a test build's throwaway certificate"
  fi
  if [ -n "$fault" ]; then
    echo "error: a release signature of $file is refused: $fault" >&2
    grep -E "verification|Subject|Issuer|Timestamp time" <<<"$check" | sed 's/^/  /' >&2 || true
    exit 1
  fi
fi
mv -f "$work" "$file"
