#!/usr/bin/env bash
# One add-on of project/, as its author builds it: the kit installed into a
# prefix of its own (with a blank in it), the add-on's folder built unchanged
# against it out of this tree, and its scenario test run by ctest with the
# installed runner. A script with a golden file beside it (SCRIPT.out, for what
# expect cannot hold, as a drawing's colour words) is run once more in the
# test's folder and tree, and must print exactly that. What the compiler or the runner says is shown whole when it
# fails: for an add-on that does not build, that is what the kit lacks.
# Usage: addons_test.sh CMAKE SOURCE_DIR BUILD_DIR ADDON
set -eu
cmake=$1 root=$2 build=$3 addon=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kit="$work/my kit"
quiet() { "$@" >"$work/output" 2>&1 || { cat "$work/output"; exit 1; }; }

quiet "$cmake" --install "$build" --prefix "$kit"
quiet "$cmake" -S "$root/tests/addons/project" -B "$work/build" -DCMAKE_PREFIX_PATH="$kit" \
  -DCMAKE_BUILD_TYPE=Release "-DADDONS=$addon"
quiet "$cmake" --build "$work/build"
ctest --test-dir "$work/build" --output-on-failure
for golden in "$root/tests/addons/project/$addon"/*.out; do
  [[ -e $golden ]] || continue
  script=${golden%.out}.vxs
  tests=("$work/build/$addon"/*/tree)
  [[ ${#tests[@]} == 1 && -d ${tests[0]} ]] || { echo "$addon: no one test's tree for $golden"; exit 1; }
  folder=${tests[0]%/tree}
  (cd "$folder" && "$kit/bin/varx-host" --tree tree "$script") >"$work/printed"
  diff -u --label expected --label printed "$golden" "$work/printed"
done
