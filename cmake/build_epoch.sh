#!/usr/bin/env bash
# Prints the time the build's outputs carry (signing time, archive entry
# times), so two builds of one commit agree: SOURCE_DATE_EPOCH when set,
# else the commit's time, else 1980-01-01 (the earliest ZIP time).
# build_epoch.sh <source dir>
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "$SOURCE_DATE_EPOCH"
else
  git -C "$1" log -1 --format=%ct 2>/dev/null || echo 315532800
fi
