#!/usr/bin/env python3
"""Every file and code name the README and docs/ mention exists.

A word in backticks that looks like a path (a folder ending in "/", or a name
with one of the source tree's extensions) must be a file or folder of the
repository (by its path, the end of a path, or its bare name), or of the build
(`build/...` meaning the build folder given, and the host tree under it).
Placeholders (an upper-case part such as NAME/ or P/lib) are not paths.

A word in backticks that looks like a code name (snake_case, camelCase or
A::B) must occur, each of its parts, in some tracked file that is not
documentation, so that a renamed function or class cannot stay named in the docs.

Usage: check_docs.py [--build DIR] [--page PAGE...]   (pages relative to the repository)
"""
import argparse
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PATH_WORD = re.compile(
    r"[\w.+\-/]+\.(cpp|h|hpp|inc|py|sh|cmake|txt|vxs|out|table|md|json|in|rc|map|supp|c|js|css|html|toml)"
    r"|[\w.\-]+/([\w.\-]+/)*")
CODE_WORD = re.compile(r"[A-Za-z_]\w*(::[A-Za-z_~]\w*)*(\(\))?")
PLACEHOLDER = re.compile(r"(^|/)[A-Z][A-Z0-9_]*(/|$)")


def tracked_files():
    out = subprocess.run(["git", "-C", ROOT, "ls-files"], capture_output=True, text=True, check=True)
    return [f for f in out.stdout.split("\n") if f]


def backticked(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:  # an absolute path stays itself
        # code blocks are compiled or run elsewhere; blank them, keeping the line numbers
        text = re.sub(r"```.*?```", lambda block: "\n" * block.group(0).count("\n"), f.read(), flags=re.S)
    for number, line in enumerate(text.split("\n"), 1):
        for match in re.finditer(r"`([^`\n]+)`", line):
            yield number, match.group(1)


def is_code_name(word):
    return bool(CODE_WORD.fullmatch(word)) and (
        ("_" in word and not word.isupper()) or re.search(r"[a-z][A-Z]", word) or "::" in word)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", help="the build folder, for the files a build makes")
    parser.add_argument("--page", action="append", default=[], help="check this page instead (repeatable)")
    args = parser.parse_args()

    files = tracked_files()
    present = set(files)
    for f in files:
        parts = f.split("/")
        present.update("/".join(parts[:i]) for i in range(1, len(parts)))
    names = {os.path.basename(p) for p in present}
    words = set()
    for f in files:
        if f.endswith((".md", ".png")) or f.startswith("fuzz/corpus/"):
            continue
        with open(os.path.join(ROOT, f), encoding="utf-8", errors="replace") as source:
            words.update(re.findall(r"[A-Za-z_]\w*", source.read()))

    with open(os.path.join(ROOT, "Makefile"), encoding="utf-8") as makefile:
        make_text = makefile.read()
    build_folders = set(re.findall(r"\bbuild[\w\-]*", make_text))
    made_in_build = set(re.findall(r"\$\(BUILD\)/([\w.\-]+)", make_text))  # build/demo/: made by make demo

    def path_exists(word):
        word = word.rstrip("/")
        if word.split("/")[0] in build_folders and word.split("/")[0] != "build" and "/" not in word:
            return True  # a build folder the Makefile makes
        if word.startswith("build/") and word.split("/")[1] in made_in_build:
            return True
        if word + ".in" in present:
            return True  # made by the configure step from its template
        if word in present or (("/" not in word) and word in names):
            return True
        if any(p.endswith("/" + word) for p in present):
            return True
        if args.build:
            build_rel = word[len("build/"):] if word.startswith("build/") else word
            for base in (args.build, os.path.join(args.build, "orbiter")):
                if os.path.exists(os.path.join(base, build_rel)):
                    return True
            if "/" not in word:
                for _, dirs, found in os.walk(args.build):
                    if word in found or word in dirs:
                        return True
        return False

    docs = args.page or ["README.md"] + sorted(f for f in files if f.startswith("docs/") and f.endswith(".md"))
    failures = []
    for doc in docs:
        for number, word in backticked(doc):
            if PATH_WORD.fullmatch(word) and not PLACEHOLDER.search(word):
                if not path_exists(word):
                    failures.append(f"{doc}:{number}: no file or folder `{word}`")
            elif is_code_name(word) and not word.startswith("__"):  # __try: the compiler's words
                lost = [part for part in re.findall(r"[A-Za-z_]\w*", word) if part not in words]
                if lost:
                    failures.append(f"{doc}:{number}: `{word}` is named nowhere in the code ({', '.join(lost)})")
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"every file and name of {len(docs)} pages exists")
    return 0


if __name__ == "__main__":
    sys.exit(main())
