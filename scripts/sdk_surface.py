#!/usr/bin/env python3
"""Holds our SDK headers (host/include, as Orbitersdk.h brings them in) to the
simulator's published SDK surface (tests/sdk/simulator-surface.txt), item by item:
every free function (return type, parameter types, default arguments, whether the
header defines it), every class, structure and union (its kind, bases, and every
member in the published order: data members, methods, virtual or not, access),
every enumeration with its values, every typedef, every constant and every macro
(its value where the surface gives one).

Each item that is missing from our headers or different in them is a fault,
unless tests/sdk/surface_gaps.txt lists it; an item that the gaps file lists and
that is now present and right is a fault too, so that the file can only shrink.

What is compared, and what is not:
  - types token by token, with the spelling differences that make no difference
    set aside: spacing, `struct`/`union`/`enum` before a type's name, namespace
    and class qualifiers, an array parameter and the pointer it is, the `const`
    of a parameter of a built-in type (`const double`; not of a pointer, whose
    const the simulator's decorated names carry);
  - parameter names not at all; GetClassNameA (windows.h's renaming, which
    tests/windows/sdk_names_check.py holds our Windows names to) as GetClassName;
  - default arguments by their tokens, with NULL, nullptr and 0 alike, numbers by
    their values (1.0f, 1.0 and 1) and qualifiers set aside;
  - a free function the surface marks [inline] must be defined in our header
    (the simulator exports none of them); one it does not mark may be. Members
    are not held to it: the simulator exports its classes whole, inline members
    included, and tests/windows/sdk_names_check.py holds every name of ours to
    its exports;
  - a destructor's `virtual` is not compared (the surface does not show it), its
    place among the members is;
  - our members the surface does not have are faults when they are data members
    or virtual functions (they move the layout or the vtable), and not otherwise;
  - ImGuiDialog's declaration is held like any other's; its std::string members
    have no layout of the simulator's that MinGW could give, and no check here
    is of layouts.
Each header's items are read from our header of that name included on its own
(what an add-on that includes only it finds): declarations through clang's AST
dump of the build machine's target (scripts/sdk_ast.py), macros through its
preprocessor, both as an add-on's build reads the headers; the macros whose
value is the edition's (the import and export directives, OAPI_MSGTYPE) are
read under the simulator's 32-bit target. Orbitersdk.h must bring in each header.

Usage:
  sdk_surface.py [--clang CLANG]                    the check (fails as said above)
  sdk_surface.py --missing [--header NAME]          what is still missing or different
  sdk_surface.py --write-gaps                       the gaps file from today's headers
  sdk_surface.py --prune-gaps                       its lines of items now right deleted
"""

import argparse
import os
import re
import subprocess
import sys
from dataclasses import dataclass, field

sys.dont_write_bytecode = True   # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sdk_ast  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
INCLUDE = os.path.join(ROOT, "host", "include")
SURFACE = os.path.join(ROOT, "tests", "sdk", "simulator-surface.txt")
GAPS = os.path.join(ROOT, "tests", "sdk", "surface_gaps.txt")
ALL_HEADERS = "Orbitersdk.h"
LINUX_TARGET = "x86_64-pc-linux-gnu"
# Names that windows.h's macros give the simulator's members (the "A" of its
# narrow-character edition), which our headers on Linux declare unrenamed.
WINDOWS_NAMES = {"GetClassNameA": "GetClassName"}
EDITION_TARGET = "i686-pc-windows-msvc"
GAPS_HEADER = """\
# The items of the simulator's SDK surface that our headers do not have yet, or
# have otherwise: one a line, as scripts/sdk_surface.py --missing names them.
# scripts/sdk_surface.py fails for an item that is missing or different and not
# listed here, and for an item listed here that is now present and right: so
# delete an item's line when it lands. This file must end empty.
# A merge keeps the lines of both sides (merge=union in .gitattributes), so it
# never conflicts; scripts/sdk_surface.py --prune-gaps then deletes the lines of
# the items that are now right (it never adds one).
"""


# --- Tokens and their canonical forms --------------------------------------

_TOKEN = re.compile(r"\s*(::|->|\.\.\.|<<|>>|[A-Za-z_]\w*|\d[\w.]*(?:[eE][+-]\d+)?[fFlLuU]*|\.\d[\w.]*|\S)")
TAG_WORDS = {"struct", "union", "enum", "class"}
BUILTIN_WORDS = {"void", "bool", "char", "short", "int", "long", "float", "double", "signed", "unsigned",
                 "wchar_t", "const", "volatile", "__int64"}


def tokens(text):
    out, pos = [], 0
    text = text.strip()
    while pos < len(text):
        m = _TOKEN.match(text, pos)
        if not m:
            break
        out.append(m.group(1))
        pos = m.end()
    return out


