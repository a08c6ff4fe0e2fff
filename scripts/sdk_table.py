#!/usr/bin/env python3
"""The SDK-surface table of docs/stand-in-host.md: every function and member that our SDK
headers declare, and what the stand-in host does with it; and those of the
simulator's published SDK that they do not declare yet.

What is declared comes from the headers (clang's AST dump, for the build
machine's target); what the stand-in does comes from its build, never from a
hand-kept list:
  - implemented: the stand-in host's library defines it (or the header itself
    does, inline);
  - recorded: its definition is in one of host/sdk/*recorded_calls.cpp, the
    stand-in's files of calls that are taken and recorded (a test can read back
    what a module made) but change nothing;
  - answered empty: its definition is in one of host/sdk/answered_*.cpp, the
    files of calls that the stand-in takes and answers as the simulator does
    when it has nothing to give (a null handle, 0, false, an empty list);
  - absent: declared, and the stand-in does not define it (a module that calls
    it does not load). The check (--check) fails while any call is absent;
  - not declared yet: in the simulator's published surface and not yet in our
    headers (scripts/sdk_surface.py holds the headers to the surface, and its
    gaps file lists these).
GROUPS below only places names in the table's rows; a declaration that no group
names still appears, under "Other", if the host has to provide it.

Usage: sdk_table.py --build DIR [--write PAGE | --check PAGE]
(without either it prints the table).
"""

import argparse
import fnmatch
import glob
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True   # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_section  # noqa: E402
import sdk_ast  # noqa: E402
import sdk_surface  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
INCLUDE = os.path.join(ROOT, "host", "include")
# The host's files of calls taken without effect: recorded (a test can read
# back what a module made) or answered as the simulator answers when it has
# nothing to give (null, 0, false, an empty list).
RECORDED_SOURCES = "*recorded_calls.cpp"
ANSWERED_SOURCES = "answered_*.cpp"
BEGIN = "<!-- sdk-surface:begin -->"
END = "<!-- sdk-surface:end -->"

