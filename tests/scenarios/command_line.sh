#!/usr/bin/env bash
# The runner's command line and its outputs, where a scenario's golden files
# cannot reach: an unknown option is named; results that cannot be written fail
# the run; --log leaves the tree's own log alone; a log that cannot be written
# is an error; --help lists the TYPE words the runner takes.
# Usage: command_line.sh RUNNER DEMO_SCRIPT
set -u
runner=$1 demo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
check() {   # check WHAT EXPECTED-STATUS STATUS [EXPECTED-FIRST-LINE FIRST-LINE]
  if [[ $3 -ne $2 || ${4-} != "${5-}" ]]; then
    echo "FAILED: $1: status $3 (expected $2); first line '${5-}' (expected '${4-}')"
    failures=$((failures + 1))
  fi
}
printf 'vessel A\nput M V int 1 A\nget R M V int A\n' >script.vxs

err=$("$runner" --bogus script.vxs 2>&1 >/dev/null); status=$?
check "unknown option" 2 $status "varx-host: unknown option --bogus" "$(head -n1 <<<"$err")"

err=$("$runner" --log run.log script.vxs 2>&1 >/dev/full); status=$?
check "results to a full device" 1 $status "varx-host: cannot write the results: No space left on device" "$err"

"$runner" --tree tree --log first.log script.vxs >/dev/null 2>&1   # lays the tree out
echo "kept" >tree/Orbiter.log
"$runner" --tree tree --log second.log script.vxs >/dev/null 2>&1; status=$?
check "--log leaves the tree's log alone" 0 $status "kept" "$(cat tree/Orbiter.log)"

err=$("$runner" --log no/such/dir/run.log script.vxs 2>&1 >/dev/null); status=$?
check "a log that cannot be written" 2 $status \
  "varx-host: cannot write the log $work/no/such/dir/run.log: No such file or directory" "$err"

mkdir -p partial/Modules/Plugin
echo "mine" >partial/Modules/Plugin/Mine.dll
printf 'load Modules/Plugin/VarnexMFD.dll\n' >monitor.vxs
"$runner" --tree partial monitor.vxs >/dev/null 2>&1; status=$?
check "--tree fills in the links an existing folder lacks, and keeps its own" 0 $status "mine" \
  "$(cat partial/Modules/Plugin/Mine.dll)"

printf 'vessel A\nput M V int 1 A\nexpect get R M V int A => true 2\nexpect get R M V int A => true 1\nget R M V int A\n' >expect.vxs
out=$("$runner" --keep-going --junit report.xml expect.vxs 2>err); status=$?
check "--keep-going goes on after a failed expect, and ends with status 1" 1 $status \
  "expect.vxs:3: expected true 2, got true 1|true|true 1" "$(head -n1 err)|$(head -n1 <<<"$out")|$(tail -n1 <<<"$out")"
check "--junit reports the expectations" 0 0 "2 1 0 0" \
  "$(python3 -c 'import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot()
print(*(r.get(k) for k in ("tests", "failures", "errors", "skipped")))' report.xml)"

mkdir first second
(cd first && "$runner" --stable "$demo" >out 2>&1)
(cd second && "$runner" --stable "$demo" >out 2>&1); status=$?
check "two runs of the demo with --stable print the same bytes" 0 $status "same" \
  "$(cmp -s first/out second/out && echo same || echo differ)"

err=$("$runner" --link-port 65536 script.vxs 2>&1 >/dev/null); status=$?
check "--link-port takes a port" 2 $status "varx-host: --link-port takes a port from 0 to 65535, not 65536" \
  "$(head -n1 <<<"$err")"

err=$("$runner" --watch --serve script.vxs 2>&1 >/dev/null); status=$?
check "--watch and --serve exclude each other" 2 $status "varx-host: --watch and --serve exclude each other" \
  "$(head -n1 <<<"$err")"

err=$("$runner" --serve script.vxs 2>&1 >/dev/null); status=$?
check "--serve needs a running simulation" 1 $status \
  "script.vxs:3: --serve: no simulation is running at the script's end" "$(head -n1 <<<"$err")"

printf 'start\nrealtime 0.5 20\ntime\nwarp 4\nrealtime 0.3 10\ntime\n' >realtime.vxs
out=$("$runner" realtime.vxs 2>&1); status=$?
check "realtime runs SECONDS of frames of the acceleration over HZ" 0 $status "0.500000 1.700000" \
  "$(tr '\n' ' ' <<<"$out" | sed 's/ $//')"

# --help's prose lists the TYPE words the runner takes, which come from the
# table of value types: a type added there is not left out of the reference.
printf 'put M V notype 1 A\n' >types.vxs
taken=$("$runner" types.vxs 2>&1 >/dev/null | sed -n 's/.*TYPE must be one of \(.*\), not .*/\1/p')
listed=$("$runner" --help | tr '\n' ' ' | sed -n 's/.*TYPE is \([^.]*\)\..*/\1/p')
check "--help lists the TYPE words" 0 0 "$taken" "$listed"

[[ $failures -eq 0 ]] && echo "command line: all cases passed"
[[ $failures -eq 0 ]]
