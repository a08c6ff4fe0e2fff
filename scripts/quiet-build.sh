#!/usr/bin/env bash
# Runs a configure or build command (cmake -S ..., cmake --build ...) with its
# progress on one line and everything else in full: a warning, an error, a
# custom command's output. On a terminal the line is rewritten as the build
# goes and cleared at the end; elsewhere (a CI log) the last progress line is
# printed only before other output (the step that printed it) and at the end.
# The command's status is the script's.
# Usage: scripts/quiet-build.sh COMMAND ARGS...
set -u
tty=false
[[ -t 1 ]] && tty=true
cols=$( (tput cols || echo 80) 2>/dev/null)
# The lines of progress as CMake, its Makefiles and Ninja write them; those in
# brackets are the ones shown.
progress='^(\[ *[0-9]+%\]|\[[0-9]+/[0-9]+\]|-- |Scanning dependencies of target |Consolidate compiler generated dependencies|g?make(\[[0-9]+\])?: (Entering|Leaving) directory|ninja: (Entering directory|no work to do))'
"$@" 2>&1 | {
  pending=''
  while IFS= read -r line; do
    if [[ $line =~ $progress ]]; then
      [[ $line == \[* ]] || continue
      if $tty; then printf '\r\033[K%s' "${line:0:cols-1}"; else pending=$line; fi
      continue
    fi
    if $tty; then printf '\r\033[K'; elif [[ -n $pending ]]; then printf '%s\n' "$pending"; pending=''; fi
    printf '%s\n' "$line"
  done
  if $tty; then printf '\r\033[K'; elif [[ -n $pending ]]; then printf '%s\n' "$pending"; fi
}
exit "${PIPESTATUS[0]}"
