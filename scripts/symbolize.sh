#!/usr/bin/env bash
# Turns a crash record's addresses into function, file and line with the
# symbol archive of its build (scripts/collect-symbols.sh); refuses a record
# whose build ids the archive does not hold. Details in symbolize.py.
#   scripts/symbolize.sh RECORD SYMBOLS
exec python3 "$(dirname "$0")/symbolize.py" "$@"
