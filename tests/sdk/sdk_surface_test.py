#!/usr/bin/env python3
"""scripts/sdk_surface.py catches what a header gets wrong, and only that: a
fixture header, with a surface of its own, declares each item of a table of
cases right, or wrong in one way; the check must name exactly the wrong ones.
And its gaps file: an item listed there passes while it is wrong and fails once
it is right; pruning the file deletes the lines of items now right, and only
those.

Usage: sdk_surface_test.py --clang CLANG
"""

import argparse
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True   # nothing written into the source tree
SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")
sys.path.insert(0, SCRIPTS)
import sdk_surface  # noqa: E402

# (what the case is, our declaration, the surface's lines, the faults expected)
CASES = [
    ("a function as published", "double fnRight(double a, int n = 4);",
     ["function double fnRight(double angle, int n = 4)"], []),
    ("a function not declared", "",
     ["function void fnMissing(int)"], ["function void fnMissing(int): missing"]),
    ("another return type", "int fnReturns(void* h);",
     ["function double fnReturns(void * h)"], ["function double fnReturns(void * h): different"]),
    ("char* for const char*", "void fnConst(char* name);",
     ["function void fnConst(const char * name)"], ["function void fnConst(const char * name): different"]),
    ("a default argument left out", "void fnDefault(int a, int b);",
     ["function void fnDefault(int a, int b = 0)"], ["function void fnDefault(int a, int b = 0): different"]),
    ("a default argument spelled otherwise", "void fnSpelled(void* p = nullptr, float f = 1, int g = (0x10));",
     ["function void fnSpelled(void * p = NULL, float f = 1.0f, int g = 16)"], []),
    ("NULL for 0 and 0 for NULL", "void fnNull(void* p = NULL, int* q = 0);",
     ["function void fnNull(void * p = 0, int * q = NULL)"], []),
    ("a built-in parameter's own const", "double fnValue(double d, const int n);",
     ["function double fnValue(const double d, int n)"], []),
    ("a pointer parameter's own const", "void fnPointer(char* p);",
     ["function void fnPointer(char * const p)"], ["function void fnPointer(char * const p): different"]),
    ("unnamed parameters and array parameters", "void fnUnnamed(int, char k[256], const char*);",
     ["function void fnUnnamed(int a, char * kstate, const char *)"], []),
    ("an inline helper only declared", "double fnInline(double x);",
     ["function double fnInline(double x) [inline]"], ["function double fnInline(double x) [inline]: different"]),
    ("an inline helper defined", "inline double fnDefined(double x) { return x; }",
     ["function double fnDefined(double x) [inline]"], []),
    ("a variadic function", "void fnVariadic(const char* format, ...);",
     ["function void fnVariadic(const char * format, ...)"], []),

    ("a class as published",
     "class Base { public: Base(int v); virtual ~Base(); virtual void Step(double dt) = 0;"
     " virtual int Mode() const; protected: int version; };"
     "class Derived : public Base { public: Derived(int v); void Step(double dt); };",
     ["record class Base", "member public Base(int v)", "member public ~Base()",
      "member public virtual void Step(double dt) = 0", "member public virtual int Mode() const",
      "member protected int version",
      "record class Derived: Base", "member public Derived(int v)", "member public virtual void Step(double dt)"], []),
    ("members out of order", "class Order { public: void b(); void a(); };",
     ["record class Order", "member public void a()", "member public void b()"], ["order Order: different"]),
    ("a member of other access", "class Access { int hidden; };",
     ["record class Access", "member protected int hidden"], ["member Access: int hidden: different"]),
    ("a member not virtual", "class Plain { public: void Update(int h); };",
     ["record class Plain", "member public virtual void Update(int h)"],
     ["member Plain: virtual void Update(int h): different"]),
    ("a member without its const", "class NoConst { public: int Get(); };",
     ["record class NoConst", "member public int Get() const"], ["member NoConst: int Get() const: different"]),
    ("a name that windows.h renames", "class Named { public: char* GetClassName() const; };",
     ["record class Named", "member public char * GetClassNameA() const"], []),
    ("a data member of ours too many", "struct Extra { double a; double b; };",
     ["record struct Extra", "member public double a"], ["extra Extra: double b"]),
    ("a union declared as a structure", "struct Kind { double data[3]; };",
     ["record union Kind", "member public double data[3]"], ["union Kind: different"]),
    ("another base", "class B1 {}; class B2 {}; class Based : public B1 {};",
     ["record class Based: B2"], ["class Based: different"]),
    ("a class not declared", "",
     ["record struct Gone", "member public int x"], ["struct Gone: missing", "member Gone: int x: missing"]),
    ("unnamed structures in a union, named by a typedef",
     "typedef union { double data[2]; struct { double x, y; }; } VEC2;",
     ["record union VEC2", "member public double data[2]", "member public struct { double x; double y; }",
      "typedef VEC2 = union VEC2"], []),
    ("an unnamed structure of other members", "union Vec { double data[2]; struct { double x; float y; }; };",
     ["record union Vec", "member public double data[2]", "member public struct { double x; double y; }"],
     ["member Vec: struct { double x; double y; }: missing", "extra Vec: struct { double x; float y; }"]),

    ("an enumeration as published", "enum Mode { MODE_A, MODE_B = 4, MODE_C };",
     ["enum Mode: MODE_A = 0, MODE_B = 4, MODE_C = 5"], []),
    ("an enumeration in a namespace", "namespace ns { enum Fmt { F_A, F_B }; }",
     ["enum ns::Fmt: F_A = 0, F_B = 1"], []),
    ("an enumerator of another value", "enum Frame { FRAME_X = 1 };",
     ["enum Frame: FRAME_X = 0"], ["enumerator Frame: FRAME_X = 0: different"]),
    ("typedefs in a namespace, and a structure's own name", "namespace ns { typedef void* HPOLY_C;"
     " typedef struct FVEC_C { float x; } FVEC_C; struct FVEC_D { float y; }; }",
     ["typedef HPOLY_C = void *", "typedef FVEC_C = struct FVEC_C", "typedef FVEC_D = struct FVEC_D"], []),
    ("a typedef of another type", "typedef int* HANDLE_B;",
     ["typedef HANDLE_B = void *"], ["typedef HANDLE_B: different"]),
    ("a constant", "const double PI_C = 3.14;", ["constant const double PI_C"], []),

    ("a macro as published", "#define FLAG_A 0x0010\n#define FLAG_AB (FLAG_A | 0x20)",
     ["macro FLAG_A 16", "macro FLAG_AB ( FLAG_A | 0x0020 )"], []),
    ("a macro of another value", "#define FLAG_B 0x20", ["macro FLAG_B 0x10"], ["macro FLAG_B: different"]),
    ("a macro not defined", "", ["macro FLAG_GONE 1"], ["macro FLAG_GONE: missing"]),
    ("a function-like macro, its parameters named otherwise", "#define ISDOWN(b, k) (b[k] & 0x80)",
     ["macro ISDOWN(buf,key) ( buf [ key ] & 0x80 )"], []),
]


