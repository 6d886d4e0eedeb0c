#!/usr/bin/env bash
# Fails when a C++ file of the project's own differs from .clang-format.
set -euo pipefail
files=$(git ls-files -co --exclude-standard -- '*.cpp' '*.h' '*.cc' | grep -v '^build/' || true)
[ -z "$files" ] && exit 0
# shellcheck disable=SC2086
"$1" --dry-run --Werror $files
