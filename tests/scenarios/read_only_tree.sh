#!/usr/bin/env bash
# A host tree the run cannot write in (a kit installed read-only, or a tree made
# so): with no --log, the run goes on with its log in the current directory, and
# says so in one line on standard error. As root, whom no permission stops, the
# run is made as the user nobody in the runner's own tree, which is root's;
# without a way to do that, the test is skipped (status 77).
# Usage: read_only_tree.sh RUNNER
set -u
runner=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work"
chmod 777 "$work"
printf 'vessel A\nload Modules/Plugin/VarnexMFD.dll\nput M V int 1 A\nexpect get R M V int A => true 1\n' >script.vxs

if [[ $(id -u) -ne 0 ]]; then
  "$runner" --tree tree --log first.log script.vxs >/dev/null 2>&1   # lays the tree out
  chmod -R a-w tree
  tree=$work/tree
  run=("$runner" --tree tree)
else
  tree=$(cd "$(dirname "$runner")/.." && pwd -P)/orbiter
  as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  if ! "${as_nobody[@]}" true 2>/dev/null || "${as_nobody[@]}" test -w "$tree"; then
    echo "skipped: run as root, and $tree cannot be made read-only for another user"
    exit 77
  fi
  run=("${as_nobody[@]}" "$runner")
fi

"${run[@]}" script.vxs >out 2>err; status=$?
failures=0
check() {   # check WHAT EXPECTED GOT
  if [[ $2 != "$3" ]]; then
    echo "FAILED: $1: '$3' (expected '$2')"
    failures=$((failures + 1))
  fi
}
check "the run's status" 0 $status
check "its standard error" "varx-host: the host tree $tree cannot be written: the log is $work/Orbiter.log" "$(cat err)"
check "its output" "true" "$(cat out)"
check "the log in the current directory" "Module VarnexMFD.dll" "$(grep -o '^Module VarnexMFD.dll' Orbiter.log)"

[[ $failures -eq 0 ]] && echo "read-only tree: all cases passed"
[[ $failures -eq 0 ]]
