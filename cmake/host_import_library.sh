#!/usr/bin/env bash
# The import library of orbiter.exe for one library: a .def of exactly the SDK
# names that its objects in the simulator's ABI leave undefined (called through
# __imp_ pointers, or named directly, as the vtables of classes derived from the
# SDK's name the base classes' functions), and dlltool's import library of it.
# What those objects define themselves (the small runtime) is not imported.
# Usage: host_import_library.sh NM DLLTOOL OUT.def OUT.a OBJECT...
set -euo pipefail
nm=$1 dlltool=$2 def=$3 lib=$4
shift 4
defined=$("$nm" --defined-only --extern-only --format=just-symbols "$@" | LC_ALL=C sort -u)
{
  echo "LIBRARY orbiter.exe"
  echo "EXPORTS"
  "$nm" --undefined-only --format=just-symbols "$@" | sed 's/^__imp_//' | grep '^?' | LC_ALL=C sort -u |
    LC_ALL=C comm -23 - <(echo "$defined") | sed 's/^/  /'
} >"$def.tmp"
mv "$def.tmp" "$def"
# dlltool names the library's symbols after the path it writes, so it writes
# from the library's own folder: the names do not carry the build's folder.
cd "$(dirname "$lib")"
"$dlltool" --input-def "$def" --output-lib "$(basename "$lib")"