def join(toks):
    """Tokens as one would write them: `const char *`, `double[3]`, `int (*)(UINT, UINT)`."""
    out = ""
    for t in toks:
        prev = out[-1:] if out else ""
        tight = (not out or t in ",;)]>" or prev in "([<" or (t in "[<" and prev not in " {")
                 or (t == "(" and prev == ")") or (t in "*&" and prev in "*&")
                 or (t == ")" and prev in "*&") or t == "::" or out.endswith("::"))
        out += t if tight else " " + t
    return out


def _unqualified(toks):
    """Tokens without namespace and class qualifiers (`oapi :: Font` is `Font`)
    and without tag words before a name."""
    out, i = [], 0
    while i < len(toks):
        t = toks[i]
        if re.match(r"[A-Za-z_]\w*$", t) and i + 1 < len(toks) and toks[i + 1] == "::":
            i += 2
            continue
        if t == "::" and (not out or not re.match(r"[A-Za-z_]\w*$", out[-1])):
            i += 1
            continue
        if t in TAG_WORDS and i + 1 < len(toks) and re.match(r"[A-Za-z_]\w*$", toks[i + 1]):
            i += 1
            continue
        out.append(t)
        i += 1
    return out


def canon_type(text, parameter=False):
    """A type's canonical spelling: its tokens joined as one writes them,
    unqualified (clang writes `const` first, as the surface does); a parameter's
    array as its pointer; an unnamed type without the place clang gives it;
    OAPI_MSGTYPE's type as in the 32-bit edition, which the surface was read in."""
    text = re.sub(r"\((unnamed|anonymous)[^)]*\)", "(unnamed)", text)
    toks = ["int" if t == "LRESULT" else t for t in _unqualified(tokens(text))]
    if parameter and toks and toks[-1] == "]":
        start = len(toks) - 1 - toks[::-1].index("[")
        if start > 0:
            toks = toks[:start] + ["*"]
    if parameter and "const" in toks and all(t in BUILTIN_WORDS for t in toks):
        # a value parameter's own const is no part of the function's type
        toks = [t for t in toks if t != "const"]
    return join(toks)


def _number(tok):
    t = re.sub(r"[fFlLuU]+$", "", tok) if not tok.lower().startswith("0x") else re.sub(r"[lLuU]+$", "", tok)
    try:
        return repr(float(int(t, 0)))
    except ValueError:
        pass
    try:
        return repr(float(t))
    except ValueError:
        return tok


def canon_value(text):
    """A default argument's or a macro's canonical tokens."""
    toks = []
    for t in _unqualified(tokens(text)):
        if t in ("NULL", "nullptr"):
            t = "0.0"
        elif re.match(r"\.?\d", t):
            t = _number(t)
        toks.append(t)
    while len(toks) >= 2 and toks[0] == "(" and toks[-1] == ")" and _balanced(toks[1:-1]):
        toks = toks[1:-1]
    return " ".join(toks)


def macro_value(params, body):
    """A macro's value as compared: a function-like one's parameter list, then its
    body with each parameter named by its place (the names make no difference)."""
    if params is None:
        return body
    names = [p.strip() for p in params[1:-1].split(",") if p.strip()]
    places = {n: f"${i + 1}" for i, n in enumerate(names) if n != "..."}
    body = " ".join(places.get(t, t) for t in tokens(body))
    return f"({len(names)}) {body}"


def _balanced(toks):
    depth = 0
    for t in toks:
        depth += t in "([{"
        depth -= t in ")]}"
        if depth < 0:
            return False
    return depth == 0


def split_top(text, sep=","):
    """Splits at the separators outside brackets."""
    parts, depth, cur = [], 0, ""
    for ch in text:
        if ch in "([{<":
            depth += 1
        elif ch in ")]}>":
            depth -= 1
        if ch == sep and depth == 0:
            parts.append(cur)
            cur = ""
        else:
            cur += ch
    if cur.strip():
        parts.append(cur)
    return [p.strip() for p in parts]


# --- The published surface -------------------------------------------------

@dataclass
class Param:
    type: str       # canonical
    default: str    # canonical, "" for none
    written: str = ""   # the default as written


@dataclass
class Function:
    name: str
    ret: str = ""               # canonical; "" for constructors and destructors
    params: list = field(default_factory=list)
    const: bool = False
    virtual: bool = False
    pure: bool = False
    static: bool = False
    inline: bool = False
    access: str = "public"
    text: str = ""

    def key(self):
        quals = " const" if self.const else ""
        ret = self.ret + " " if self.ret else ""
        return f"{ret}{self.name}({', '.join(p.type for p in self.params)}){quals}"

    def match_key(self):
        return (WINDOWS_NAMES.get(self.name, self.name), tuple(p.type for p in self.params), self.const)


@dataclass
class Field:
    name: str        # "" for an anonymous structure
    type: str        # canonical; for an anonymous structure its fields, "double x ; double y ;"
    access: str = "public"
    text: str = ""

    def key(self):
        if not self.name:
            return self.type
        m = re.match(r"^(.*?)((\[[^]]*\])+)$", self.type)
        return f"{m.group(1)} {self.name}{m.group(2)}" if m else f"{self.type} {self.name}"


