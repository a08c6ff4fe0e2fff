#!/usr/bin/env bash
# The export list of the stand-in orbiter.exe: every external name that its
# objects in the simulator's ABI define (decorated C++ names, which begin with ?),
# but what that compiler makes in every module that needs it and never exports:
# the deleting destructors (??_G, ??_E), the run-time type descriptors (??_R) and
# the string literals (??_C).
# Usage: host_exports.sh NM OUT.def OBJECT...
set -euo pipefail
nm=$1 def=$2
shift 2
{
  echo "EXPORTS"
  "$nm" --defined-only --extern-only --format=just-symbols "$@" | grep '^?' | grep -v '^??_[GERC]' | LC_ALL=C sort -u | sed 's/^/  /'
} >"$def.tmp"
mv "$def.tmp" "$def"
