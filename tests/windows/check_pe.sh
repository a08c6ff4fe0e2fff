#!/usr/bin/env bash
# Checks a Windows library as the simulator will see it: a 32-bit PE file whose
# export table holds exactly the given plain names (C convention, no decoration),
# and that imports nothing but Windows' own libraries and the host's exports.
# Usage: check_pe.sh OBJDUMP LIBRARY HOST_IMPORT NAME...
set -euo pipefail
objdump=$1 library=$2 host=$3
shift 3
dump=$("$objdump" -p "$library")
fail() { echo "$library: $*" >&2; exit 1; }

grep -q "file format pei-i386" <<<"$dump" || fail "not a 32-bit PE library"
grep -qE "Magic[[:space:]]+010b" <<<"$dump" || fail "not PE32"

exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort)
expected=$(printf '%s\n' "$@" | sort)
if [[ "$exports" != "$expected" ]]; then
  diff <(echo "$expected") <(echo "$exports") >&2 || true
  fail "export table differs (< expected, > found)"
fi

while read -r dll; do
  case "${dll,,}" in
    kernel32.dll|msvcrt.dll|user32.dll|"${host,,}") ;;
    *) fail "imports $dll: the runtime must be linked in" ;;
  esac
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")
echo "$library: PE32, ${#@} plain exports, imports fine"