# (row, free functions: names or patterns matched whole, classes whose members it holds);
# a function stands in the first row that matches it.
GROUPS = [
    ("Time and the simulation",
     r"oapiGet(Sim|Sys)(Time|Step|MJD) oapiSetSimMJD oapiTime2MJD oapi(Get|Set)TimeAcceleration oapi(Get|Set)Pause "
     r"oapiGetFrameRate oapiSaveScenario", ""),
    ("The simulator and its window",
     r"oapiGetOrbiterVersion oapiGetModuleVersion oapiGetOrbiterInstance oapiGetCmdLine oapiGetViewportSize "
     r"oapi(Get|Set)Main(Info|Menu)VisibilityMode oapiRand oapiDeflate oapiInflate oapiGetColour "
     r"oapi.*TitleButton.* oapiAddNotification oapiOrthodome FormatValue", ""),
    ("Objects and vessels",
     r"oapiGetObject(ByName|ByIndex|Count|Name|Type|Param|FileName) oapiGetVessel(ByName|ByIndex|Count|Interface) "
     r"oapiIsVessel oapiGetFocus(Object|Interface) oapiSetFocusObject oapiGetGbody.* oapiGetCelbodyInterface "
     r"oapiCreateVessel(Ex)? oapiDeleteVessel oapiGetStation.* oapiObjectVisualPtr", ""),
    ("Surface bases", r"oapiGetBase.*", ""),
    ("An object's state",
     r"oapiGet(Size|Mass|EmptyMass|FuelMass|MaxFuelMass) oapiSetEmptyMass oapiGetPropellant.* "
     r"oapiGet(Global|Relative)(Pos|Vel) oapiGetFocus(Global|Relative)(Pos|Vel) oapiGetBarycentre "
     r"oapi(Get)?(Focus)?(Altitude|Pitch|Bank|Heading|Groundspeed|GroundspeedVector|Airspeed|AirspeedVector"
     r"|ShipAirspeedVector|EquPos|AtmPressureDensity|EngineStatus|AttitudeMode) oapiGetAtm oapiSetEngineLevel "
     r"oapi(Toggle|Set)(Focus)?AttitudeMode oapiGetRotationMatrix oapi(Global|Local|Equ)To(Local|Global|Equ) "
     r"oapiGet(Induced|Wave)Drag oapiGetDock(Handle|Status|Owner) oapiSetAutoCapture "
     r"oapi(Get|Set)ShowGrapplePoints", ""),
    ("Planets, atmospheres and elevation",
     r"oapiGetPlanet.* oapiPlanetHasAtmosphere oapiGet(Ground|Wind)Vector oapiElevationManager "
     r"oapiSurfaceElevation(Ex)? InitTileCache ReleaseTileCache", ""),
    ("Navigation radios", r"oapiGetNav.* oapiNavInRange", ""),
    ("Camera", r"oapiCamera.* oapiCockpitMode oapiSetCameraMode oapiMoveGroundCamera oapiVCPosition",
     "CameraMode CameraMode_Cockpit CameraMode_Track CameraMode_Ground"),
    ("Scenario and configuration files",
     r"oapiReadScenario_nextline oapiWriteScenario_.* oapiReadItem_.* oapiWriteItem_.* oapiOpenFile oapiCloseFile "
     r"oapiWriteLine", ""),
    ("Log and debug line", r"oapiWriteLog oapiWriteLogV __writeLogError oapiDebugString", ""),
    ("Meshes and materials",
     r"oapi.*Mesh.* oapi(Add|Delete|Set)Material(Ex)? oapiMeshMaterial.*",
     "MGROUP_TRANSFORM MGROUP_ROTATE MGROUP_TRANSLATE MGROUP_SCALE"),
    ("Surfaces and textures",
     r"oapi.*Surface(Ex)? oapi.*Surface.* oapi.*Texture.* oapiBlt oapi(Begin|End)BltGroup oapiColourFill "
     r"oapiParticleSetLevelRef", ""),
    ("MFDs",
     r"oapiRegisterMFDMode oapiUnregisterMFDMode oapiSendMFDKey oapiBroadcastMFDMessage oapiRefreshMFDButtons "
     r"oapiProcessMFDButton oapiGetMFDMode.* oapiOpenMFD oapiToggleMFD_on oapiDisableMFDMode oapiMFDButtonLabel "
     r"oapiRegisterMFD oapi(Un)?[Rr]egisterExternMFD oapiSetMFDRefreshIntervalMultiplier", "ExternMFD"),
    ("Panels, HUD and virtual cockpit",
     r"oapi.*Panel.* oapi.*HUD.* oapiVC.* oapiTriggerRedrawArea oapiSetDef(Nav|RCS)Display", ""),
    ("Drawing tools",
     r"oapiCreate(Font|FontEx|Pen|Brush) oapiRelease(Font|Pen|Brush) oapi(Get|Release)(Sketchpad|DC)",
     "oapi::DrawingTool oapi::Font oapi::Pen oapi::Brush"),
    ("Dialogs, notes and the launchpad",
     r"oapi.*Dialog.* oapi.*Annotation.* oapiRegisterWindow oapiOpenHelp oapiOpenLaunchpadHelp "
     r"oapi.*LaunchpadItem", "ImGuiDialog LaunchpadItem"),
    ("Input and commands",
     r"oapiOpenInputBox(Ex)? oapi(Register|Unregister)Custom(Menu)?Cmd oapiAcceptDelayedKey oapiGetKeyState "
     r"oapiSimulate(Buffered|Immediate)Key", ""),
    ("Scripts", r"oapiCreateInterpreter oapiDelInterpreter oapi(Exec|Async)ScriptCmd oapiGetLua", ""),
    ("Modules", r"oapiRegisterModule", "oapi::ModuleNV oapi::Module"),
    ("Lights", "", "LightEmitter PointLight SpotLight"),
    ("VESSEL", "", "VESSEL"),
    ("VESSEL2", "", "VESSEL2"),
    ("VESSEL3", "", "VESSEL3"),
    ("VESSEL4", "", "VESSEL4"),
    ("MFD2 (and MFD, GraphMFD)", "", "MFD MFD2 GraphMFD"),
    ("Sketchpad", "", "oapi::Sketchpad"),
    ("Celestial bodies", "", "CELBODY CELBODY2 ATMOSPHERE"),
]
OTHER = "Other"
STATUSES = ["implemented", "recorded", "answered empty", "absent", "not declared yet"]


def row_of_function(name):
    for row, names, _ in GROUPS:
        if any(re.fullmatch(pattern, name) for pattern in names.split()):
            return row
    return None


