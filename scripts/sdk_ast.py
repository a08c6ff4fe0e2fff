"""The declarations of our SDK headers, as clang's JSON AST dump gives them.

One reading of the headers serves both the check of our decorated names against
the simulator's (tests/windows/sdk_names_check.py) and the SDK-surface table (docs/stand-in-host.md) of the
SDK surface (scripts/sdk_table.py), so that the two cannot disagree about what
the headers declare.

The dump names each declaration's file and line only where they change from the
location written before it, so a reader that skips any location (a range, an
attribute's, a macro's spelling) loses track: the walk below visits every
location in the order the dump wrote them.
"""

import json
import os
import re
import subprocess
from dataclasses import dataclass, field

FUNCTION_KINDS = {"FunctionDecl", "CXXMethodDecl", "CXXConstructorDecl", "CXXDestructorDecl", "VarDecl"}
SCOPE_KINDS = {"NamespaceDecl", "CXXRecordDecl", "ClassTemplateDecl"}


@dataclass
class Decl:
    kind: str
    name: str
    qualname: str          # "VESSEL::GetMass", "oapi::Sketchpad::Text", "oapiGetSimTime"
    record: str            # the enclosing class's qualified name, "" for free functions
    mangled: str
    file: str
    line: int
    type: str              # "double () const"
    implicit: bool
    imported: bool         # dllimport, its own or its class's
    c_linkage: bool
    defined: bool          # a body, = default or = delete in the header
    pure: bool
    access: str
    virtual_written: bool
    extern_var: bool       # a variable declared extern without an initializer
    params: list = field(default_factory=list)   # [(name, type)] as written, "const VECTOR3 &"
    variadic: bool = False
    static: bool = False


@dataclass
class Record:
    qualname: str
    bases: list = field(default_factory=list)
    virtual_dtor: bool = False
    polymorphic: bool = False   # has a vtable, its own or a base's


# How the builds in the simulator's ABI compile the headers (cmake/varx_helpers.cmake,
# varx_msvc_abi_compile): freestanding, so VARX_SDK_FREESTANDING leaves out the
# C and C++ library headers that add-on builds get.
MSVC_ABI_FLAGS = ["-ffreestanding", "-fms-extensions", "-fms-compatibility", "-DVARX_SDK_FREESTANDING"]


