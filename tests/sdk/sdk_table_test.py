#!/usr/bin/env python3
"""scripts/sdk_table.py puts each declared call in its category by what the
stand-in host's build defines, and its check fails while a call is absent: a
table of declarations and of the symbols a build would define.

Usage: sdk_table_test.py
"""

import io
import os
import sys

sys.dont_write_bytecode = True   # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import sdk_ast  # noqa: E402
import sdk_surface  # noqa: E402
import sdk_table  # noqa: E402

EXPORTED = {"_Z4mineV", "_Z8recordedv", "_Z8answeredv", "_ZN6VESSEL7GetMassEv"}
RECORDED = {"_Z8recordedv"}
ANSWERED = {"_Z8answeredv"}

# (name, class, mangled name, defined in the header, the row and status expected; None: not in the table)
CASES = [
    ("oapiGetSimTime", "", "_Z4mineV", False, ("Time and the simulation", "implemented")),
    ("oapiGetAtm", "", "_Z8recordedv", False, ("An object's state", "recorded")),
    ("oapiGetNavType", "", "_Z8answeredv", False, ("Navigation radios", "answered empty")),
    ("oapiCameraAperture", "", "_Z6absentv", False, ("Camera", "absent")),
    ("GetMass", "VESSEL", "_ZN6VESSEL7GetMassEv", False, ("VESSEL", "implemented")),
    ("clbkNavProcess", "VESSEL4", "_ZN7VESSEL414clbkNavProcessEi", True, ("VESSEL4", "implemented")),
    ("oapiSomethingNew", "", "_Z3newv", False, ("Other", "absent")),
    ("dotp", "", "_Z4dotpv", True, None),      # the header's own helper, in no row
]


def decl(name, record, mangled, defined):
    return sdk_ast.Decl(kind="CXXMethodDecl" if record else "FunctionDecl", name=name,
                        qualname=f"{record}::{name}" if record else name, record=record, mangled=mangled,
                        file="OrbiterAPI.h", line=1, type="void ()", implicit=False, imported=True,
                        c_linkage=False, defined=defined, pure=False, access="public", virtual_written=False,
                        extern_var=False)


def main():
    rows = sdk_table.surface([decl(*c[:4]) for c in CASES], EXPORTED, RECORDED, ANSWERED)
    failures = 0
    for name, record, _, _, expected in CASES:
        shown = name if not record else f"{record}::{name}"
        got = [(row, status) for row, statuses in rows.items() for status, names in statuses.items()
               if shown in names]
        if got != ([expected] if expected else []):
            print(f"FAIL {shown}: in {got}, expected {expected}")
            failures += 1
    # What the published surface has and our headers do not declare stands as such.
    published = sdk_surface.Surface("OrbiterAPI.h")
    for text in ("int oapiCameraMode()", "double dotp(const VECTOR3 & a, const VECTOR3 & b) [inline]"):
        published.functions.append(sdk_surface.parse_function(text))
        published.functions[-1].text = text
    published.records.append(sdk_surface.Record("class", "VESSEL4", ["VESSEL3"], [
        sdk_surface.parse_function("VESSEL4(OBJHANDLE hVessel, int fmodel = 1)"),
        sdk_surface.parse_function("virtual int clbkNavProcess(int mode)"),
        sdk_surface.parse_field("int data")]))
    ours = sdk_surface.Ours()
    ours.records["VESSEL4"] = sdk_surface.Record("class", "VESSEL4", ["VESSEL3"], [
        sdk_surface.parse_function("virtual int clbkNavProcess(int mode)")])
    sdk_table.undeclared(rows, [published], ours)
    for row, name, expected in [("Camera", "oapiCameraMode", 1), ("VESSEL4", "VESSEL4::VESSEL4", 1),
                                ("VESSEL4", "VESSEL4::clbkNavProcess", 0), ("Other", "dotp", 0)]:
        got = rows.get(row, {}).get("not declared yet", {}).get(name, 0)
        if got != expected:
            print(f"FAIL {name}: {got} times not declared yet in {row}, expected {expected}")
            failures += 1

    out = io.StringIO()
    if sdk_table.absent_calls(rows, out) != 2 or "oapiCameraAperture" not in out.getvalue():
        print(f"FAIL: the absent calls are not both named: {out.getvalue()!r}")
        failures += 1
    if sdk_table.absent_calls({"VESSEL": {"implemented": {"VESSEL::GetMass": 1}}}, io.StringIO()) != 0:
        print("FAIL: a table without absent calls has some")
        failures += 1
    print(f"{len(CASES)} cases, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
