#!/usr/bin/env python3
"""The names check catches wrong declarations: each case is a small SDK header
with one fault, run through sdk_names_check.py against the simulator's lists,
and the check must name the wrong declaration in both editions. The last case
is right throughout and must pass, so that the check does not cry wolf at what
a header may hold besides imports (inline helpers, constants, entry points).

Usage: sdk_names_check_test.py --clang CLANG --names-x86 FILE --names-x64 FILE
"""

import argparse
import io
import os
import sys
import tempfile

sys.dont_write_bytecode = True   # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sdk_names_check  # noqa: E402

# A header outside the SDK's folder, which a case may include: its declarations
# are never the SDK's, so the check must not report its wrong name.
FOREIGN = "OAPIFUNC void oapiForeign(char* str);\n"
FOREIGN_NAME = "oapiForeign"

PRELUDE = """
#define OAPIFUNC __declspec(dllimport)
#define DLLCLBK extern "C" __declspec(dllexport)
typedef unsigned long DWORD;
typedef void* OBJHANDLE;
struct HINSTANCE__; typedef HINSTANCE__* HINSTANCE;
class VESSEL;
"""

# (what is wrong, the header's declarations, what the check must report: the
# wrong name in each edition, or None for the header that is right)
CASES = [
    ("a char* parameter where the simulator has const char*",
     "OAPIFUNC void oapiDebugString(char* str);",
     {"x86": "?oapiDebugString@@YAXPAD@Z", "x64": "?oapiDebugString@@YAXPEAD@Z"}),
    ("a member that is not const where the simulator's is",
     "class OAPIFUNC VESSEL { public: VESSEL(OBJHANDLE h, int fmodel = 1); char* GetName(); };",
     {"x86": "?GetName@VESSEL@@QAEPADXZ", "x64": "?GetName@VESSEL@@QEAAPEADXZ"}),
    ("a destructor that is not virtual where the simulator's is",
     "class OAPIFUNC MFD { public: MFD(DWORD w, DWORD h, VESSEL* v); ~MFD(); };",
     {"x86": "??1MFD@@QAE@XZ", "x64": "??1MFD@@QEAA@XZ"}),
    ("GetClassName without the rename that windows.h makes",
     "class OAPIFUNC VESSEL { public: VESSEL(OBJHANDLE h, int fmodel = 1); char* GetClassName() const; };",
     {"x86": "?GetClassName@VESSEL@@QBEPADXZ", "x64": "?GetClassName@VESSEL@@QEBAPEADXZ"}),
    ("a function the host would have to export, declared without OAPIFUNC",
     "double oapiGetSimTime();",
     {"x86": "?oapiGetSimTime@@YANXZ", "x64": "?oapiGetSimTime@@YANXZ"}),
    ("a return type that is not the simulator's",
     "OAPIFUNC int oapiGetVesselCount();",
     {"x86": "?oapiGetVesselCount@@YAHXZ", "x64": "?oapiGetVesselCount@@YAHXZ"}),
    ("a wrong declaration after a header from outside the SDK's folder, whose own are not asked",
     """#include "../elsewhere/foreign.h"
        OAPIFUNC void oapiDebugString(char* str);""",
     {"x86": "?oapiDebugString@@YAXPAD@Z", "x64": "?oapiDebugString@@YAXPEAD@Z"}),
    ("right throughout: imports, an inline helper, a constant, entry points",
     """OAPIFUNC void oapiDebugString(const char* str);
        OAPIFUNC DWORD oapiGetVesselCount();
        class OAPIFUNC MFD { public: MFD(DWORD w, DWORD h, VESSEL* v); virtual ~MFD();
                             virtual bool ConsumeKeyBuffered(DWORD key); };
        class OAPIFUNC MFD2 : public MFD { public: MFD2(DWORD w, DWORD h, VESSEL* v); ~MFD2(); };
        #define GetClassName GetClassNameA
        class OAPIFUNC VESSEL { public: VESSEL(OBJHANDLE h, int fmodel = 1); char* GetClassName() const; };
        inline double Twice(double x) { return 2 * x; }
        const double PI = 3.14159265358979323846;
        DLLCLBK void InitModule(HINSTANCE hDLL);
        #ifdef ORBITER_MODULE
        DLLCLBK const char* ModuleDate() { return __DATE__; }
        #endif""",
     None),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--clang", default="clang++")
    parser.add_argument("--names-x86", required=True)
    parser.add_argument("--names-x64", required=True)
    args = parser.parse_args()
    names = {"x86": args.names_x86, "x64": args.names_x64}

    failed = 0
    for what, declarations, wanted in CASES:
        with tempfile.TemporaryDirectory() as scratch:
            include = os.path.join(scratch, "include")
            for folder, name, text in ((include, "Orbitersdk.h", PRELUDE + declarations + "\n"),
                                       (os.path.join(scratch, "elsewhere"), "foreign.h", FOREIGN)):
                os.makedirs(folder)
                with open(os.path.join(folder, name), "w") as f:
                    f.write(text)
            report = io.StringIO()
            faults = sdk_names_check.check(args.clang, include, names, out=report)
        text = report.getvalue()
        if wanted is None:
            ok = faults == 0
        else:
            lines = text.splitlines()
            ok = (all(any(f": {edition}: " in line and f" {name} " in line for line in lines)
                      for edition, name in wanted.items())
                  and FOREIGN_NAME not in text)
        print(f"{'ok  ' if ok else 'FAIL'} {what}")
        if not ok:
            failed += 1
            print("     wanted " + (", ".join(f"{e}: {n}" for e, n in wanted.items()) if wanted else "no fault"))
            print("     the check said:\n" + "".join(f"       {line}\n" for line in text.splitlines()))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
