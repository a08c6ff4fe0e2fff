#!/usr/bin/env python3
"""The include names of add-ons, resolved as Windows finds them
(cmake/package/VarnexIncludes.cmake), case by case: each case lays out an
add-on's folder and a kit's include folder, runs the resolver as a module's
build runs it, and holds the generated folder to the forwarding headers it must
hold (each name and the file it leads to), and the run to its outcome.

Usage: include_spellings_test.py CMAKE SCRIPT
"""
import os
import subprocess
import sys
import tempfile

CMAKE, SCRIPT = sys.argv[1], sys.argv[2]

# Each case: the files (path under the work folder: text; "addon/" is the
# add-on's root, "kit/" the kit's include folder), its sources, the forwarding
# headers expected (include name: path it leads to), and a text the run's
# output must hold ("" for none), with whether the run must fail.
CASES = [
    ("an SDK header in another case, from the kit",
     {"kit/Orbitersdk.h": "", "addon/a.cpp": '#include "OrbiterSDK.h"\n'},
     ["addon/a.cpp"], {"OrbiterSDK.h": "kit/Orbitersdk.h"}, "", False),
    ("found as written: left to the compiler",
     {"kit/Orbitersdk.h": "", "addon/a.h": "", "addon/a.cpp": '#include "Orbitersdk.h"\n#include "a.h"\n'},
     ["addon/a.cpp"], {}, "", False),
    ("an angle include in another case",
     {"kit/posix/windows.h": "", "addon/a.cpp": "#include <Windows.h>\n#include <math.h>\n"},
     ["addon/a.cpp"], {"Windows.h": "kit/posix/windows.h"}, "", False),
    ("the add-on's own header in another case, beside the source",
     {"addon/src/MyVessel.h": "", "addon/src/a.cpp": '  #  include "myvessel.H"\n'},
     ["addon/src/a.cpp"], {"myvessel.H": "addon/src/MyVessel.h"}, "", False),
    ("a backslash path from the including file's folder",
     {"addon/Common/Instrument.h": "", "addon/Gauge/a.cpp": '#include "..\\Common\\Instrument.h"\n'},
     ["addon/Gauge/a.cpp"], {"..\\Common\\Instrument.h": "addon/Common/Instrument.h"}, "", False),
    ("a backslash path in other cases, from an include folder",
     {"kit/lua/lua.h": "", "addon/a.cpp": '#include "Lua\\Lua.h"\n'},
     ["addon/a.cpp"], {"Lua\\Lua.h": "kit/lua/lua.h"}, "", False),
    ("a slash path in another case",
     {"kit/lua/lua.h": "", "addon/a.cpp": "#include <LUA/lua.h>\n"},
     ["addon/a.cpp"], {"LUA/lua.h": "kit/lua/lua.h"}, "", False),
    ("headers reached from the sources are read too",
     {"kit/OrbiterAPI.h": "", "addon/Common/common.h": '#include "orbiterapi.h"\n',
      "addon/Gauge/a.cpp": '#include "..\\Common\\common.h"\n'},
     ["addon/Gauge/a.cpp"],
     {"..\\Common\\common.h": "addon/Common/common.h", "orbiterapi.h": "kit/OrbiterAPI.h"}, "", False),
    ("a path that leaves the add-on's folders gets no header",
     {"outside.h": "", "addon/a.cpp": '#include "..\\outside.h"\n'},
     ["addon/a.cpp"], {}, "outside the add-on's folders", False),
    ("a path to the SDK's header in the simulator's folders is the kit's header",
     {"kit/OrbiterAPI.h": "", "addon/src/a.cpp": '#include "..\\..\\..\\include\\orbiterapi.h"\n'},
     ["addon/src/a.cpp"], {"..\\..\\..\\include\\orbiterapi.h": "kit/OrbiterAPI.h"}, "", False),
    ("so is one that leads out of the add-on's folders to a file there",
     {"kit/OrbiterAPI.h": "", "include/OrbiterAPI.h": "", "addon/a.cpp": '#include "..\\include\\OrbiterAPI.h"\n'},
     ["addon/a.cpp"], {"..\\include\\OrbiterAPI.h": "kit/OrbiterAPI.h"}, "", False),
    ("but not the add-on's own header of another folder",
     {"addon/Common/Draw.h": "", "addon/src/a.cpp": '#include "..\\Lib\\Draw.h"\n'},
     ["addon/src/a.cpp"], {}, "", False),
    ("a name that is nowhere is left to the compiler",
     {"addon/a.cpp": '#include "Missing.h"\n'}, ["addon/a.cpp"], {}, "", False),
    ("one name for two files stops the build",
     {"addon/x/Common/I.h": "", "addon/y/Common/I.h": "",
      "addon/x/src/a.cpp": '#include "..\\Common\\I.h"\n', "addon/y/src/b.cpp": '#include "..\\Common\\I.h"\n'},
     ["addon/x/src/a.cpp", "addon/y/src/b.cpp"], {}, "one include name for two files", True),
]


def run(work, sources, generated):
    params = os.path.join(work, "params.cmake")
    with open(params, "w") as f:
        f.write(f"set(GENERATED [==[{generated}]==])\n")
        f.write(f"set(SOURCE_DIR [==[{work}]==])\n")
        f.write(f"set(ROOTS [==[{work}/addon]==])\n")
        f.write(f"set(SEARCH [==[{work}/kit;{work}/kit/posix;{generated}]==])\n")
        f.write("set(SYSTEM [==[/usr/include]==])\n")
        f.write(f"set(SOURCES [==[{';'.join(sources)}]==])\n")
    return subprocess.run([CMAKE, f"-DPARAMS={params}", "-P", SCRIPT], capture_output=True, text=True)


def forwarded(generated):
    """The generated folder's forwarding headers: name: the file it includes."""
    found = {}
    for folder, _, files in os.walk(generated):
        for name in files:
            if name == ".varnex_includes":
                continue
            path = os.path.join(folder, name)
            text = open(path).read()
            target = text.split('#include "', 1)[1].split('"', 1)[0]
            found[os.path.relpath(path, generated)] = target
    return found


failures = []
for title, files, sources, expected, message, fails in CASES:
    with tempfile.TemporaryDirectory() as work:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(work, path)), exist_ok=True)
            with open(os.path.join(work, path), "w") as f:
                f.write(text)
        generated = os.path.join(work, "build/include")
        result = run(work, sources, generated)
        output = result.stdout + result.stderr
        if (result.returncode != 0) != fails:
            failures.append(f"{title}: the run {'passed' if fails else 'failed'}:\n{output}")
            continue
        if message and message not in " ".join(output.split()):
            failures.append(f"{title}: no '{message}' in:\n{output}")
        if fails:
            continue
        want = {name: os.path.join(work, target) for name, target in expected.items()}
        got = forwarded(generated)
        if got != want:
            failures.append(f"{title}: forwarded {got}, expected {want}")
        # The same run again writes nothing anew; a name no longer included goes.
        stamps = {n: os.stat(os.path.join(generated, n)).st_mtime_ns for n in got}
        run(work, sources, generated)
        if {n: os.stat(os.path.join(generated, n)).st_mtime_ns for n in got} != stamps:
            failures.append(f"{title}: a second run rewrote unchanged headers")
        for source in sources:
            open(os.path.join(work, source), "w").close()
        run(work, sources, generated)
        if forwarded(generated):
            failures.append(f"{title}: headers left when nothing includes them: {forwarded(generated)}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