def dump(clang, target, include_dir, header="Orbitersdk.h", defines=()):
    """The JSON AST of a translation unit that includes `header` from `include_dir`."""
    source = "".join(f"#define {d}\n" for d in defines) + f'#include "{header}"\n'
    cmd = [clang, f"--target={target}", "-std=c++17", "-fsyntax-only", "-Xclang", "-ast-dump=json",
           "-isystem", include_dir, "-x", "c++", "-"]
    if "msvc" in target:
        # As the builds in the simulator's ABI compile (cmake/host_abi.cmake): no
        # Windows or C++ library headers.
        cmd[3:3] = MSVC_ABI_FLAGS
    run = subprocess.run(cmd, input=source, capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed:\n{run.stderr}")
    return json.loads(run.stdout)


class _Walker:
    def __init__(self, include_dir, exclude_dirs):
        self.root = os.path.realpath(include_dir)
        self.exclude = [os.path.realpath(d) for d in exclude_dirs]
        self.file = None
        self.line = 0
        self.decls = []
        self.records = {}
        self._in_sdk = {}

    def ours(self, path):
        if path is None:
            return False
        if path not in self._in_sdk:
            real = os.path.realpath(path)
            inside = lambda d: real == d or real.startswith(d + os.sep)
            self._in_sdk[path] = inside(self.root) and not any(inside(d) for d in self.exclude)
        return self._in_sdk[path]

    # A bare location updates the running file and line; a macro location holds
    # two (spelling, then expansion), and a declaration stands where it expands.
    def location(self, loc):
        if not isinstance(loc, dict) or not loc:
            return self.file, self.line
        if "spellingLoc" in loc or "expansionLoc" in loc:
            where = (self.file, self.line)
            for key, value in loc.items():
                got = self.location(value)
                if key == "expansionLoc":
                    where = got
            return where
        if "file" in loc:
            self.file = loc["file"]
        if "line" in loc:
            self.line = loc["line"]
        return self.file, self.line

    def anything(self, value):
        if isinstance(value, dict):
            if "tokLen" in value or "spellingLoc" in value or "expansionLoc" in value:
                self.location(value)
                return
            for v in value.values():
                self.anything(v)
        elif isinstance(value, list):
            for v in value:
                self.anything(v)

    # Visits every location of the node but its children's, in the dump's
    # order; answers where the node itself stands.
    def where(self, node):
        where = (self.file, self.line)
        for key, value in node.items():
            if key == "loc":
                where = self.location(value)
            elif key != "inner":
                self.anything(value)
        return where

    def node(self, node, scope, record, c_linkage):
        kind = node.get("kind")
        where = self.where(node)
        inner = node.get("inner", [])

        child_scope, child_record, child_c = scope, record, c_linkage
        if kind in SCOPE_KINDS and node.get("name"):
            child_scope = scope + [node["name"]]
            if kind == "CXXRecordDecl":
                child_record = "::".join(child_scope)
                if node.get("completeDefinition") and self.ours(where[0]):
                    bases = [b.get("type", {}).get("qualType", "") for b in node.get("bases", [])]
                    polymorphic = bool(node.get("definitionData", {}).get("isPolymorphic"))
                    self.records[child_record] = Record(child_record, bases, polymorphic=polymorphic)
        elif kind == "LinkageSpecDecl":
            child_c = node.get("language") == "C"

        if kind in FUNCTION_KINDS and "mangledName" in node and self.ours(where[0]):
            attrs = {c.get("kind") for c in inner}
            name = node.get("name", "")
            self.decls.append(Decl(
                kind=kind, name=name, qualname="::".join(scope + [name]),
                record=record or "", mangled=node["mangledName"], file=where[0], line=where[1],
                type=node.get("type", {}).get("qualType", ""),
                implicit=bool(node.get("isImplicit")),
                imported="DLLImportAttr" in attrs,
                c_linkage=c_linkage,
                defined=("CompoundStmt" in attrs or bool(node.get("explicitlyDefaulted"))
                         or bool(node.get("explicitlyDeleted")) or "init" in node),
                pure=bool(node.get("pure")),
                access=node.get("access", "public"),
                virtual_written=bool(node.get("virtual")),
                extern_var=(kind == "VarDecl" and node.get("storageClass") == "extern" and "init" not in node),
                params=[(c.get("name", ""), c.get("type", {}).get("qualType", ""))
                        for c in inner if c.get("kind") == "ParmVarDecl"],
                variadic=bool(node.get("variadic")),
                static=node.get("storageClass") == "static"))
            if kind == "CXXDestructorDecl" and node.get("virtual") and record in self.records:
                self.records[record].virtual_dtor = True

        # A function's parameters and body hold no declarations of the SDK's.
        for child in inner:
            if kind in FUNCTION_KINDS:
                self.anything(child)
            else:
                self.node(child, child_scope, child_record, child_c)


def declarations(ast, include_dir, exclude_dirs=()):
    """Every function and variable declared in the headers under include_dir
    (outside exclude_dirs), with the classes they belong to."""
    walker = _Walker(include_dir, exclude_dirs)
    walker.node(ast, [], None, False)
    return walker.decls, walker.records


def _base_record(records, derived, written):
    written = re.sub(r"^(class|struct) ", "", written).lstrip(":")
    scope = derived.split("::")[:-1]
    while True:
        candidate = "::".join(scope + [written])
        if candidate in records:
            return records[candidate]
        if not scope:
            return None
        scope.pop()


def has_virtual_destructor(records, qualname, seen=()):
    """Whether the class's destructor is virtual: declared so, or by a base's."""
    record = records.get(qualname)
    if record is None or qualname in seen:
        return False
    if record.virtual_dtor:
        return True
    return any(base is not None and has_virtual_destructor(records, base.qualname, seen + (qualname,))
               for base in (_base_record(records, qualname, b) for b in record.bases))


_MS_DTOR = re.compile(r"^\?\?_D(.+@@)Q(AE|EAA)XXZ$")
_MS_ACCESS = {("public", False): "Q", ("public", True): "U", ("protected", False): "I",
              ("protected", True): "M", ("private", False): "A", ("private", True): "E"}


def ms_destructor_name(decl, records):
    """The name a declared destructor is exported under (??1). The dump gives
    every destructor's ??_D form, which says nothing of its access or whether it
    is virtual; the exported name says both."""
    m = _MS_DTOR.match(decl.mangled)
    if m is None:
        return None
    code = _MS_ACCESS[(decl.access, has_virtual_destructor(records, decl.record))]
    return f"??1{m.group(1)}{code}{m.group(2)}@XZ"


def macros(clang, target, include_dir, header="Orbitersdk.h", defines=()):
    """{name: (parameter list or None, value)} of every macro defined once `header` is included from
    `include_dir`, as the preprocessor of `target` leaves them (-dM)."""
    source = "".join(f"#define {d}\n" for d in defines) + f'#include "{header}"\n'
    cmd = [clang, f"--target={target}", "-std=c++17", "-dM", "-E", "-isystem", include_dir, "-x", "c++", "-"]
    if "msvc" in target:
        cmd[3:3] = MSVC_ABI_FLAGS
    run = subprocess.run(cmd, input=source, capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed:\n{run.stderr}")
    found = {}
    for line in run.stdout.splitlines():
        m = re.match(r"#define (\w+)(\([^)]*\))? ?(.*)$", line)
        if m:
            found[m.group(1)] = (m.group(2), m.group(3))
    return found
