#!/usr/bin/env bash
# The export list of the stand-in orbiter.exe: every external name that its
# objects in the simulator's ABI define (decorated C++ names, which begin with ?),
# but the deleting destructors (??_G, ??_E), which that compiler makes in every
# module that needs them and never exports.
# Usage: host_exports.sh NM OUT.def OBJECT...
set -euo pipefail
nm=$1 def=$2
shift 2
{
  echo "EXPORTS"
  "$nm" --defined-only --extern-only --format=just-symbols "$@" | grep '^?' | grep -v '^??_[GE]' | LC_ALL=C sort -u | sed 's/^/  /'
} >"$def.tmp"
mv "$def.tmp" "$def"
