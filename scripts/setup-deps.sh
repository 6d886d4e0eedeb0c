#!/usr/bin/env bash
# Builds the third-party libraries for the Windows targets into the cache:
# minizip (zlib's contrib, from Debian's zlib source), pugixml (Debian source)
# and GoogleTest (/usr/src/googletest). Keyed by compiler and package version.
set -euo pipefail
source "$(dirname "$0")/env.sh"
need apt-get apt

src=$ORVEL_CACHE/src
mkdir -p "$src"
fetch_source() {  # fetch_source <package>; prints the unpacked folder
  local dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$1-*" | sort | tail -n1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -q "$1" >/dev/null 2>&1) || { echo "error: 'apt-get source $1' failed (is a deb-src line configured? scripts/setup.sh adds one)" >&2; exit 1; }
    dir=$(find "$src" -maxdepth 1 -type d -name "$1-*" | sort | tail -n1)
  fi
  echo "$dir"
}
zlib_src=$(fetch_source zlib)
pugi_src=$(fetch_source pugixml)
gtest_src=/usr/src/googletest
[ -d "$gtest_src/googletest" ] || { echo "error: $gtest_src missing; install the Debian package 'googletest'" >&2; exit 1; }

quietly() {  # quietly <compile command>: third-party warnings shown only on failure
  local log
  log=$(mktemp)
  "$@" 2>"$log" || { echo "error: $* failed:" >&2; cat "$log" >&2; rm -f "$log"; exit 1; }
  rm -f "$log"
}

build_for() {  # build_for <triplet>
  local t=$1 cc=$1-gcc-posix cxx=$1-g++-posix
  need "$cxx" "g++-mingw-w64-${t%%-*}-posix"
  local key
  key="$t-$($cxx -dumpfullversion)-$(basename "$zlib_src")-$(basename "$pugi_src")-gtest$(dpkg-query -W -f='${Version}' googletest)"
  local out=$ORVEL_CACHE/deps/$key
  if [ -f "$out/.done" ]; then ln -sfn "$out" "$ORVEL_CACHE/deps/$t"; return; fi
  echo "setup: building third-party libraries for $t"
  rm -rf "$out"; mkdir -p "$out/lib" "$out/include/minizip" "$out/obj"
  local flags="-O2 -g0"
  # minizip: the reader and the Win32 file interface only.
  local mz=$zlib_src/contrib/minizip
  for f in unzip ioapi iowin32; do
    quietly $cc $flags -DNOCRYPT -DNOUNCRYPT -I"$mz" -c "$mz/$f.c" -o "$out/obj/mz_$f.o"
  done
  $t-ar rcs "$out/lib/libminizip.a" "$out"/obj/mz_*.o
  cp "$mz"/{unzip.h,ioapi.h,iowin32.h} "$out/include/minizip/"
  # pugixml
  $cxx $flags -c "$pugi_src/src/pugixml.cpp" -o "$out/obj/pugixml.o"
  $t-ar rcs "$out/lib/libpugixml.a" "$out/obj/pugixml.o"
  cp "$pugi_src"/src/{pugixml.hpp,pugiconfig.hpp} "$out/include/"
  # GoogleTest and GoogleMock
  local g=$gtest_src/googletest m=$gtest_src/googlemock
  $cxx $flags -I"$g/include" -I"$g" -c "$g/src/gtest-all.cc" -o "$out/obj/gtest-all.o"
  $cxx $flags -I"$g/include" -c "$g/src/gtest_main.cc" -o "$out/obj/gtest_main.o"
  $cxx $flags -I"$g/include" -I"$m/include" -I"$m" -c "$m/src/gmock-all.cc" -o "$out/obj/gmock-all.o"
  $t-ar rcs "$out/lib/libgtest.a" "$out/obj/gtest-all.o"
  $t-ar rcs "$out/lib/libgtest_main.a" "$out/obj/gtest_main.o"
  $t-ar rcs "$out/lib/libgmock.a" "$out/obj/gmock-all.o"
  cp -r "$g/include/gtest" "$m/include/gmock" "$out/include/"
  rm -rf "$out/obj"
  touch "$out/.done"
  ln -sfn "$out" "$ORVEL_CACHE/deps/$t"
}

# Native minizip, for fuzzing the archive reader's portable part.
build_native() {
  local key="native-$(gcc -dumpfullversion)-$(basename "$zlib_src")"
  local out=$ORVEL_CACHE/deps/$key
  if [ ! -f "$out/.done" ]; then
    rm -rf "$out"; mkdir -p "$out/lib" "$out/include/minizip" "$out/obj"
    local mz=$zlib_src/contrib/minizip
    for f in unzip ioapi; do
      quietly clang -O1 -g -fPIC -DNOCRYPT -DNOUNCRYPT -I"$mz" -c "$mz/$f.c" -o "$out/obj/mz_$f.o"
    done
    ar rcs "$out/lib/libminizip.a" "$out"/obj/mz_*.o
    cp "$mz"/{unzip.h,ioapi.h} "$out/include/minizip/"
    rm -rf "$out/obj"; touch "$out/.done"
  fi
  ln -sfn "$out" "$ORVEL_CACHE/deps/native"
}

build_for i686-w64-mingw32
build_for x86_64-w64-mingw32
build_native
