#!/usr/bin/env bash
# The release (make dist): the add-on zips for the simulator's editions, the
# author's kit for Linux and SHA256SUMS over them, built in build folders of
# their own (BUILDS/win-x86, BUILDS/win-x64, BUILDS/linux) and packed from the
# folders staged in BUILDS/stage:
#   OUT/Varnex-VERSION-x86.zip, OUT/Varnex-VERSION-x64.zip   unpacked into the
#       simulator's folder: Modules/ (the libraries of cmake/dist.cmake's
#       VARX_DELIVERED), Doc/Varnex/ (the user's guide and the licence) and
#       Orbitersdk/ (Varx2.h, the client binding, the samples with a CMake project)
#   OUT/Varnex-VERSION-kit-linux.tar.gz   the kit of make install, under
#       Varnex-VERSION-kit-linux/
# The version is project(VERSION); every archived file carries the time
# SOURCE_DATE_EPOCH, else the last commit's, so that one commit gives the same
# bytes wherever and whenever it is built (tests/release/test_dist.sh).
# --cmake-flags passes more options to every configure (make's CMAKE_FLAGS).
# Usage: dist.sh [--builds DIR] [--out DIR] [--jobs N] [--editions "x86 x64"] [--no-kit]
#                [--cmake-flags "FLAGS"]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
builds=$root/build-dist out=$root/dist jobs=$(nproc) editions="x86 x64" kit=1 flags=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --builds) builds=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --editions) editions=$2; shift 2 ;;
    --no-kit) kit=0; shift ;;
    --cmake-flags) read -ra flags <<<"$2"; shift 2 ;;
    *) echo "dist.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
mkdir -p "$builds" "$out"
builds=$(cd "$builds" && pwd) out=$(cd "$out" && pwd)
export TZ=UTC LC_ALL=C
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800)
fi
export SOURCE_DATE_EPOCH

# Configures a build folder of the release (quietly; its log beside it).
configure() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DVARX_RELEASE=ON "$@" ${flags[@]+"${flags[@]}"} \
    >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log"; exit 1; }
}
version_of() { sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"; }

# The edition's zip: its libraries, then what every zip holds.
edition_zip() {
  local edition=$1 cpu dir stage version
  case $edition in
    x86) cpu=i686 ;;
    x64) cpu=x86_64 ;;
    *) echo "dist.sh: no edition $edition (x86, x64)" >&2; exit 2 ;;
  esac
  dir=$builds/win-$edition
  configure "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-$cpu.cmake"
  version=$(version_of "$dir")
  cmake --build "$dir" -j "$jobs" --target $(cut -f1 "$dir/deliverables.txt") >"$dir.build.log" 2>&1 ||
    { cat "$dir.build.log"; exit 1; }
  stage=$builds/stage/Varnex-$version-$edition
  rm -rf "$stage"
  while IFS=$'\t' read -r _ file place; do
    mkdir -p "$stage/$(dirname "$place")"
    cp "$file" "$stage/$place"
  done <"$dir/deliverables.txt"
  local sdk=$stage/Orbitersdk samples=$stage/Orbitersdk/samples/Varnex
  mkdir -p "$stage/Doc/Varnex" "$sdk/include" "$samples/client"
  cp -R "$root/release/zip/." "$stage/"
  cp "$root/LICENSE" "$stage/Doc/Varnex/LICENSE.txt"
  cp "$root/core/include/Varx2.h" "$root/client/include/varx_client.h" "$sdk/include/"
  cp "$root/client/src/"*.cpp "$samples/client/"
  cp "$root/examples/"{publisher.cpp,publisher_status.h,reader.cpp,flight_summary.cpp,sample_vessel.cpp} "$samples/"
  python3 "$root/release/archive.py" zip "$out/Varnex-$version-$edition.zip" "$stage"
  made+=("Varnex-$version-$edition.zip")
}

# The kit: make install's tree, under a folder of its name.
kit_tarball() {
  local dir=$builds/linux version name
  configure "$dir" -DBUILD_TESTING=OFF
  cmake --build "$dir" -j "$jobs" >"$dir.build.log" 2>&1 || { cat "$dir.build.log"; exit 1; }
  version=$(version_of "$dir")
  name=Varnex-$version-kit-linux
  rm -rf "$builds/stage/$name"
  cmake --install "$dir" --prefix "$builds/stage/$name" >"$dir.install.log" 2>&1 ||
    { cat "$dir.install.log"; exit 1; }
  python3 "$root/release/archive.py" tar "$out/$name.tar.gz" "$builds/stage/$name" "$name"
  made+=("$name.tar.gz")
}

made=()
rm -f "$out"/Varnex-*.zip "$out"/Varnex-*.tar.gz "$out/SHA256SUMS"
for edition in $editions; do
  edition_zip "$edition"
done
if [[ $kit == 1 ]]; then
  kit_tarball
fi
(cd "$out" && sha256sum "${made[@]}" >SHA256SUMS)
echo "dist: in $out (files dated $(date -u -d "@$SOURCE_DATE_EPOCH" +%Y-%m-%dT%H:%M:%SZ)):"
(cd "$out" && cat SHA256SUMS)