@dataclass
class Record:
    kind: str
    name: str
    bases: list = field(default_factory=list)    # unqualified names
    members: list = field(default_factory=list)  # Function | Field, in order


@dataclass
class Surface:
    header: str
    functions: list = field(default_factory=list)
    records: list = field(default_factory=list)
    enums: list = field(default_factory=list)     # (name, [(enumerator, value)])
    typedefs: list = field(default_factory=list)  # (name, canonical type)
    constants: list = field(default_factory=list)  # (name, canonical type, as written)
    macros: list = field(default_factory=list)    # (name, value or None)


def parse_param(text):
    parts = split_top(text, "=")
    decl = parts[0]
    default = "=".join(parts[1:]) if len(parts) > 1 else ""
    toks = tokens(decl)
    if toks and re.match(r"[A-Za-z_]\w*$", toks[-1]) and toks[-1] not in BUILTIN_WORDS and len(toks) > 1 \
            and toks[-2] != "::" and any(t not in ("const", "volatile") and t not in TAG_WORDS for t in toks[:-1]):
        toks = toks[:-1]
    return Param(canon_type(" ".join(toks), parameter=True), canon_value(default) if default else "",
                 default.strip())


def _param_list(text):
    if text.strip() in ("", "void"):
        return []
    return [parse_param(p) for p in split_top(text)]


def parse_function(text, access="public"):
    """A function as the surface writes it: `[static ][virtual ]RET NAME(PARAMS)[ const][ = 0][ [inline]]`."""
    f = Function(name="", access=access, text=text)
    s = text.strip()
    if s.endswith("[inline]"):
        f.inline = True
        s = s[: -len("[inline]")].strip()
    if re.search(r"=\s*0$", s):
        f.pure = True
        s = re.sub(r"\s*=\s*0$", "", s)
    if s.endswith(" const"):
        f.const = True
        s = s[: -len(" const")].strip()
    for word in ("static", "virtual"):
        if s.startswith(word + " "):
            setattr(f, word, True)
            s = s[len(word) + 1:].strip()
    # the parameter list: the last top-level (...) of the text
    depth, close = 0, None
    for i in range(len(s) - 1, -1, -1):
        if s[i] == ")":
            if depth == 0:
                close = i
            depth += 1
        elif s[i] == "(":
            depth -= 1
            if depth == 0:
                open_ = i
                break
    head, params = s[:open_].strip(), s[open_ + 1:close]
    m = re.search(r"(operator\s*\S+|~?[A-Za-z_]\w*)$", head)
    f.name = re.sub(r"\s+", "", m.group(1))
    f.ret = canon_type(head[: m.start()]) if head[: m.start()].strip() else ""
    f.params = _param_list(params)
    return f


def parse_field(text, access="public"):
    """A data member as the surface writes it: `TYPE NAME`, `TYPE NAME[N]`, or an
    unnamed structure or union, `struct { ... } [NAME]`."""
    s = text.strip()
    m = re.match(r"^(struct|union)\s*\{", s)
    if m:
        close = _matching(s, s.index("{"))
        inner = s[s.index("{") + 1: close]
        type_ = anonymous_type(m.group(1), [parse_field(x) for x in split_top(inner, ";")])
        return Field(s[close + 1:].strip(), type_, access, text)
    toks = tokens(s)
    array = []
    if toks[-1] == "]":
        start = len(toks) - 1 - toks[::-1].index("[")
        array, toks = toks[start:], toks[:start]
    name, type_ = toks[-1], " ".join(toks[:-1] + array)
    return Field(name, canon_type(type_), access, text)


def anonymous_type(kind, fields):
    return f"{kind} {{ " + " ".join(f"{f.key()};" for f in fields) + " }"


def _matching(text, open_):
    depth = 0
    for i in range(open_, len(text)):
        depth += text[i] in "({["
        depth -= text[i] in ")}]"
        if depth == 0:
            return i
    raise ValueError(f"unbalanced: {text}")


def is_function(text):
    s = text.strip()
    if re.match(r"^(struct|union)\s*\{", s):
        return False
    s = re.sub(r"\s*\[inline\]$", "", s)
    return s.endswith(")") or s.endswith(" const") or re.search(r"=\s*0$", s) is not None


