#!/usr/bin/env bash
# Fails on any pyflakes finding in the project's own Python files.
set -euo pipefail
files=$(git ls-files -co --exclude-standard -- '*.py' | grep -v '^build/' || true)
[ -z "$files" ] && exit 0
# shellcheck disable=SC2086
"$1" $files
