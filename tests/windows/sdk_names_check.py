#!/usr/bin/env python3
"""Holds our SDK headers to the simulator's interface: every name they make a
module import from orbiter.exe, in each of the simulator's editions (clang's
Microsoft targets), must be one that the simulator's orbiter.exe exports.

What a declaration is, and what is asked of it:
  - imported (OAPIFUNC, its own or its class's): its decorated name must be the
    simulator's; a destructor also under the name it is exported by (??1), which
    carries its access and whether it is virtual;
  - extern "C" and not imported: a module's own entry point (DLLCLBK), not asked;
  - defined in the header (inline, = default, = delete, a constant): built into
    the module, not asked;
  - anything else would leave a module that calls it unable to link: a fault.
Members the compiler declares by itself (copy and move, the ??_D destructor of
a class that declares none) are not asked.

Usage: sdk_names_check.py --clang CLANG --include DIR --names-x86 FILE --names-x64 FILE
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True   # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import sdk_ast  # noqa: E402

EDITIONS = {"x86": "i686-pc-windows-msvc", "x64": "x86_64-pc-windows-msvc"}
# The header a module includes, once as it is and once as a module built with
# ORBITER_MODULE sees it.
VARIANTS = ((), ("ORBITER_MODULE",))


def problems(decls, records, simulator):
    """(decl, name, why) for every name of ours that the simulator does not have."""
    found = []
    for d in decls:
        if d.implicit:
            continue
        if d.imported:
            wanted = [d.mangled]
            if d.kind == "CXXDestructorDecl":
                exported = sdk_ast.ms_destructor_name(d, records)
                wanted.append(exported if exported else d.mangled)
            for name in wanted:
                if name not in simulator:
                    found.append((d, name, "is not a name the simulator exports"))
        elif d.c_linkage or d.defined or d.pure:
            continue
        elif d.kind == "VarDecl" and not d.extern_var:
            continue
        else:
            found.append((d, d.mangled, "is neither imported from the host (OAPIFUNC) nor defined in the header"))
    return found


def simulator_names_like(name, simulator):
    """The simulator's names of the same function, to show beside a wrong one."""
    head = name.split("@@", 1)[0] + "@@"
    return sorted(n for n in simulator if n.startswith(head))


def check(clang, include_dir, names_files, header="Orbitersdk.h", out=sys.stdout):
    """Checks both editions; answers the number of faults."""
    faults = 0
    for edition, target in EDITIONS.items():
        with open(names_files[edition]) as f:
            simulator = set(f.read().split())
        seen = {}
        for defines in VARIANTS:
            decls, records = sdk_ast.declarations(sdk_ast.dump(clang, target, include_dir, header, defines),
                                                  include_dir)
            for d, name, why in problems(decls, records, simulator):
                seen.setdefault(name, (d, why))
        checked = len({d.mangled for d in decls if not d.implicit})
        for name, (d, why) in sorted(seen.items(), key=lambda kv: (kv[1][0].file, kv[1][0].line)):
            signature = d.type.replace(" __attribute__((thiscall))", "")
            print(f"{os.path.relpath(d.file)}:{d.line}: {edition}: {d.qualname} ({signature}): {name} {why}",
                  file=out)
            for near in simulator_names_like(name, simulator):
                print(f"    the simulator has {near}", file=out)
        faults += len(seen)
        if not seen:
            print(f"{edition}: all {checked} names of our SDK headers are the simulator's", file=out)
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--clang", default="clang++")
    parser.add_argument("--include", required=True, help="the SDK headers' folder (host/include)")
    parser.add_argument("--header", default="Orbitersdk.h")
    parser.add_argument("--names-x86", required=True)
    parser.add_argument("--names-x64", required=True)
    args = parser.parse_args()
    faults = check(args.clang, args.include, {"x86": args.names_x86, "x64": args.names_x64}, args.header)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
