#!/usr/bin/env python3
"""The SDK-surface table of docs/stand-in-host.md: every function and member that our SDK
headers declare, and what the stand-in host does with it.

What is declared comes from the headers (clang's AST dump, for the build
machine's target); what the stand-in does comes from its build, never from a
hand-kept list:
  - implemented: the stand-in host's library defines it (or the header itself
    does, inline);
  - accepted without effect: its definition is in host/sdk/vessel_recorded_calls.cpp,
    the stand-in's file of calls that are recorded but change nothing;
  - absent: declared, and the stand-in does not define it (a module that calls
    it does not load).
GROUPS below only places names in the table's rows; a declaration that no group
names still appears, under "Other", if the host has to provide it.

Usage: sdk_table.py --build DIR [--write PAGE | --check PAGE]
(without either it prints the table).
"""

import argparse
import glob
import os
import subprocess
import sys

sys.dont_write_bytecode = True   # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_section  # noqa: E402
import sdk_ast  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
INCLUDE = os.path.join(ROOT, "host", "include")
RECORDED_SOURCE = "vessel_recorded_calls.cpp"
BEGIN = "<!-- sdk-surface:begin -->"
END = "<!-- sdk-surface:end -->"

# (row, free functions, classes whose members it holds)
GROUPS = [
    ("Time and the simulation",
     "oapiGetSimTime oapiGetSimStep oapiGetSysTime oapiGetSysStep oapiGetSimMJD oapiGetSysMJD oapiTime2MJD "
     "oapiGetTimeAcceleration oapiSetTimeAcceleration oapiGetPause oapiSetPause oapiGetFrameRate", ""),
    ("Objects and vessels",
     "oapiGetObjectByName oapiGetObjectByIndex oapiGetObjectCount oapiGetObjectName oapiGetObjectType "
     "oapiGetVesselByName oapiGetVesselByIndex oapiGetVesselCount oapiGetVesselInterface oapiIsVessel "
     "oapiGetFocusObject oapiGetFocusInterface oapiSetFocusObject oapiGetGbodyByName oapiGetGbodyByIndex "
     "oapiGetGbodyCount oapiGetBaseByName oapiCreateVessel oapiCreateVesselEx oapiDeleteVessel", ""),
    ("An object's state",
     "oapiGetSize oapiGetMass oapiGetEmptyMass oapiGetFuelMass oapiGetMaxFuelMass oapiGetPropellantMass "
     "oapiGetPropellantMaxMass oapiGetGlobalPos oapiGetGlobalVel oapiGetRelativePos oapiGetRelativeVel "
     "oapiGetRotationMatrix oapiGetPlanetPeriod oapiGetFocusGlobalPos oapiGetAltitude oapiGetFocusAltitude "
     "oapiGetAirspeed oapiGetFocusAirspeed oapiGetInducedDrag oapiGetWaveDrag", ""),
    ("Scenario and configuration files",
     "oapiReadScenario_nextline oapiWriteScenario_string oapiWriteScenario_int oapiWriteScenario_float "
     "oapiWriteScenario_vec oapiReadItem_string oapiReadItem_float oapiReadItem_int oapiReadItem_bool "
     "oapiReadItem_vec oapiWriteItem_string oapiWriteItem_float oapiWriteItem_int oapiWriteItem_bool "
     "oapiWriteItem_vec oapiOpenFile oapiCloseFile oapiWriteLine", ""),
    ("Log and debug line", "oapiWriteLog oapiWriteLogV oapiDebugString", ""),
    ("MFDs",
     "oapiRegisterMFDMode oapiUnregisterMFDMode oapiSendMFDKey oapiBroadcastMFDMessage oapiRefreshMFDButtons "
     "oapiProcessMFDButton oapiGetMFDMode oapiOpenMFD oapiToggleMFD_on oapiDisableMFDMode", ""),
    ("Drawing tools",
     "oapiCreateFont oapiReleaseFont oapiCreatePen oapiReleasePen oapiCreateBrush oapiReleaseBrush "
     "oapiGetSketchpad oapiReleaseSketchpad", "oapi::DrawingTool oapi::Font oapi::Pen oapi::Brush"),
    ("Input and commands", "oapiOpenInputBox oapiRegisterCustomCmd oapiUnregisterCustomCmd oapiAcceptDelayedKey "
     "oapiSimulateBufferedKey oapiSimulateImmediateKey oapiGetKeyState", ""),
    ("Modules", "oapiRegisterModule", "oapi::ModuleNV oapi::Module"),
    ("VESSEL", "", "VESSEL"),
    ("VESSEL2", "", "VESSEL2"),
    ("VESSEL3", "", "VESSEL3"),
    ("MFD2 (and MFD)", "", "MFD MFD2"),
    ("Sketchpad", "", "oapi::Sketchpad"),
]
OTHER = "Other"
STATUSES = ["implemented", "accepted without effect", "absent"]


