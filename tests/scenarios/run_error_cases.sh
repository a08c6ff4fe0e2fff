#!/usr/bin/env bash
# Runs every case of an error table: the lines of a case are a script, and the
# case ends with a line "=> LINE: message", the one line the runner must write
# to standard error for it (as case.vxs:LINE: message), with exit status 1.
# A case has no blank lines: a blank line drops whatever came before it that
# did not end in "=> ", so headings and notes between cases are not cases.
# A case that runs a minute has hung: it is killed and fails.
# Usage: run_error_cases.sh RUNNER TABLE [RUNNER-OPTION...]
set -u
runner=$1 table=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cases=0 failures=0 at=0 first=0
script=()
while IFS= read -r line || [[ -n $line ]]; do
  at=$((at + 1))
  if [[ $line == "=> "* ]]; then
    cases=$((cases + 1))
    printf '%s\n' "${script[@]}" >case.vxs
    want="case.vxs:${line#=> }"
    got=$(timeout 60 "$runner" --log "$work/Orbiter.log" --out "$work" "$@" case.vxs 2>&1 >/dev/null </dev/null)
    status=$?
    if [[ $status -ne 1 || "$got" != "$want" ]]; then
      failures=$((failures + 1))
      echo "case at lines $first-$at:"
      echo "  expected: $want (status 1)"
      echo "  printed:  $got (status $status)"
    fi
    script=()
    first=0
  elif [[ -z $line ]]; then
    script=()
    first=0
  else
    [[ $first -eq 0 ]] && first=$at
    script+=("$line")
  fi
done <"$table"

echo "$cases error cases, $failures failed"
[[ $cases -gt 0 && $failures -eq 0 ]]
