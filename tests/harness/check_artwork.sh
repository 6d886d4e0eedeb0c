#!/usr/bin/env bash
# The staged start artwork is the one drawn for the tree's product version,
# and the version is on it: another version draws another picture.
# check_artwork.sh <draw_resources.py> <staged main1.png> <version>
set -euo pipefail
draw=$1 staged=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$draw" --artwork "$work/want.png" "$version"
cmp -s "$staged" "$work/want.png" || { echo "$staged is not the artwork of version $version"; exit 1; }
"$draw" --artwork "$work/other.png" 9.9.9.9
if cmp -s "$work/want.png" "$work/other.png"; then echo "the artwork does not show the version"; exit 1; fi
echo "$staged shows version $version"
