#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian 12 machine.
# Idempotent: a second run only checks and returns.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

packages=(
  wine wine64 wine32:i386
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  mingw-w64-tools binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format
  googletest libgtest-dev libgmock-dev libpugixml-dev zlib1g-dev
  nsis xvfb xdotool x11-utils imagemagick
  fonts-liberation fonts-wqy-microhei python3 python3-fonttools python3-pil python3-pyflakes
  zip unzip libarchive-tools p7zip-full dpkg-dev locales ca-certificates procps iproute2 openssl
  osslsigncode libengine-pkcs11-openssl softhsm2 opensc
)

# npm may come from elsewhere (Node.js' own packages); Debian's only when absent.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# deb-src next to Debian's own sources, for apt-get source.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  as_root tee /etc/apt/sources.list.d/orvel-src.sources >/dev/null <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  as_root apt-get update -q
fi

mkdir -p "$ORVEL_CACHE"
"$here/setup-deps.sh"
"$here/setup-cef.sh"
"$here/setup-fonts.sh"
echo "setup: ready (cache $ORVEL_CACHE)"
