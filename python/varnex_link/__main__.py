"""python3 -m varnex_link watch|get|put|delete|export [--port PORT] ...

Names and texts on the command line are taken as the bytes the shell passed, and printed
as the bytes they are, so that any name round-trips.
"""

import argparse
import csv
import io
import json
import math
import os
import sys

from .client import DEFAULT_PORT, Link, LinkError

TYPES = ["int", "bool", "double", "vector", "matrix3", "matrix4", "handle", "text"]
BOOLS = {"true": True, "1": True, "on": True, "false": False, "0": False, "off": False}


def arg_name(s):
    """A command-line word as a name: the bytes the shell passed."""
    return os.fsencode(s).decode("latin-1")


def show_double(x):
    if math.isnan(x):
        return "NaN"
    if math.isinf(x):
        return "Infinity" if x > 0 else "-Infinity"
    return repr(x)


def show(typ, value, one_line=False):
    """A value as the commands print it: words, a matrix a row a line (or rows split by '; ')."""
    if typ == "int":
        return str(value)
    if typ == "bool":
        return "true" if value else "false"
    if typ == "double":
        return show_double(value)
    if typ == "vector":
        return " ".join(show_double(x) for x in value)
    if typ in ("matrix3", "matrix4"):
        return ("; " if one_line else "\n").join(" ".join(show_double(x) for x in row) for row in value)
    if typ == "handle":
        return "null" if value is None else value["name"] if value.get("name") is not None else value["handle"]
    if typ == "text":
        return value
    if isinstance(value, dict) and "address" in value:
        return value["address"]
    return json.dumps(value, ensure_ascii=False)


def parse_value(typ, words):
    """The words after the name as a value of the type (raises ValueError with the reason)."""
    counts = {"vector": 3, "matrix3": 9, "matrix4": 16}
    if typ == "text":
        return arg_name(" ".join(words))
    want = counts.get(typ, 1)
    if len(words) != want:
        raise ValueError("a %s takes %d value%s, not %d" % (typ, want, "s" if want > 1 else "", len(words)))
    if typ == "int":
        return int(words[0])
    if typ == "bool":
        if words[0].lower() not in BOOLS:
            raise ValueError("a bool is true or false, not %r" % words[0])
        return BOOLS[words[0].lower()]
    if typ == "handle":
        return None if words[0] == "null" else arg_name(words[0])
    numbers = [float(w) for w in words]
    if typ == "double":
        return numbers[0]
    if typ == "vector":
        return numbers
    n = 3 if typ == "matrix3" else 4
    return [numbers[r * n:(r + 1) * n] for r in range(n)]


def out(text):
    """Writes text as its bytes (code points U+0000..U+00FF), a line."""
    sys.stdout.buffer.write(text.encode("latin-1", errors="backslashreplace") + b"\n")
    sys.stdout.flush()


def vessel_shown(vessel):
    return vessel["name"] if vessel["name"] is not None else "@" + vessel["handle"]


def line(v, one_line=True):
    return "%s %s %s %s %s" % (vessel_shown(v["vessel"]), v["module"], v["name"], v["type"],
                               show(v["type"], v["value"], one_line))


def cmd_get(link, a):
    v = link.get(arg_name(a.vessel), arg_name(a.module), arg_name(a.name))
    out(show(v["type"], v["value"]))


def cmd_put(link, a):
    vessel, module, name = arg_name(a.vessel), arg_name(a.module), arg_name(a.name)
    typ = a.type
    if typ is None:
        try:
            typ = link.get(vessel, module, name)["type"]
        except LinkError as e:
            if e.status == 404:
                raise LinkError(404, "%s (give --type to make a new variable)" % e.message) from None
            raise
    try:
        value = parse_value(typ, a.value)
    except ValueError as e:
        raise SystemExit("varnex_link: %s" % e)
    v = link.put(vessel, module, name, value, type=typ)
    out(show(v["type"], v["value"]))


def cmd_delete(link, a):
    link.delete(arg_name(a.vessel), arg_name(a.module), arg_name(a.name))
    out("deleted")


def filters(a):
    return {k: (arg_name(getattr(a, k)) if getattr(a, k) is not None else None) for k in ("vessel", "module", "name", "type")}


def cmd_watch(link, a):
    seen = 0
    for kind, ev in link.events(hz=a.hz, **filters(a)):
        t = "%.3f" % ev["time"]
        lines = []
        if kind == "snapshot":
            lines.append("%s snapshot frame %d%s: %d variables" % (t, ev["frame"], " (paused)" if ev["paused"] else "",
                                                                len(ev["variables"])))
            lines += ["%s = %s" % (t, line(v)) for v in ev["variables"]]
        elif kind == "changes":
            lines += ["%s + %s" % (t, line(v)) for v in ev.get("added", [])]
            lines += ["%s ~ %s" % (t, line(v)) for v in ev.get("changed", [])]
            lines += ["%s - %s %s %s" % (t, vessel_shown(r["vessel"]), r["module"], r["name"]) for r in ev.get("removed", [])]
            if a.log:
                lines += ["%s log %s %s %s %s %s %s" % (t, e["kind"], e["requester"], e["module"], e["variable"],
                                                        e["vessel"], "ok" if e["success"] else "failed")
                          for e in ev.get("log", [])]
            lines += ["%s edit %s %s %s %s" % (t, e["what"], vessel_shown(e["vessel"]) if isinstance(e["vessel"], dict)
                                               else e["vessel"], e["module"], e["name"]) for e in ev.get("edits", [])]
        for text in lines:
            out(text)
        # The link sends an event at the stream's rate even when nothing changed: those do not count.
        seen += 1 if lines else 0
        if a.count and seen >= a.count:
            return


