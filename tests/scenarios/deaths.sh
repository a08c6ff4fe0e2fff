#!/usr/bin/env bash
# Every way a run can end is a verdict: the last line on standard error names
# the script's line and the module that ran, the exit status says how it ended,
# and the JUnit report, read back by an XML parser, counts it (the expectations
# met before, the death as an error, the lines that never ran as one skipped
# case). The hostile plug-in dies as VARX_HOSTILE says (or forks, or closes
# the descriptors it did not open, and the verdict is the script's); the sample
# publisher comes first, so that the core's fault guard is in the process.
# Usage: deaths.sh RUNNER TREE
set -u
runner=$1 tree=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0

head='load Modules/Plugin/VarxPublisher.dll
load Modules/Plugin/Hostile.dll
vessel GL-01
focus GL-01
start
step 1
expect get Reader Publisher Phase text GL-01 => true prelaunch'
mfd='mfd open GL-01 left'
step='step 3
time
time'
# The JUnit report: tests failures errors skipped, the error's message and the
# skipped case's; "-" where there is none.
junit() {
  python3 - "$1" <<'PY'
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
suite = root.find("testsuite")
error = suite.find("testcase/error")
skipped = suite.find("testcase/skipped")
print(" ".join(root.get(k) for k in ("tests", "failures", "errors", "skipped")),
      "|", error.get("message") if error is not None else "-",
      "|", skipped.get("message") if skipped is not None else "-")
PY
}

