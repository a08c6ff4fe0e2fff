#!/usr/bin/env python3
"""The stand-in host's rooms stand in layers (docs/architecture.md).

Each folder of host/ is a room with one concern; ROOMS below gives its layer
and its door, the one header other rooms may include. The check reads every
`#include "..."` of host/ and fails when
  - a room includes a header of another room that is not that room's door;
  - a room includes the door of a room that is not below it (the ABI seam's
    door only where SEAM_USERS allow it);
  - a public header (host/include/) includes a room's header;
  - a folder of host/ is no room of the table, or a room of the table is gone;
  - the include graph of host/'s files has a circle;
  - the map of the house (docs/architecture.md, where the tree has one) does not
    name a room as `host/ROOM/`.
A room's sub-folders (world/motion/) are inside it: they include each other and
the room's headers freely.

Usage: check_rooms.py [--root DIR]   (DIR: the repository; default: this one)
"""
import argparse
import os
import re
import sys

# room: (layer, door). A room may include the doors of lower layers only.
ROOMS = {
    "platform": (0, "platform/platform.h"),
    "world": (1, "world/world.h"),
    "files": (2, "files/files.h"),
    "modules": (3, "modules/modules.h"),
    "lua": (3, "lua/lua_host.h"),
    "instruments": (4, "instruments/instruments.h"),
    "scenarios": (5, "scenarios/scenarios.h"),
    "wiring": (6, None),
    "sdk": (6, None),
    # The seam to the plug-ins' ABI, beside the SDK's entry points: it includes
    # no room, and only the rooms that call plug-in objects include its door.
    "abi": (None, "abi/plugin_abi.h"),
    # The module support linked into every plug-in: only the ABI side meets it.
    "sdk_support": (None, "sdk_support/module_support.h"),
}
SEAM_USERS = {
    "abi/plugin_abi.h": {"modules", "instruments", "sdk"},
    "sdk_support/module_support.h": {"abi"},
}
PUBLIC = "include"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def host_files(host):
    for top, dirs, files in os.walk(host):
        dirs.sort()
        for f in sorted(files):
            if f.endswith((".h", ".cpp", ".c")):
                yield os.path.relpath(os.path.join(top, f), host).replace(os.sep, "/")


def resolve(host, including, name):
    """The host-relative path an include names, or None when it is no file of host/."""
    for base in (os.path.dirname(including), "", PUBLIC, PUBLIC + "/posix"):
        path = os.path.normpath(os.path.join(base, name)).replace(os.sep, "/")
        if not path.startswith("..") and os.path.isfile(os.path.join(host, path)):
            return path
    return None


def room_of(path):
    return path.split("/", 1)[0]


def check(root):
    host = os.path.join(root, "host")
    faults = []
    folders = {d for d in os.listdir(host) if os.path.isdir(os.path.join(host, d))} - {PUBLIC}
    for extra in sorted(folders - set(ROOMS)):
        faults.append(f"host/{extra}/ is no room of scripts/check_rooms.py: give it a layer and a door")
    for gone in sorted(set(ROOMS) - folders):
        faults.append(f"host/{gone}/ is a room of scripts/check_rooms.py but no folder")

    page = os.path.join(root, "docs", "architecture.md")
    if os.path.isfile(page):
        with open(page, encoding="utf-8") as f:
            text = f.read()
        for room in sorted(ROOMS):
            if f"`host/{room}/`" not in text:
                faults.append(f"docs/architecture.md does not name the room `host/{room}/`")

    graph = {}
    for path in host_files(host):
        with open(os.path.join(host, path), encoding="utf-8") as f:
            names = INCLUDE.findall(f.read())
        graph[path] = []
        mine = room_of(path)
        for name in names:
            target = resolve(host, path, name)
            if target is None:
                continue   # a header of the build, of common/ or of the system
            graph[path].append(target)
            theirs = room_of(target)
            if theirs == PUBLIC:
                continue
            if mine == PUBLIC:
                faults.append(f"host/{path}: a public header includes the room's host/{target}")
                continue
            if theirs == mine or theirs not in ROOMS:
                continue
            layer, door = ROOMS[theirs]
            if target != door:
                faults.append(f"host/{path}: includes host/{target}, which is private to {theirs}/ "
                              f"(its door is {door or 'none'})")
                continue
            if target in SEAM_USERS:
                if mine not in SEAM_USERS[target]:
                    faults.append(f"host/{path}: {mine}/ may not include the seam host/{target}")
                continue
            my_layer = ROOMS.get(mine, (None, None))[0]
            if my_layer is None or layer is None or layer >= my_layer:
                faults.append(f"host/{path}: {mine}/ includes host/{target}, which is not below it")

    # A circle among the files (each room's own included), by depth-first search.
    state = {}
    def visit(node, trail):
        state[node] = "open"
        for nxt in graph.get(node, []):
            if state.get(nxt) == "open":
                circle = trail[trail.index(nxt):] + [nxt]
                faults.append("an include circle: " + " -> ".join("host/" + c for c in circle))
            elif nxt not in state:
                visit(nxt, trail + [nxt])
        state[node] = "done"
    for node in sorted(graph):
        if node not in state:
            visit(node, [node])
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    args = parser.parse_args()
    faults = check(args.root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