def defined_symbols(path, dynamic=False):
    cmd = ["nm", "--defined-only", "--format=posix"] + (["-D"] if dynamic else []) + [path]
    run = subprocess.run(cmd, capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed:\n{run.stderr}")
    return {line.split()[0] for line in run.stdout.splitlines() if line.strip()}


def host_build(build):
    """(what the host library defines, what its file of recorded calls defines)"""
    library = os.path.join(build, "host", "liborbiter_host.so")
    objects = glob.glob(os.path.join(build, "host", "CMakeFiles", "orbiter_host.dir", "**", "*.o"), recursive=True)
    if not os.path.exists(library) or not objects:
        raise RuntimeError(f"no stand-in host built in {build} (make build)")
    recorded = set()
    for obj in objects:
        if os.path.basename(obj) == RECORDED_SOURCE + ".o":
            recorded |= defined_symbols(obj)
    return defined_symbols(library, dynamic=True), recorded


def display(d):
    name = d.qualname
    return name[len("oapi::"):] if name.startswith("oapi::") else name


def surface(decls, exported, recorded):
    """{row: {status: {name: count}}} over the declarations the table lists."""
    free = {name: row for row, names, _ in GROUPS for name in names.split()}
    members = {cls: row for row, _, classes in GROUPS for cls in classes.split()}
    table = {}
    for d in decls:
        if d.implicit or d.kind == "VarDecl" or d.c_linkage or d.pure:
            continue
        row = members.get(d.record) if d.record else free.get(d.name)
        if row is None:
            if d.defined:
                continue   # the header's own helper (_V, the MGROUP_ transforms)
            row = OTHER
        if d.defined:
            status = "implemented"
        elif d.mangled not in exported:
            status = "absent"      # whatever defines it inside, a module cannot link it
        elif d.mangled in recorded:
            status = "accepted without effect"
        else:
            status = "implemented"
        names = table.setdefault(row, {}).setdefault(status, {})
        names[display(d)] = names.get(display(d), 0) + 1
    return table


def order(name):
    """Free functions by name; members by class, its constructor and destructor
    first, then by name."""
    scope, _, member = name.rpartition("::")
    special = member.lstrip("~") == scope.rpartition("::")[2]
    return (scope.lower(), not special, member.lstrip("~").lower(), member.startswith("~"))


def markdown(table):
    totals = {s: sum(sum(table[r].get(s, {}).values()) for r in table) for s in STATUSES}
    lines = [BEGIN,
             "<!-- Made by scripts/sdk_table.py from the SDK headers and the stand-in host's build:"
             " make sdk-table. -->",
             "",
             f"{sum(totals.values())} functions and members (each overload counted): "
             + ", ".join(f"{totals[s]} {s}" for s in STATUSES) + ". A name stands once per row, with the"
             " number of its overloads where there are several.",
             "",
             "| Calls | Status | Functions and members |",
             "|---|---|---|"]
    for row in [g[0] for g in GROUPS] + [OTHER]:
        first = True
        for status in STATUSES:
            names = table.get(row, {}).get(status)
            if not names:
                continue
            cell = ", ".join(f"`{n}`" + (f" ({c})" if c > 1 else "")
                             for n, c in sorted(names.items(), key=lambda kv: order(kv[0])))
            lines.append(f"| {row if first else ''} | {status} ({sum(names.values())}) | {cell} |")
            first = False
    lines.append(END)
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", required=True, help="the Linux build folder (build)")
    parser.add_argument("--clang", default="clang++")
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--write", metavar="PAGE", help="rewrite the page's table")
    group.add_argument("--check", metavar="PAGE", help="fail when the page's table is not this build's")
    args = parser.parse_args()

    ast = sdk_ast.dump(args.clang, "x86_64-pc-linux-gnu", INCLUDE)
    decls, _ = sdk_ast.declarations(ast, INCLUDE, [os.path.join(INCLUDE, "posix")])
    exported, recorded = host_build(args.build)
    table = markdown(surface(decls, exported, recorded))

    return page_section.write_or_check(args, BEGIN, END, table, "the SDK surface table", "this build's",
                                       "sdk-table")

if __name__ == "__main__":
    sys.exit(main())