# NAME | VARX_HOSTILE | SCRIPT (\n between lines) | STATUS | LAST LINE ON STANDARD ERROR | JUNIT | OPTIONS
cases=$(cat <<'TABLE'
segv in a pre-step|crash|$head\n$step|3|s.vxs:8: module Modules/Plugin/Crashing.dll crashed (SIGSEGV)|3 0 1 1 | module Modules/Plugin/Crashing.dll crashed (SIGSEGV) | 2 lines did not run|
stack overflow in a pre-step|overflow|$head\n$step|3|s.vxs:8: module Modules/Plugin/Hostile.dll crashed (SIGSEGV)|3 0 1 1 | module Modules/Plugin/Hostile.dll crashed (SIGSEGV) | 2 lines did not run|
raise(SIGSEGV) in a pre-step|raise-segv|$head\n$step|3|s.vxs:8: module Modules/Plugin/Hostile.dll crashed (SIGSEGV)|3 0 1 1 | module Modules/Plugin/Hostile.dll crashed (SIGSEGV) | 2 lines did not run|
kill(getpid(), SIGSEGV) in a pre-step|kill-segv|$head\n$step|3|s.vxs:8: module Modules/Plugin/Hostile.dll crashed (SIGSEGV)|3 0 1 1 | module Modules/Plugin/Hostile.dll crashed (SIGSEGV) | 2 lines did not run|
raise(SIGBUS) in a pre-step|raise-bus|$head\n$step|3|s.vxs:8: module Modules/Plugin/Hostile.dll crashed (SIGBUS)|3 0 1 1 | module Modules/Plugin/Hostile.dll crashed (SIGBUS) | 2 lines did not run|
raise(SIGFPE) in a pre-step|raise-fpe|$head\n$step|3|s.vxs:8: module Modules/Plugin/Hostile.dll crashed (SIGFPE)|3 0 1 1 | module Modules/Plugin/Hostile.dll crashed (SIGFPE) | 2 lines did not run|
raise(SIGILL) in a pre-step|raise-ill|$head\n$step|3|s.vxs:8: module Modules/Plugin/Hostile.dll crashed (SIGILL)|3 0 1 1 | module Modules/Plugin/Hostile.dll crashed (SIGILL) | 2 lines did not run|
exit(0) in a pre-step|exit|$head\n$step|3|s.vxs:8: module Modules/Plugin/Hostile.dll ended the process (exit status 0)|3 0 1 1 | module Modules/Plugin/Hostile.dll ended the process (exit status 0) | 2 lines did not run|
_exit(0) in a pre-step|_exit|$head\n$step|3|s.vxs:8: module Modules/Plugin/Hostile.dll ended the process (exit status 0)|3 0 1 1 | module Modules/Plugin/Hostile.dll ended the process (exit status 0) | 2 lines did not run|
a pre-step that never returns|hang|$head\n$step|4|s.vxs:8: module Modules/Plugin/Hostile.dll timed out (--timeout 2)|3 0 1 1 | module Modules/Plugin/Hostile.dll timed out (--timeout 2) | 2 lines did not run|--timeout 2
a throw in InitModule|init-throw|$head|3|s.vxs:2: module Modules/Plugin/Hostile.dll threw an exception: bad start|2 0 1 1 | module Modules/Plugin/Hostile.dll threw an exception: bad start | 5 lines did not run|
a throw in ExitModule|exit-throw|$head\nunload Modules/Plugin/Hostile.dll\ntime|3|s.vxs:8: module Modules/Plugin/Hostile.dll threw an exception: bad end|3 0 1 1 | module Modules/Plugin/Hostile.dll threw an exception: bad end | 1 line did not run|
a throw in ExitModule at the run's end|exit-throw|$head\ntime|3|s.vxs:8: module Modules/Plugin/Hostile.dll threw an exception: bad end|2 0 1 0 | module Modules/Plugin/Hostile.dll threw an exception: bad end | -|
a throw in the MFD's message procedure|open-throw|$head\n$mfd\ntime|3|s.vxs:8: module Modules/Plugin/Hostile.dll threw an exception: no display today|3 0 1 1 | module Modules/Plugin/Hostile.dll threw an exception: no display today | 1 line did not run|
a throw in the MFD's Update|update-throw|$head\n$mfd\nmfd show GL-01 left\ntime|3|s.vxs:9: module Modules/Plugin/Hostile.dll threw an exception: display tube blew|3 0 1 1 | module Modules/Plugin/Hostile.dll threw an exception: display tube blew | 1 line did not run|
a throw in the MFD's key|key-throw|$head\n$mfd\nmfd key GL-01 left A\ntime|3|s.vxs:9: module Modules/Plugin/Hostile.dll threw an exception: key stuck|3 0 1 1 | module Modules/Plugin/Hostile.dll threw an exception: key stuck | 1 line did not run|
a throw in a notification|step-throw|$head\n$step|3|s.vxs:8: module Modules/Plugin/Hostile.dll threw an exception: fuel line burst|3 0 1 1 | module Modules/Plugin/Hostile.dll threw an exception: fuel line burst | 2 lines did not run|
a fork without exec in a pre-step: only the runner reports|fork|$head\nstep 3\nexpect time => 5\ntime|1|s.vxs:9: expected 5, got 4.000000|3 1 0 1 | - | 1 line did not run|
descriptors 3 to 1023 closed in a pre-step|close-fds|$head\nstep 3\nexpect time => 5\ntime|1|s.vxs:9: expected 5, got 4.000000|3 1 0 1 | - | 1 line did not run|
every descriptor from 3 closed in a pre-step|close-all-fds|$head\nstep 3\nexpect time => 5\ntime|1|s.vxs:9: expected 5, got 4.000000|3 1 0 1 | - | 1 line did not run|
a refused line|-|$head\nget Reader Publisher Phase text NoSuchVessel\ntime|1|s.vxs:8: no object named NoSuchVessel|3 0 1 1 | no object named NoSuchVessel | 1 line did not run|
a failed expectation|-|$head\nexpect time => 5\ntime|1|s.vxs:8: expected 5, got 1.000000|3 1 0 1 | - | 1 line did not run|
a passing script|-|$head\n$step|0|-|1 0 0 0 | - | -|--timeout 60
TABLE
)
while IFS='|' read -r name how script want_status want_err want_junit1 want_junit2 want_junit3 options; do
  [[ -z $name ]] && continue
  script=${script//\$head/$head}; script=${script//\$step/$step}; script=${script//\$mfd/$mfd}
  printf '%b\n' "$script" >s.vxs
  module=Hostile.dll
  [[ $how == crash ]] && { sed -i 's|Hostile.dll|Crashing.dll|' s.vxs; how=-; }
  rm -f report.xml
  # shellcheck disable=SC2086
  VARX_HOSTILE=$how timeout 60 "$runner" --tree "$tree" --log "$work/Orbiter.log" --junit report.xml $options s.vxs \
    >out 2>err </dev/null
  status=$?
  got_err=$(tail -n1 err); [[ -s err ]] || got_err=-
  want_junit="$want_junit1|$want_junit2|$want_junit3"
  got_junit=$(junit report.xml 2>&1)
  if [[ -n ${ASAN_OPTIONS-}${TSAN_OPTIONS-} && ( $how == overflow || $name == segv* ) ]]; then
    # The sanitizer reports the fault itself and ends the process: what must
    # hold is that the run ends as the module's, with a report.
    want_err="${want_err%% crashed*}"; got_err="${got_err%% crashed*}"; got_err="${got_err%% ended the process*}"
    want_junit=""; got_junit="${got_junit:+}"
  fi
  if [[ $status -ne $want_status || "$got_err" != "$want_err" || "$got_junit" != "$want_junit" ]]; then
    failures=$((failures + 1))
    echo "FAILED: $name"
    echo "  status $status (expected $want_status)"
    echo "  standard error: $got_err"
    echo "        expected: $want_err"
    echo "  junit: $got_junit"
    echo "      expected: $want_junit"
  fi
done <<<"$cases"
[[ $failures -eq 0 ]] && echo "every death was a verdict"
[[ $failures -eq 0 ]]
