#!/usr/bin/env bash
# Runs one scenario script and compares what the runner prints with what it must
# print: NAME.out is the exact standard output; NAME.err, when present, the exact
# standard error of a script that must fail (exit status 1); NAME.warnings, the
# exact standard error of a script that passes (its warnings); otherwise standard
# error must stay empty and the status 0. NAME.args holds more options for the
# runner; NAME.keys, when present, is fed to --watch as the keys typed; NAME.files
# lists files (a path a line) made empty in the script's folder before the run,
# NAME.copy files (paths relative to the script's folder) copied into it.
# Options after SCRIPT go to the runner before those of NAME.args.
# Usage: run_scenario.sh RUNNER SCRIPT [RUNNER-OPTION...]
set -u
runner=$1 script=$2
shift 2
base=${script%.vxs}
name=$(basename "$script")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$script" "$work/$name"
if [[ -f $base.files ]]; then
  while IFS= read -r made; do
    mkdir -p "$work/$(dirname "$made")" && : >"$work/$made"
  done <"$base.files"
fi
if [[ -f $base.copy ]]; then
  while IFS= read -r copied; do
    mkdir -p "$work/$(dirname "$copied")" && cp "$(dirname "$script")/$copied" "$work/$copied"
  done <"$base.copy"
fi
args=("$@")
if [[ -f $base.args ]]; then
  read -r -a more <"$base.args"
  args+=("${more[@]}")
fi
input=/dev/null
if [[ -f $base.keys ]]; then
  args+=(--watch)
  input=$base.keys
fi

cd "$work"
"$runner" --log "$work/Orbiter.log" --out "$work" "${args[@]}" "$name" <"$input" >stdout 2>stderr
status=$?

failed=0
want_status=0
[[ -f $base.err ]] && want_status=1
if [[ $status -ne $want_status ]]; then
  echo "exit status $status, expected $want_status"
  failed=1
fi
if ! diff -u --label expected --label printed "$base.out" stdout; then
  failed=1
fi
if [[ -f $base.err ]]; then
  diff -u --label expected --label printed "$base.err" stderr || failed=1
elif [[ -f $base.warnings ]]; then
  diff -u --label expected --label printed "$base.warnings" stderr || failed=1
elif [[ -s stderr ]]; then
  echo "unexpected standard error:"
  cat stderr
  failed=1
fi
exit $failed
