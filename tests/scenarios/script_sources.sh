#!/usr/bin/env bash
# A script runs the same from a file, a pipe, /dev/stdin, - and <(...): the
# same output, status and report, the failing script and the passing alike.
# And the JUnit report tells the truth on the paths a death table does not
# reach: a line refused before any runs, a previous run's report never left in
# place, names that are not UTF-8, --watch stopped by a signal.
# Usage: script_sources.sh RUNNER
set -u
runner=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
check() {   # check WHAT EXPECTED GOT
  if [[ "$2" != "$3" ]]; then
    echo "FAILED: $1"
    echo "  expected: $2"
    echo "  got:      $3"
    failures=$((failures + 1))
  fi
}
counts() {   # the report's counts, read by an XML parser, and its error's message
  python3 - "$1" <<'PY'
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
error = root.find("testsuite/testcase/error")
print(" ".join(root.get(k) for k in ("tests", "failures", "errors", "skipped")),
      "|", error.get("message") if error is not None else "-")
PY
}
printf 'vessel A\nput M V int 1 A\nexpect get R M V int A => true 1\nget R M V int A\n' >pass.vxs
printf 'vessel A\nput M V int 1 A\nexpect get R M V int A => true 2\nget R M V int A\n' >fail.vxs
for script in pass fail; do
  "$runner" --log run.log --junit file.xml $script.vxs >file.out 2>file.err; want=$?
  want="$want|$(cat file.out)|$(sed "s/^$script.vxs:/S:/" file.err)|$(counts file.xml)"
  for form in pipe dev-stdin dash process; do
    case $form in
      pipe) cat $script.vxs | "$runner" --log run.log --junit r.xml /dev/stdin >out 2>err; status=$? name=/dev/stdin ;;
      dev-stdin) "$runner" --log run.log --junit r.xml /dev/stdin <$script.vxs >out 2>err; status=$? name=/dev/stdin ;;
      dash) cat $script.vxs | "$runner" --log run.log --junit r.xml - >out 2>err; status=$? name=- ;;
      process) "$runner" --log run.log --junit r.xml <(cat $script.vxs) >out 2>err; status=$? name=/dev/fd/ ;;
    esac
    got="$status|$(cat out)|$(sed -E "s#^$name[0-9]*:#S:#" err)|$(counts r.xml)"
    check "$script.vxs from $form runs as from its file" "$want" "$got"
  done
done

# A line refused before any line runs: the refusal is the error, and every line is unrun.
printf 'vessel A\nput M V int 1 A\nput M V int many A\ntime\n' >refused.vxs
"$runner" --log run.log --junit r.xml refused.vxs >/dev/null 2>err; status=$?
check "a refused line" "1|2 0 1 1 | an int must be a decimal integer, not many" \
  "$status|$(counts r.xml)"

# A run that cannot start still replaces the previous report.
echo '<testsuites tests="1" failures="0"/>' >stale.xml
"$runner" --log run.log --junit stale.xml no-such-script.vxs >/dev/null 2>&1; status=$?
check "the previous run's report is never left" "2|1 0 1 0 | cannot read no-such-script.vxs: No such file or directory" \
  "$status|$(counts stale.xml)"
"$runner" --log run.log --junit no/such/dir/r.xml pass.vxs >/dev/null 2>err; status=$?
check "a report that cannot be written fails the run" "1" "$status"

# Names and messages of any bytes: the report stays well-formed.
printf 'vessel A\nput M "\\x01\\xff\\xc0\\x80<&>\\xed\\xa0\\x80" int 1 A\nexpect get R M "\\x01\\xff\\xc0\\x80<&>\\xed\\xa0\\x80" int A => "]]>\\x1b\\xef\\xbf\\xbe"\n' >bytes.vxs
cp bytes.vxs $'\xff\x01name.vxs'
"$runner" --log run.log --junit r.xml $'\xff\x01name.vxs' >/dev/null 2>&1; status=$?
check "a report of bytes that are not UTF-8, nor allowed in XML" "1|1 1 0 0 | -" "$status|$(counts r.xml 2>&1)"

# --watch stopped by SIGTERM after a passing script: the script's verdict, and the
# watch's time is not the script's (--timeout would have expired).
printf 'load Modules/Plugin/VarnexMFD.dll\nvessel A\nfocus A\nstart\nmfd open A left\nexpect time => 0\n' >watch.vxs
mkfifo keys
"$runner" --log run.log --junit r.xml --timeout 0.5 --watch watch.vxs <keys >watch.out 2>err &
watcher=$!
exec 3>keys   # no key, and no end of the keys, while it watches
for _ in $(seq 200); do [[ -s watch.out ]] && break; sleep 0.05; done
sleep 1   # longer than --timeout
kill -TERM $watcher
wait $watcher; status=$?
exec 3>&-
check "--watch stopped by SIGTERM" "0|1 0 0 0 | -|" "$status|$(counts r.xml)|$(cat err)"

[[ $failures -eq 0 ]] && echo "script sources and reports: all cases passed"
[[ $failures -eq 0 ]]
