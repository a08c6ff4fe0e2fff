#!/usr/bin/env python3
"""The README's table of the runner's commands: the runner's own reference
(varx-host --help-markdown), which it makes from its command table
(runner/command_table.cpp), never a hand-kept copy.

Usage: command_table.py --runner VARX_HOST [--write README.md | --check README.md]
(without either it prints the table).
"""

import argparse
import os
import subprocess
import sys

sys.dont_write_bytecode = True   # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_section  # noqa: E402

BEGIN = "<!-- runner-commands:begin (varx-host --help-markdown; make command-table writes it) -->"
END = "<!-- runner-commands:end -->"


def table(runner):
    run = subprocess.run([runner, "--help-markdown"], capture_output=True, text=True)
    if run.returncode != 0 or not run.stdout.startswith("| "):
        raise RuntimeError(f"{runner} --help-markdown failed (status {run.returncode}): {run.stderr.strip()}")
    return BEGIN + "\n" + run.stdout + END + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runner", required=True, help="the varx-host to ask")
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--write", metavar="README", help="rewrite the README's table")
    group.add_argument("--check", metavar="README", help="fail when the README's table is not the runner's")
    args = parser.parse_args()

    return page_section.write_or_check(args, BEGIN, END, table(args.runner), "the table of commands",
                                       "the runner's", "command-table")

if __name__ == "__main__":
    try:
        sys.exit(main())
    except RuntimeError as e:
        print(f"command_table.py: {e}", file=sys.stderr)
        sys.exit(2)