def csv_value(v):
    t, x = v["type"], v["value"]
    if t in ("int", "text", "double"):
        return str(x)
    if t == "bool":
        return "true" if x else "false"
    if t == "handle":
        return "" if x is None else x["name"] if x["name"] is not None else x["handle"]
    return json.dumps(x, ensure_ascii=False)


def cmd_export(link, a):
    s = link.snapshot(raw=True, **filters(a))
    if a.format == "json":
        text = json.dumps(s, ensure_ascii=False, indent=1) + "\n"
    else:
        buf = io.StringIO()
        w = csv.writer(buf, lineterminator="\r\n")
        w.writerow(["vessel", "vessel_handle", "module", "name", "type", "value"])
        for v in s["variables"]:
            w.writerow([v["vessel"]["name"] or "", v["vessel"]["handle"], v["module"], v["name"], v["type"], csv_value(v)])
        text = buf.getvalue()
    # The names' bytes, as the link's mapping gives them; JSON and CSV files are UTF-8 text of
    # the mapped code points (as the page exports them), so that a reader sees the same names.
    data = text.encode("utf-8")
    if a.output in (None, "-"):
        sys.stdout.buffer.write(data)
    else:
        with open(a.output, "wb") as f:
            f.write(data)


def parser():
    common = argparse.ArgumentParser(add_help=False)
    common.add_argument("--port", type=int, default=int(os.environ.get("VARNEX_LINK_PORT") or DEFAULT_PORT),
                        help="the link's port (default $VARNEX_LINK_PORT, else %d)" % DEFAULT_PORT)
    common.add_argument("--host", default="127.0.0.1",
                        help="127.0.0.1 (default) or localhost: the link serves on 127.0.0.1 only")
    common.add_argument("--token", help="the token for edits (default $VARNEX_LINK_TOKEN, else the token file)")
    common.add_argument("--log-dir", help="the folder of the simulator's log, where VarnexLink.token is "
                                          "(default the current folder)")
    common.add_argument("--timeout", type=float, default=10.0, help="seconds to wait for an answer")
    p = argparse.ArgumentParser(prog="python3 -m varnex_link", description="The Varnex live link from the command line.")
    sub = p.add_subparsers(dest="command", required=True)

    def key(sp):
        sp.add_argument("vessel", help="vessel name, or @ and its handle (@0x...)")
        sp.add_argument("module")
        sp.add_argument("name")

    def filt(sp):
        for f in ("vessel", "module", "name"):
            sp.add_argument("--" + f, help="only this %s (exact)" % f)
        sp.add_argument("--type", choices=TYPES + ["struct", "oldstruct"], help="only this type")

    sp = sub.add_parser("get", parents=[common], help="prints a variable's value")
    key(sp)
    sp.set_defaults(run=cmd_get)
    sp = sub.add_parser("put", parents=[common], help="edits a variable (needs the token); prints it as stored")
    key(sp)
    sp.add_argument("value", nargs="+", help="the value: a number, true/false, three numbers for a vector, nine or "
                                             "sixteen for a matrix (rows), an object's name or null, a text")
    sp.add_argument("--type", choices=TYPES, help="the type (default the variable's; needed for a new one)")
    sp.set_defaults(run=cmd_put)
    sp = sub.add_parser("delete", parents=[common], help="deletes a variable (needs the token)")
    key(sp)
    sp.set_defaults(run=cmd_delete)
    sp = sub.add_parser("watch", parents=[common], help="prints the variables, then every change, as they come")
    filt(sp)
    sp.add_argument("--hz", type=float, default=20, help="events a second at most (default 20)")
    sp.add_argument("--log", action="store_true", help="print new entries of the activity log too")
    sp.add_argument("--count", type=int, default=0,
                    help="stop after this many events that printed something (default: never)")
    sp.set_defaults(run=cmd_watch)
    sp = sub.add_parser("export", parents=[common], help="writes the variables with their types as JSON or CSV")
    filt(sp)
    sp.add_argument("--format", choices=["json", "csv"], default="json")
    sp.add_argument("-o", "--output", help="the file (default standard output)")
    sp.set_defaults(run=cmd_export)
    return p


def main(argv=None):
    a = parser().parse_args(argv)
    link = Link(port=a.port, host=a.host, token=a.token, log_dir=a.log_dir, timeout=a.timeout)
    try:
        a.run(link, a)
    except LinkError as e:
        sys.stderr.write("varnex_link: %s\n" % e)
        return 1
    except KeyboardInterrupt:
        return 130
    except BrokenPipeError:
        return 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
