#!/usr/bin/env bash
# Makes a fresh Wine prefix in ORVEL_SCRATCH that looks like a Windows desktop
# to programs: Windows font families, an audio endpoint, no crash debugger.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"
source "$here/wine-env.sh"
need wine wine
fonts=$ORVEL_CACHE/fonts-v1
[ -f "$fonts/.done" ] || "$here/setup-fonts.sh"

rm -rf "$WINEPREFIX" "$HOME"
mkdir -p "$HOME"
# ALSA null device: Wine gets an audio endpoint without sound hardware.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$HOME/.asoundrc"
wineboot -i >/dev/null 2>&1
wineserver -w
cp "$fonts"/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
wine regedit /S "$(winepath -w "$fonts/fonts.reg")" >/dev/null 2>&1
wineserver -w
# The run's throwaway root, trusted by this prefix only, as a publisher's
# public CA is on Windows: the loopback sites serve TLS with it.
pki=${ORVEL_TEST_PKI:-$ORVEL_SCRATCH/pki}
python3 -m orvel.test_pki "$pki" >/dev/null
wine regedit /S "$(winepath -w "$pki/ca.reg")" >/dev/null 2>&1
wineserver -w
