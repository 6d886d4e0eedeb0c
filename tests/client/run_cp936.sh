#!/usr/bin/env bash
# Runs a Windows program under Wine with the ANSI code page 936 (Simplified
# Chinese): a zh_CN.UTF-8 locale built into a private folder, no system change.
set -euo pipefail
locales=${ORVEL_SCRATCH:-${TMPDIR:-/tmp}}/orvel-locales
if [ ! -d "$locales/zh_CN.UTF-8" ]; then
  mkdir -p "$locales"
  localedef -i zh_CN -f UTF-8 "$locales/zh_CN.UTF-8" 2>/dev/null || [ -d "$locales/zh_CN.UTF-8" ]
fi
ORVEL_EXPECT_ACP=936 LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 LOCPATH=$locales exec wine "$@"
