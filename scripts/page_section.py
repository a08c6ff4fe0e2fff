"""A table that a page of the docs holds between two marker lines, made by a
script from the code: the one way the scripts write it (--write) or check it
(--check, which fails with a diff when the page's is stale)."""

import difflib
import sys


def replace_section(page_text, begin, end, section):
    """The page with its one BEGIN ... END section replaced by `section`
    (which holds the markers itself)."""
    start = page_text.find(begin)
    stop = page_text.find(end)
    if start < 0 or stop < start or page_text.find(begin, start + 1) >= 0:
        raise RuntimeError(f"the page has no single {begin} ... {end} section")
    return page_text[:start] + section + page_text[stop + len(end) + 1:]


def write_or_check(args, begin, end, section, what, source, make_target):
    """What main answers: print the section, rewrite the page's (args.write) or
    compare it (args.check). `what` names the table, `source` where it comes
    from, in the messages."""
    if not args.write and not args.check:
        sys.stdout.write(section)
        return 0
    path = args.write or args.check
    with open(path) as f:
        current = f.read()
    wanted = replace_section(current, begin, end, section)
    if args.write:
        if wanted != current:
            with open(path, "w") as f:
                f.write(wanted)
        return 0
    if wanted != current:
        sys.stdout.writelines(difflib.unified_diff(current.splitlines(True), wanted.splitlines(True), path, source))
        print(f"{path}: {what} is not {source}; make {make_target} rewrites it")
        return 1
    print(f"{path}: {what} is {source}")
    return 0
