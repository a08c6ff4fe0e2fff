#!/usr/bin/env bash
# The README's first sample (binding the core by hand) compiles as shown.
# Usage: readme_sample.sh CXX README INCLUDE_DIR...
set -euo pipefail
cxx=$1 readme=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk '/^```cpp$/ && !done { inside = 1; next } inside && /^```$/ { exit } inside { print }' "$readme" >"$work/sample.cpp"
[[ -s $work/sample.cpp ]] || { echo "no sample in $readme"; exit 1; }
includes=()
for dir in "$@"; do includes+=(-I "$dir"); done
"$cxx" -std=c++17 -fsyntax-only -Wall -Werror "${includes[@]}" "$work/sample.cpp"
echo "the README's first sample compiles"
