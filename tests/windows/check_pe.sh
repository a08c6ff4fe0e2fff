#!/usr/bin/env bash
# Checks a Windows library as the simulator will see it: a PE library of the
# build's architecture whose export table holds exactly the given plain names
# (C convention, no decoration); that imports nothing but Windows' own libraries
# (KERNEL32, msvcrt) and the simulator's executable, orbiter.exe; and whose every
# import from orbiter.exe is a name our SDK declarations have in the simulator's
# ABI (HOST_EXPORTS: what the stand-in orbiter.exe, compiled from them in that
# ABI, exports).
# Usage: check_pe.sh [--allow DLL]... OBJDUMP LIBRARY i386|x86-64 HOST_EXPORTS NAME|@FILE...
# (@FILE: the names in FILE, one a line; --allow: one more library it may
# import, in lower case, as the live link imports WS2_32 for its sockets.)
set -euo pipefail
allowed=" kernel32.dll msvcrt.dll orbiter.exe "
while [[ ${1:-} == --allow ]]; do
  allowed+="$2 "
  shift 2
done
objdump=$1 library=$2 arch=$3 host_exports=$4
shift 4
dump=$("$objdump" -p "$library")
fail() { echo "$library: $*" >&2; exit 1; }

case $arch in
  i386) magic=010b ;;
  x86-64) magic=020b ;;
  *) fail "unknown architecture $arch" ;;
esac
grep -q "file format pei-$arch" <<<"$dump" || fail "not a PE library for $arch"
grep -qE "Magic[[:space:]]+$magic" <<<"$dump" || fail "not the PE header of $arch"

exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort)
expected=$(for n in "$@"; do if [[ $n == @* ]]; then cat "${n#@}"; else echo "$n"; fi; done | sort)
if [[ "$exports" != "$expected" ]]; then
  diff <(echo "$expected") <(echo "$exports") >&2 || true
  fail "export table differs (< expected, > found)"
fi

# The import directory, one "DLL NAME" line per imported name.
imports=$(awk '
  /^[[:space:]]*DLL Name: / { dll = tolower($3); next }
  /^$/ { dll = "" }
  dll != "" && /^[[:space:]]*[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+/ { print dll, $3 }
' <<<"$dump")
while read -r dll; do
  [[ $allowed == *" $dll "* ]] || fail "imports $dll: only$allowed may be imported"
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | tr 'A-Z' 'a-z')

declared=$(sed -n 's/^[[:space:]]\+\([^[:space:]]\+\).*/\1/p' "$host_exports" | sort -u)
host_imports=$(awk '$1 == "orbiter.exe" { print $2 }' <<<"$imports" | sort -u)
unknown=$(comm -23 <(echo "$host_imports") <(echo "$declared"))
[[ -z "$unknown" ]] || fail "imports from orbiter.exe names that our declarations do not have in the simulator's ABI:
$unknown"
echo "$library: PE $arch, $(wc -l <<<"$expected") plain exports, $(wc -w <<<"$host_imports") imports from orbiter.exe, all declared"