def read_surface(path):
    """The surface file: one declaration a line under `header NAME` and `record KIND NAME[: BASES]`."""
    surfaces, cur, rec = [], None, None
    with open(path) as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            word, _, rest = line.partition(" ")
            if word == "header":
                cur = Surface(rest.strip())
                surfaces.append(cur)
                rec = None
            elif word == "function":
                cur.functions.append(parse_function(rest))
                cur.functions[-1].text = rest
            elif word == "record":
                kind, _, rest = rest.partition(" ")
                name, _, bases = rest.partition(": ")
                rec = Record(kind, name.strip(), [b.strip() for b in bases.split(",") if b.strip()])
                cur.records.append(rec)
            elif word == "member":
                access, _, decl = rest.partition(" ")
                rec.members.append(parse_function(decl, access) if is_function(decl) else parse_field(decl, access))
            elif word == "enum":
                name, _, values = rest.partition(": ")
                items = []
                for v in split_top(values):
                    n, _, val = v.partition("=")
                    items.append((n.strip(), int(val.strip(), 0)))
                cur.enums.append((name.strip(), items))
            elif word == "typedef":
                name, _, type_ = rest.partition("=")
                cur.typedefs.append((name.strip(), canon_type(type_)))
            elif word == "constant":
                toks = tokens(rest)
                cur.constants.append((toks[-1], canon_type(" ".join(toks[:-1])), rest))
            elif word == "macro":
                m = re.match(r"(\w+)(\([^)]*\))? ?(.*)$", rest)
                cur.macros.append((m.group(1), macro_value(m.group(2), m.group(3))))
            else:
                raise ValueError(f"{path}: not a line of the surface: {line}")
    return surfaces


# --- Our headers -----------------------------------------------------------

@dataclass
class Ours:
    functions: dict = field(default_factory=dict)   # qualified name -> [Function]
    records: dict = field(default_factory=dict)     # qualified name -> Record
    enums: dict = field(default_factory=dict)       # qualified name -> {enumerator: value}
    typedefs: dict = field(default_factory=dict)    # qualified name -> canonical type
    constants: dict = field(default_factory=dict)   # qualified name -> canonical type
    macros: dict = field(default_factory=dict)      # name -> value
    edition_macros: dict = field(default_factory=dict)
    edition_error: str = ""


FUNCTION_KINDS = {"FunctionDecl", "CXXMethodDecl", "CXXConstructorDecl", "CXXDestructorDecl", "CXXConversionDecl"}


