#!/usr/bin/env python3
"""Holds the stand-in orbiter.exe's exports (its .def) to our SDK headers and to
the simulator: it exports every name the headers make a module import (OAPIFUNC,
not defined in the header), so that any module built against them loads into
it, and nothing that the simulator's orbiter.exe does not export.

Usage: host_exports_check.py --clang CLANG --target TRIPLE --include DIR --def FILE --names FILE
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True   # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import sdk_ast  # noqa: E402


def imported_names(decls, records):
    """The names a module built against the headers may import, with where each is declared."""
    names = {}
    for d in decls:
        if not d.imported or d.implicit or d.defined or d.pure:
            continue
        name = sdk_ast.ms_destructor_name(d, records) if d.kind == "CXXDestructorDecl" else d.mangled
        names[name] = d
    return names


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--clang", required=True)
    ap.add_argument("--target", required=True)
    ap.add_argument("--include", required=True)
    ap.add_argument("--def", dest="def_file", required=True)
    ap.add_argument("--names", required=True)
    args = ap.parse_args()

    with open(args.def_file) as f:
        exported = {line.split()[0] for line in f if line.startswith(" ") and line.strip()}
    with open(args.names) as f:
        simulator = set(f.read().split())
    decls, records = sdk_ast.declarations(sdk_ast.dump(args.clang, args.target, args.include), args.include)
    declared = imported_names(decls, records)

    faults = 0
    for name, d in sorted(declared.items(), key=lambda kv: (kv[1].file, kv[1].line)):
        if name not in exported:
            print(f"{os.path.relpath(d.file)}:{d.line}: {d.qualname}: {name} is not exported", file=sys.stderr)
            faults += 1
    for name in sorted(exported - simulator):
        print(f"{args.def_file}: {name} is exported, and the simulator does not export it", file=sys.stderr)
        faults += 1
    print(f"{len(exported)} exports, {len(declared)} declared imports, {faults} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
