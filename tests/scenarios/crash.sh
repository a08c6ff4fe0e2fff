#!/usr/bin/env bash
# A module that crashes is named, with the script's line, on standard error; the
# run ends at once with exit status 3; what was printed before stays printed.
# The crashing module comes after the sample publisher, whose core brings its
# own fault handling into the process.
# Usage: crash.sh RUNNER TREE
set -u
runner=$1 tree=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cat >crash.vxs <<'SCRIPT'
load Modules/Plugin/VarxPublisher.dll
load Modules/Plugin/Crashing.dll
vessel GL-01
focus GL-01
start
step 1
get Reader Publisher Phase text GL-01
step 3
get Reader Publisher Phase text GL-01
SCRIPT
timeout 60 "$runner" --tree "$tree" --log "$work/Orbiter.log" crash.vxs >out 2>err
status=$?
failed=0
if [[ -n ${ASAN_OPTIONS-} ]]; then
  # Under the sanitizers their own report of the fault comes first: what must
  # hold there is that the run ends at once, and keeps what it printed.
  [[ $status -ne 0 && $status -ne 124 ]] || { echo "exit status $status"; failed=1; }
  grep -qE "AddressSanitizer|runtime error" err || { echo "standard error: $(head -n3 err)"; failed=1; }
  [[ "$(cat out)" == "true prelaunch" ]] || { echo "standard output: $(cat out)"; failed=1; }
  [[ $failed -eq 0 ]] && echo "the crash ended the run (the sanitizer's report)"
  exit $failed
fi
[[ $status -eq 3 ]] || { echo "exit status $status, expected 3"; failed=1; }
[[ "$(cat err)" == "crash.vxs:8: module Modules/Plugin/Crashing.dll crashed (SIGSEGV)" ]] ||
  { echo "standard error: $(cat err)"; failed=1; }
[[ "$(cat out)" == "true prelaunch" ]] || { echo "standard output: $(cat out)"; failed=1; }
[[ $failed -eq 0 ]] && echo "the crashing module was named"
[[ $failed -eq 0 ]]