class _Reader(sdk_ast._Walker):
    """Every declaration of ours, with its file tracked as sdk_ast's walk does."""

    def __init__(self, include_dir, exclude_dirs):
        super().__init__(include_dir, exclude_dirs)
        self.ours_ = Ours()
        self.by_id = {}          # function id -> Function (for definitions after declarations)
        self.texts = {}
        self.pending_names = {}  # unnamed record or enumeration id -> the typedef's name

    def source(self, path, begin, end):
        if path not in self.texts:
            with open(path, "rb") as f:
                self.texts[path] = f.read()
        return self.texts[path][begin:end].decode("utf-8", "replace")

    @staticmethod
    def _offset(loc, end=False):
        if "expansionLoc" in loc:
            loc = loc["expansionLoc"]
        if "offset" not in loc:
            return None
        return loc["offset"] + (loc.get("tokLen", 0) if end else 0)

    def function(self, node, where, scope, record_name, access):
        inner = node.get("inner", [])
        type_ = node.get("type", {}).get("qualType", "")
        name = node.get("name", "")
        f = Function(name=name, access=access)
        # the return type: the function type up to its parameter list
        depth, cut = 0, None
        for i, ch in enumerate(type_):
            if ch == "(":
                if depth == 0 and (i == 0 or type_[i - 1] == " " or cut is None):
                    cut = i
                    break
                depth += 1
        head = type_[:cut].strip() if cut is not None else ""
        tail = type_[type_.rfind(")") + 1:]
        if node.get("kind") in ("CXXConstructorDecl", "CXXDestructorDecl"):
            head = ""
        f.ret = canon_type(head) if head else ""
        f.const = re.search(r"\bconst\b", tail) is not None
        f.virtual = bool(node.get("virtual"))
        f.pure = bool(node.get("pure"))
        f.static = node.get("storageClass") == "static"
        f.inline = ("CompoundStmt" in {c.get("kind") for c in inner} or bool(node.get("explicitlyDefaulted"))
                    or bool(node.get("explicitlyDeleted")))
        for c in inner:
            if c.get("kind") != "ParmVarDecl":
                continue
            default = written = ""
            if "init" in c:
                expr = [e for e in c.get("inner", []) if e.get("kind") != "ParmVarDecl"]
                if expr and "range" in expr[0]:
                    b = self._offset(expr[0]["range"].get("begin", {}))
                    e = self._offset(expr[0]["range"].get("end", {}), end=True)
                    if b is not None and e is not None and where[0]:
                        written = self.source(where[0], b, e).strip()
                        default = canon_value(written)
                if not default:
                    default = written = "?"
            f.params.append(Param(canon_type(c.get("type", {}).get("qualType", ""), parameter=True), default,
                                  written))
        if node.get("variadic"):
            f.params.append(Param("...", ""))
        self.by_id[node["id"]] = f
        return f

    def walk(self, node, scope, record, access):
        """Visits node; answers the member it makes of `record`, if any."""
        kind = node.get("kind")
        where = self.where(node)
        inner = node.get("inner", [])
        mine = self.ours(where[0])
        got = None

        if kind in FUNCTION_KINDS:
            if node.get("isImplicit"):
                pass
            elif "previousDecl" in node and node["previousDecl"] in self.by_id:
                earlier = self.by_id[node["previousDecl"]]
                if "CompoundStmt" in {c.get("kind") for c in inner}:
                    earlier.inline = True
                self.by_id[node["id"]] = earlier
            elif mine:
                f = self.function(node, where, scope, record, access)
                if record is not None:
                    got = f
                else:
                    self.ours_.functions.setdefault("::".join(scope + [f.name]), []).append(f)
            for child in inner:
                self.anything(child)
            return got

        if kind == "FieldDecl" and record is not None and not node.get("isImplicit"):
            t = node.get("type", {}).get("qualType", "")
            got = Field(node.get("name", ""), canon_type(t), access) if mine else None
            for child in inner:
                self.anything(child)
            return got

        if kind == "CXXRecordDecl" and not node.get("isImplicit"):
            name = node.get("name") or self.pending_names.get(node["id"])
            unnamed_member = record is not None and not node.get("name")
            child = None
            if node.get("completeDefinition"):
                child = Record(node.get("tagUsed", "struct"), "::".join(scope + [name]) if name else "")
                child.bases = [canon_type(b.get("type", {}).get("qualType", "")) for b in node.get("bases", [])]
            default_access = "private" if node.get("tagUsed") == "class" else "public"
            members = []
            pending = None    # an unnamed structure's member, until the field that it types comes
            child_scope = scope if unnamed_member else scope + [name or ""]
            for c in self._named(inner):
                if c.get("kind") == "AccessSpecDecl":
                    default_access = c.get("access", default_access)
                    self.walk(c, scope, record, access)
                    continue
                if c.get("kind") == "FieldDecl" and c.get("isImplicit"):
                    self.walk_plain(c)
                    continue
                typed = pending is not None and c.get("kind") == "FieldDecl" and re.search(
                    r"\((unnamed|anonymous) ", c.get("type", {}).get("qualType", ""))
                m = self.walk(c, child_scope, child, default_access)
                if typed and m is not None:
                    members[members.index(pending)] = Field(m.name, pending.type, m.access)
                    pending = None
                    continue
                if m is not None:
                    members.append(m)
                    pending = m if isinstance(m, Field) and not m.name else None
            if child is not None:
                child.members = members
                if unnamed_member:
                    fields = [m for m in members if isinstance(m, Field)]
                    return Field("", anonymous_type(child.kind, fields), access) if mine else None
                if name and mine:
                    self.ours_.records[child.name] = child
            return None

        if kind == "EnumDecl":
            name = node.get("name") or self.pending_names.get(node["id"], "")
            values, following = {}, 0
            for c in inner:
                self.walk_plain(c)
                if c.get("kind") == "EnumConstantDecl":
                    value = _enum_value(c)
                    values[c.get("name")] = following if value is None else value
                    following = values[c.get("name")] + 1
            if mine and name:
                self.ours_.enums["::".join(scope + [name])] = values
            return None

        if kind == "TypedefDecl" or kind == "TypeAliasDecl":
            if mine and record is None:
                t = node.get("type", {}).get("qualType", "")
                self.ours_.typedefs["::".join(scope + [node.get("name", "")])] = canon_type(t)
            for child in inner:
                self.anything(child)
            return None

        if kind == "VarDecl":
            if mine and record is None:
                self.ours_.constants["::".join(scope + [node.get("name", "")])] = \
                    canon_type(node.get("type", {}).get("qualType", ""))
            for child in inner:
                self.anything(child)
            return None

        child_scope = scope + [node["name"]] if kind == "NamespaceDecl" and node.get("name") else scope
        for c in self._named(inner):
            self.walk(c, child_scope, None if kind in ("NamespaceDecl", "LinkageSpecDecl", "TranslationUnitDecl")
                      else record, access)
        return None

    def walk_plain(self, node):
        for key, value in node.items():
            if key == "loc":
                self.location(value)
            elif key != "inner":
                self.anything(value)
        for c in node.get("inner", []):
            self.walk_plain(c)

    def _named(self, inner):
        """The children, with each unnamed record or enumeration that a typedef
        right after it names (`typedef union { ... } VECTOR3;`) given that name."""
        for i, c in enumerate(inner):
            if c.get("kind") in ("CXXRecordDecl", "EnumDecl") and not c.get("name") and i + 1 < len(inner):
                nxt = inner[i + 1]
                if nxt.get("kind") == "TypedefDecl" and c.get("id") in str(nxt.get("inner", "")):
                    self.pending_names[c["id"]] = nxt.get("name")
            yield c


def _enum_value(node):
    def find(n):
        if "value" in n and n.get("kind") in ("ConstantExpr", "IntegerLiteral"):
            return int(n["value"])
        for c in n.get("inner", []):
            v = find(c)
            if v is not None:
                return v
        return None
    return find(node)


