#!/usr/bin/env bash
# Runs the test programs of the core and the monitor under Valgrind's memcheck:
# any invalid access or leak fails the run.
# Usage: scripts/valgrind-suite.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
status=0
for program in core_tests core_key_tests core_differential_tests host_world_tests host_files_tests host_input_tests \
    host_scenario_tests monitor_plugin_tests monitor_unit_tests; do
  exe="$build/bin/$program"
  [[ -x "$exe" ]] || continue
  echo "== valgrind $program"
  # Death tests fork a child that is meant to crash; they are left to the other runs.
  if ! VARX_DIFF_STEPS=400 valgrind --quiet --error-exitcode=99 --leak-check=full \
      --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect \
      --suppressions="$here/valgrind.supp" "$exe" --gtest_filter='-*DeathTest*' --gtest_brief=1; then
    echo "!! $program failed under valgrind"
    status=1
  fi
done
exit $status
