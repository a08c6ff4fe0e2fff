#!/usr/bin/env python3
"""The README's table of the runner's commands: the runner's own reference
(varx-host --help-markdown), which it makes from its command table
(runner/command_table.cpp), never a hand-kept copy.

Usage: command_table.py --runner VARX_HOST [--write README.md | --check README.md]
(without either it prints the table).
"""

import argparse
import difflib
import subprocess
import sys

BEGIN = "<!-- runner-commands:begin (varx-host --help-markdown; make command-table writes it) -->"
END = "<!-- runner-commands:end -->"


def table(runner):
    run = subprocess.run([runner, "--help-markdown"], capture_output=True, text=True)
    if run.returncode != 0 or not run.stdout.startswith("| "):
        raise RuntimeError(f"{runner} --help-markdown failed (status {run.returncode}): {run.stderr.strip()}")
    return BEGIN + "\n" + run.stdout + END + "\n"


def replace_section(readme_text, table_text):
    start = readme_text.find(BEGIN)
    stop = readme_text.find(END)
    if start < 0 or stop < start or readme_text.find(BEGIN, start + 1) >= 0:
        raise RuntimeError(f"the README has no single {BEGIN} ... {END} section")
    return readme_text[:start] + table_text + readme_text[stop + len(END) + 1:]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runner", required=True, help="the varx-host to ask")
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--write", metavar="README", help="rewrite the README's table")
    group.add_argument("--check", metavar="README", help="fail when the README's table is not the runner's")
    args = parser.parse_args()

    wanted_table = table(args.runner)
    if not args.write and not args.check:
        sys.stdout.write(wanted_table)
        return 0
    path = args.write or args.check
    with open(path) as f:
        current = f.read()
    wanted = replace_section(current, wanted_table)
    if args.write:
        if wanted != current:
            with open(path, "w") as f:
                f.write(wanted)
        return 0
    if wanted != current:
        sys.stdout.writelines(difflib.unified_diff(current.splitlines(True), wanted.splitlines(True),
                                                   path, "the runner's table"))
        print(f"{path}: the table of commands is not the runner's; make command-table rewrites it")
        return 1
    print(f"{path}: the table of commands is the runner's")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except RuntimeError as e:
        print(f"command_table.py: {e}", file=sys.stderr)
        sys.exit(2)