def read_ours(clang, include_dir, header="Orbitersdk.h"):
    ast = sdk_ast.dump(clang, LINUX_TARGET, include_dir, header)
    reader = _Reader(include_dir, [os.path.join(include_dir, "posix")])
    reader.walk(ast, [], None, "public")
    ours = reader.ours_
    as_compared = lambda found: {n: macro_value(p, v) for n, (p, v) in found.items()}
    ours.macros = as_compared(sdk_ast.macros(clang, LINUX_TARGET, include_dir, header))
    try:
        ours.edition_macros = as_compared(sdk_ast.macros(clang, EDITION_TARGET, include_dir, header))
    except RuntimeError as e:
        ours.edition_macros = {}
        ours.edition_error = _first_error(str(e))
    return ours


# --- The comparison --------------------------------------------------------

def _is_edition_macro(name, value, published):
    """Whether a macro's value is the edition's: the import and export
    directives, and the message procedures' result type."""
    return name == "OAPI_MSGTYPE" or "__declspec" in _expand(value, published)


def _expand(value, table, depth=0):
    """A macro's value with the object-like macros it names expanded."""
    out = []
    for t in tokens(value):
        if depth < 8 and t in table and table[t] is not None and table[t] != t:
            out.append(_expand(table[t], table, depth + 1))
        else:
            out.append(t)
    return " ".join(out)


def _virtuals(ours, record, seen=()):
    """The (name, parameter types, const) of every virtual function of record and its bases."""
    out = set()
    r = ours.records.get(record)
    if r is None or record in seen:
        return out
    for base in r.bases:
        qual = _find_record(ours, base, record)
        if qual:
            out |= _virtuals(ours, qual, seen + (record,))
    for m in r.members:
        if isinstance(m, Function) and (m.virtual or m.match_key() in out):
            out.add(m.match_key())
    return out


def _find_record(ours, name, near=""):
    scope = near.split("::")[:-1] if near else []
    while True:
        candidate = "::".join(scope + [name])
        if candidate in ours.records:
            return candidate
        if not scope:
            break
        scope.pop()
    ends = [q for q in ours.records if q.split("::")[-1] == name]
    return ends[0] if len(ends) == 1 else None


def describe(f):
    if isinstance(f, Field):
        return f.key()
    out = ("static " if f.static else "") + ("virtual " if f.virtual else "") + f.key()
    for i, p in enumerate(f.params):
        if p.default:
            out += f" [{i + 1}: = {p.written}]"
    if f.pure:
        out += " = 0"
    if f.inline:
        out += " [inline]"
    return out


def _function_differences(pub, mine, is_member):
    diffs = []
    if pub.ret != mine.ret:
        diffs.append(f"returns {mine.ret or '(nothing)'}, published {pub.ret}")
    for i, (p, m) in enumerate(zip(pub.params, mine.params)):
        if p.default != m.default:
            diffs.append(f"parameter {i + 1}'s default is {m.written or '(none)'}, published {p.written or '(none)'}")
    if pub.inline and not mine.inline and not is_member:
        diffs.append("not defined in the header, published inline")
    if is_member:
        if pub.static != mine.static:
            diffs.append("static" if mine.static else "not static")
        if not pub.name.startswith("~") and pub.virtual != mine.virtual:
            diffs.append("virtual" if mine.virtual else "not virtual")
        if pub.pure != mine.pure:
            diffs.append("pure" if mine.pure else "not pure")
        if pub.access != mine.access:
            diffs.append(f"{mine.access}, published {pub.access}")
    return diffs


