#!/usr/bin/env bash
# Starts the prefix's wineserver for good (each later process start is then
# cheap) and Wine's own background processes, with harmless descriptors:
# started by a test's first program, the services and the desktop process
# would inherit its output pipes and keep whoever reads them waiting.
set -euo pipefail
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1
wine rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1