def defined_symbols(path, dynamic=False):
    cmd = ["nm", "--defined-only", "--format=posix"] + (["-D"] if dynamic else []) + [path]
    run = subprocess.run(cmd, capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed:\n{run.stderr}")
    return {line.split()[0] for line in run.stdout.splitlines() if line.strip()}


def host_build(build):
    """(what the host library defines, what its files of recorded calls define,
    what its files of calls answered empty define)"""
    library = os.path.join(build, "host", "liborbiter_host.so")
    objects = glob.glob(os.path.join(build, "host", "CMakeFiles", "orbiter_host.dir", "**", "*.o"), recursive=True)
    if not os.path.exists(library) or not objects:
        raise RuntimeError(f"no stand-in host built in {build} (make build)")
    recorded, answered = set(), set()
    for obj in objects:
        source = os.path.basename(obj)[: -len(".o")]
        if fnmatch.fnmatch(source, RECORDED_SOURCES):
            recorded |= defined_symbols(obj)
        elif fnmatch.fnmatch(source, ANSWERED_SOURCES):
            answered |= defined_symbols(obj)
    return defined_symbols(library, dynamic=True), recorded, answered


def display(d):
    name = d.qualname
    return name[len("oapi::"):] if name.startswith("oapi::") else name


def surface(decls, exported, recorded, answered):
    """{row: {status: {name: count}}} over the declarations the table lists."""
    members = {cls: row for row, _, classes in GROUPS for cls in classes.split()}
    table = {}
    for d in decls:
        if d.implicit or d.kind == "VarDecl" or d.c_linkage or d.pure:
            continue
        row = members.get(d.record) if d.record else row_of_function(d.name)
        if row is None:
            if d.defined:
                continue   # the header's own helper (_V, the MGROUP_ transforms)
            row = OTHER
        if d.defined:
            status = "implemented"
        elif d.mangled not in exported:
            status = "absent"      # whatever defines it inside, a module cannot link it
        elif d.mangled in recorded:
            status = "recorded"
        elif d.mangled in answered:
            status = "answered empty"
        else:
            status = "implemented"
        names = table.setdefault(row, {}).setdefault(status, {})
        names[display(d)] = names.get(display(d), 0) + 1
    return table


def undeclared(table, surfaces, ours):
    """Adds to the table the functions and members of the simulator's published
    surface that our headers do not declare yet (sdk_surface.py's gaps), in the
    rows their declared fellows stand in."""
    members = {cls: row for row, _, classes in GROUPS for cls in classes.split()}
    for s in surfaces:
        missing = {item for item, why in sdk_surface.compare(s, ours) if why == "missing"}
        published = [(f"function {f.text}", "", f) for f in s.functions]
        published += [(f"member {r.name}: {m.text}", r.name, m) for r in s.records for m in r.members
                      if isinstance(m, sdk_surface.Function)]
        for item, record, f in published:
            if f"{s.header}: {item}" not in missing or f.pure:
                continue
            row = members.get(record) if record else row_of_function(f.name)
            if row is None:
                if f.inline:
                    continue   # a helper the header is to define, as the declared ones above
                row = OTHER
            name = f"{record}::{f.name}" if record else f.name
            name = name[len("oapi::"):] if name.startswith("oapi::") else name
            names = table.setdefault(row, {}).setdefault("not declared yet", {})
            names[name] = names.get(name, 0) + 1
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


def absent_calls(rows, out=sys.stdout):
    """Says which calls are absent, if any; answers how many."""
    absent = sorted(name for row in rows.values() for name in row.get("absent", {}))
    if absent:
        print(f"{len(absent)} calls are declared and absent from the stand-in (a module that calls one does not"
              " load): define each, implemented, recorded (host/sdk/*recorded_calls.cpp) or answered empty"
              " (host/sdk/answered_*.cpp):", file=out)
        for name in absent:
            print(f"    {name}", file=out)
    return len(absent)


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
    exported, recorded, answered = host_build(args.build)
    rows = surface(decls, exported, recorded, answered)
    undeclared(rows, sdk_surface.read_surface(sdk_surface.SURFACE), sdk_surface.read_ours(args.clang, INCLUDE))
    table = markdown(rows)

    status = page_section.write_or_check(args, BEGIN, END, table, "the SDK surface table", "this build's",
                                         "sdk-table")
    if args.check and absent_calls(rows):
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