def compare(surface, ours):
    """[(item, why)] for every item of surface that ours lacks or has otherwise."""
    faults = []
    h = surface.header

    def fault(item, why):
        faults.append((f"{h}: {item}", why))

    for pub in surface.functions:
        item = f"function {pub.text}"
        candidates = ours.functions.get(pub.name, [])
        same = [m for m in candidates if m.match_key() == pub.match_key()]
        if not same:
            if candidates:
                fault(item, "different: ours is " + "; ".join(describe(m) for m in candidates))
            else:
                fault(item, "missing")
            continue
        diffs = _function_differences(pub, same[0], False)
        if diffs:
            fault(item, "different: " + ", ".join(diffs))

    for rec in surface.records:
        qual = rec.name
        mine = ours.records.get(qual)
        if mine is None:
            fault(f"{rec.kind} {qual}", "missing")
            for m in rec.members:
                fault(f"member {qual}: {m.text}", "missing")
            continue
        diffs = []
        if mine.kind != rec.kind:
            diffs.append(f"a {mine.kind}")
        if [b.split("::")[-1] for b in mine.bases] != [canon_type(b) for b in rec.bases]:
            diffs.append(f"bases {', '.join(mine.bases) or '(none)'}, published {', '.join(rec.bases) or '(none)'}")
        if diffs:
            fault(f"{rec.kind} {qual}", "different: " + ", ".join(diffs))

        virtuals = _virtuals(ours, qual)
        for m in mine.members:
            if isinstance(m, Function) and m.match_key() in virtuals:
                m.virtual = True
        placed = []   # our members' indices, in published order
        used = set()
        for pub in rec.members:
            item = f"member {qual}: {pub.text}"
            if isinstance(pub, Field):
                found = [i for i, m in enumerate(mine.members) if isinstance(m, Field) and i not in used
                         and m.name == pub.name and (pub.name or m.type == pub.type)]
                if not found:
                    fault(item, "missing")
                    continue
                i = found[0]
                used.add(i)
                placed.append(i)
                m = mine.members[i]
                d = []
                if m.type != pub.type:
                    d.append(f"of type {m.type}")
                if m.access != pub.access:
                    d.append(f"{m.access}, published {pub.access}")
                if d:
                    fault(item, "different: " + ", ".join(d))
                continue
            found = [i for i, m in enumerate(mine.members) if isinstance(m, Function) and i not in used
                     and m.match_key() == pub.match_key()]
            if not found:
                others = [m for m in mine.members if isinstance(m, Function)
                          and m.match_key()[0] == pub.match_key()[0]]
                if others:
                    fault(item, "different: ours is " + "; ".join(describe(m) for m in others))
                else:
                    fault(item, "missing")
                continue
            i = found[0]
            used.add(i)
            placed.append(i)
            d = _function_differences(pub, mine.members[i], True)
            if d:
                fault(item, "different: " + ", ".join(d))
        if placed != sorted(placed):
            order = [mine.members[i].key() for i in placed]
            first = next(k for k in range(len(placed) - 1) if placed[k] > placed[k + 1])
            fault(f"order {qual}", f"different: ours has {order[first]} after {order[first + 1]}")
        extra = [m for i, m in enumerate(mine.members) if i not in used
                 and (isinstance(m, Field) or (isinstance(m, Function) and m.virtual))]
        for m in extra:
            fault(f"extra {qual}: {m.key()}", "ours has it (a data member or virtual function the simulator's has not)")

    for name, values in surface.enums:
        mine = ours.enums.get(name)
        if mine is None:
            fault(f"enum {name}", "missing")
            for n, v in values:
                fault(f"enumerator {name}: {n} = {v}", "missing")
            continue
        for n, v in values:
            if n not in mine:
                fault(f"enumerator {name}: {n} = {v}", "missing")
            elif mine[n] != v:
                fault(f"enumerator {name}: {n} = {v}", f"different: ours is {mine[n]}")

    for name, type_ in surface.typedefs:
        # The surface names typedefs without their namespace: a typedef of that
        # name in any one scope of ours is the one.
        mine = ours.typedefs.get(name)
        if mine is None:
            scoped = [v for k, v in ours.typedefs.items() if k.split("::")[-1] == name]
            mine = scoped[0] if len(scoped) == 1 else None
        if mine is None:
            # `typedef struct X {...} X;` says in C++ no more than `struct X {...};`
            if type_ == name.split("::")[-1] and any(k.split("::")[-1] == type_
                                                      for k in list(ours.records) + list(ours.enums)):
                continue
            fault(f"typedef {name}", "missing")
        elif mine != type_ and not (mine == name and type_ == name):
            fault(f"typedef {name}", f"different: ours is {mine}")

    for name, type_, text in surface.constants:
        mine = ours.constants.get(name)
        if mine is None:
            fault(f"constant {text}", "missing")
        elif mine != type_:
            fault(f"constant {text}", f"different: ours is {mine}")

    for name, value in surface.macros:
        table = ours.macros
        published = dict(surface.macros)
        if _is_edition_macro(name, value, published):
            table = ours.edition_macros
        item = f"macro {name}"
        if name not in table:
            fault(item, "missing")
            continue
        if value is None:
            continue
        if canon_value(table[name]) != canon_value(value) and \
                canon_value(_expand(table[name], table)) != canon_value(_expand(value, published)):
            fault(item, f"different: ours is {table[name] or '(empty)'}, published {value or '(empty)'}")
    return faults


def _first_error(message):
    lines = message.splitlines()
    return next((line for line in lines if "error" in line), lines[-1] if lines else "")


def included_headers(clang, include_dir, header=ALL_HEADERS):
    """The names of our headers that `header` brings in."""
    cmd = [clang, f"--target={LINUX_TARGET}", "-std=c++17", "-M", "-isystem", include_dir, "-x", "c++", "-"]
    run = subprocess.run(cmd, input=f'#include "{header}"\n', capture_output=True, text=True)
    if run.returncode != 0:
        return set()
    root = os.path.realpath(include_dir)
    return {os.path.relpath(os.path.realpath(p), root) for p in run.stdout.replace("\\\n", " ").split()[1:]
            if os.path.realpath(p).startswith(root + os.sep)}


