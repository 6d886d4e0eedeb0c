#!/usr/bin/env bash
# Makes the development update key of test and demo builds: update-private.pem
# (what scripts/make-update.sh signs with) and update-public.pem (what the
# client is built with). Kept when present; made whole or not at all.
# make_update_key.sh <openssl> <dir>
set -euo pipefail
openssl=$1 dir=$2
[ -f "$dir/update-public.pem" ] && exit 0
mkdir -p "$(dirname "$dir")"
work=$(mktemp -d "$dir.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$openssl" genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:3072 -out "$work/update-private.pem" 2>/dev/null
chmod 600 "$work/update-private.pem"
"$openssl" pkey -in "$work/update-private.pem" -pubout -out "$work/update-public.pem"
echo "Development update key: test and demo builds only, never a release." >"$work/README"
# Another build may have made one meanwhile: the first one stays.
mv -T "$work" "$dir" 2>/dev/null || true
