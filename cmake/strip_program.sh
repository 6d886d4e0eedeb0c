#!/usr/bin/env bash
# Moves a program's debug information into its symbol file and links that
# by name and CRC-32. objcopy stamps the PE header with SOURCE_DATE_EPOCH or
# else the current time: the build's time keeps rebuilds identical.
# strip_program.sh <objcopy> <source dir> <program> <symbol file>
set -euo pipefail
objcopy=$1 source_dir=$2 program=$3 symbols=$4
SOURCE_DATE_EPOCH=$("$(dirname "$0")/build_epoch.sh" "$source_dir")
export SOURCE_DATE_EPOCH
mkdir -p "$(dirname "$symbols")"
"$objcopy" --only-keep-debug "$program" "$symbols"
"$objcopy" --strip-all --add-gnu-debuglink="$symbols" "$program"
