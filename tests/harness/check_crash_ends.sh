#!/usr/bin/env bash
# A faulting Windows program ends by itself with a non-zero code.
set -u
timeout 60 wine "$1" >/dev/null 2>&1
rc=$?
if [ $rc = 124 ]; then echo "crashing program did not end within 60 s (debugger waiting?)"; exit 1; fi
if [ $rc = 0 ]; then echo "crashing program reported success"; exit 1; fi
echo "crash ended with code $rc"