# A second header, which the first includes: what the surface places in it must
# be found by including it alone.
PART = "void fnPart(int n);"
PART_SURFACE = ["function void fnPart(int n)", "function void fnElsewhere(int n)"]
PART_FAULTS = ["function void fnElsewhere(int n): not found by including Part.h alone"]


def fixture(folder):
    with open(os.path.join(folder, "Orbitersdk.h"), "w") as f:
        f.write("#pragma once\n#include <stddef.h>\n#include \"Part.h\"\nvoid fnElsewhere(int);\n"
                + "\n".join(case[1] for case in CASES) + "\n")
    with open(os.path.join(folder, "Part.h"), "w") as f:
        f.write("#pragma once\n" + PART + "\n")
    with open(os.path.join(folder, "Lone.h"), "w") as f:
        f.write("#pragma once\n")
    surface = os.path.join(folder, "surface.txt")
    with open(surface, "w") as f:
        f.write("header Orbitersdk.h\n")
        # a record's members follow its line
        for _, _, lines, _ in CASES:
            f.write("\n".join(lines) + "\n")
        f.write("header Part.h\n" + "\n".join(PART_SURFACE) + "\n")
    return surface


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--clang", default="clang++")
    args = parser.parse_args()
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        surface = fixture(folder)
        faults = []
        whole = sdk_surface.read_ours(args.clang, folder)
        for s in sdk_surface.read_surface(surface):
            faults += sdk_surface.check_header(args.clang, folder, s, whole)
        got = [f"{item.split(': ', 1)[1]}: {why}" for item, why in faults]
        for what, _, _, expected in CASES + [("an item in another header", "", [], PART_FAULTS)]:
            for e in expected:
                if not any(g.startswith(e) for g in got):
                    print(f"FAIL {what}: the check does not say {e!r}")
                    failures += 1
        wanted = [e for case in CASES for e in case[3]] + PART_FAULTS
        for g in got:
            if not any(g.startswith(e) for e in wanted):
                print(f"FAIL: the check says {g!r}, which no case expects")
                failures += 1

        # The header that brings in the SDK is seen to bring in what it includes, and only that.
        brought = sdk_surface.included_headers(args.clang, folder)
        if "Part.h" not in brought or "Lone.h" in brought:
            print(f"FAIL: Orbitersdk.h is read to bring in {sorted(brought)}, not Part.h alone")
            failures += 1

        # The gaps file: what it lists passes; what it lists and is right fails.
        items = [item for item, _ in faults]
        run = lambda gaps: subprocess.run(
            [sys.executable, os.path.join(SCRIPTS, "sdk_surface.py"), "--clang", args.clang, "--include", folder,
             "--surface", surface, "--gaps", gaps], capture_output=True, text=True)
        gaps = os.path.join(folder, "gaps.txt")
        with open(gaps, "w") as f:
            f.write("# a comment\n" + "\n".join(items) + "\n")
        if run(gaps).returncode != 0:
            print("FAIL: the check fails with every wrong item in its gaps file")
            failures += 1
        with open(gaps, "w") as f:
            f.write("\n".join(items[1:]) + "\n")
        r = run(gaps)
        if r.returncode == 0 or items[0] not in r.stdout:
            print(f"FAIL: the check passes a wrong item that its gaps file does not list: {items[0]}")
            failures += 1
        right = "Orbitersdk.h: function double fnRight(double angle, int n = 4)"
        with open(gaps, "w") as f:
            f.write("\n".join(items + [right]) + "\n")
        r = run(gaps)
        if r.returncode == 0 or "now present and right" not in r.stdout:
            print(f"FAIL: the check passes a gaps file that lists an item that is right: {right}")
            failures += 1
        # Pruning deletes the lines of items now right and repeated lines, keeps comments, adds none.
        with open(gaps, "w") as f:
            f.write("# kept\n" + "\n".join([items[0], right, items[0]] + items[2:]) + "\n")
        subprocess.run([sys.executable, os.path.join(SCRIPTS, "sdk_surface.py"), "--clang", args.clang,
                        "--include", folder, "--surface", surface, "--gaps", gaps, "--prune-gaps"],
                       capture_output=True, check=True)
        with open(gaps) as f:
            pruned = f.read().splitlines()
        if pruned != ["# kept", items[0]] + items[2:]:
            print(f"FAIL: pruning leaves {pruned[:3]}..., not the comment and the wrong items once")
            failures += 1
    print(f"{len(CASES)} cases, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