def check_header(clang, include_dir, surface, whole=None):
    """The faults of one header's items, read from our header of that name
    included alone (what an add-on that includes only it finds); an item that
    the whole SDK (`whole`, Orbitersdk.h read) has right is said to be in
    another header."""
    faults = _header_faults(clang, include_dir, surface)
    if whole is None or surface.header == ALL_HEADERS:
        return faults
    elsewhere = {item for item, _ in faults} - {item for item, _ in compare(surface, whole)} \
        - {f"{surface.header}: header"}
    return [(item, f"not found by including {surface.header} alone (ours declares it in another header)"
             if item in elsewhere else why) for item, why in faults]


def _header_faults(clang, include_dir, surface):
    if not os.path.exists(os.path.join(include_dir, surface.header)):
        return [(f"{surface.header}: header", "missing")] + compare(surface, Ours(edition_macros={}))
    try:
        ours = read_ours(clang, include_dir, surface.header)
    except RuntimeError as e:
        return [(f"{surface.header}: header", f"does not compile on its own: {_first_error(str(e))}")] + \
            compare(surface, Ours(edition_macros={}))
    faults = compare(surface, ours)
    if ours.edition_error:
        faults.append((f"{surface.header}: header", f"does not preprocess under {EDITION_TARGET}, so its"
                       f" edition's macros cannot be read: {ours.edition_error}"))
    return faults


# --- The gaps file and the command line ------------------------------------

def read_gaps(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]


def prune_gaps(path, wrong):
    """Deletes the lines of the gaps file whose items are not wrong now (and the
    second of a line that stands twice), keeping its comments and order."""
    kept, seen, dropped = [], set(), 0
    with open(path) as f:
        for line in f:
            item = line.rstrip("\n")
            if line.startswith("#") or not item.strip():
                kept.append(line)
            elif item in wrong and item not in seen:
                kept.append(line)
                seen.add(item)
            else:
                dropped += 1
    with open(path, "w") as f:
        f.writelines(kept)
    print(f"{path}: {dropped} lines deleted, {len(seen)} left")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--clang", default="clang++")
    parser.add_argument("--include", default=INCLUDE, help="our SDK headers (host/include)")
    parser.add_argument("--surface", default=SURFACE, help="the simulator's surface")
    parser.add_argument("--gaps", default=GAPS, help="the items not yet in (tests/sdk/surface_gaps.txt)")
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--missing", action="store_true", help="list what is missing or different, and pass")
    mode.add_argument("--write-gaps", action="store_true", help="write the gaps file from today's headers")
    mode.add_argument("--prune-gaps", action="store_true",
                      help="delete the gaps file's lines of items now right, and its repeated lines")
    parser.add_argument("--header", help="with --missing: only this header's items (VesselAPI.h)")
    args = parser.parse_args()

    surfaces = read_surface(args.surface)
    faults = []
    try:
        whole = read_ours(args.clang, args.include, ALL_HEADERS)
    except RuntimeError as e:
        whole = None
        faults.append((f"{ALL_HEADERS}: header", f"does not compile: {_first_error(str(e))}"))
    if whole is not None:
        brought = included_headers(args.clang, args.include)
        faults += [(f"{ALL_HEADERS}: includes {s.header}", "missing") for s in surfaces
                   if s.header != ALL_HEADERS and s.header not in brought]
    for s in surfaces:
        faults += check_header(args.clang, args.include, s, whole)
    items = [i for i, _ in faults]
    if len(set(items)) != len(items):
        seen = set()
        for i in items:
            if i in seen:
                print(f"note: {i} stands twice in the surface", file=sys.stderr)
            seen.add(i)

    if args.missing:
        shown = [(i, why) for i, why in faults
                 if not args.header or i.split(": ", 1)[0].lower() == args.header.lower()]
        for i, why in shown:
            print(f"{i}: {why}")
        counts = {}
        for i, _ in shown:
            counts[i.split(": ", 1)[0]] = counts.get(i.split(": ", 1)[0], 0) + 1
        print(f"{len(shown)} items missing or different"
              + "".join(f", {n} of {h}" for h, n in counts.items()), file=sys.stderr)
        return 0
    if args.write_gaps:
        with open(args.gaps, "w") as f:
            f.write(GAPS_HEADER)
            for i in dict.fromkeys(items):
                f.write(i + "\n")
        print(f"{args.gaps}: {len(set(items))} items")
        return 0

    if args.prune_gaps:
        return prune_gaps(args.gaps, set(items))

    gaps = read_gaps(args.gaps)
    gapset = set(gaps)
    bad = 0
    for i, why in faults:
        if i not in gapset:
            print(f"{i}: {why}")
            bad += 1
    now = set(items)
    for g in gaps:
        if g not in now:
            print(f"{os.path.relpath(args.gaps)}: {g}: now present and right: delete its line")
            bad += 1
    nothing = Ours(edition_macros={})
    total = sum(len(compare(s, nothing)) for s in surfaces)
    print(f"{total} items of the surface: {len(now)} missing or different, {len(gaps)} in the gaps file, "
          f"{bad} faults")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
