#!/usr/bin/env python3
"""A stand-in for the live link's server, speaking its wire contract (link/README-style
routes under /api/v1), for the page's load benchmark.

Why it exists beside the real plug-in: the benchmark needs ten thousand variables of
which a tenth change every event, at a rate we choose, which no scenario script can
drive through the runner. Everything else (the tests of the page and of the Python
client) runs against the real plug-in in varx-host.

Invariants kept as the real server keeps them:
- names travel as strings whose code points are the bytes (U+0000..U+00FF);
- an event stream starts with a whole snapshot, then carries the changes since the
  last event, merged per client (latest value wins), at the client's own rate, an
  event at every tick even when nothing changed;
- edits need the token; nothing changes on a refused request.

The server also serves the page's files as the plug-in does, from the table the plug-in
embeds (link/web/files.txt: ADDRESS FILE a line), node_modules/... from --npm.
"""

import argparse
import json
import os
import random
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

WEB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "link", "web")
ASSETS = {}
TYPES = {".html": "text/html", ".js": "text/javascript", ".css": "text/css"}


def read_assets(npm):
    with open(os.path.join(WEB, "files.txt"), encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                address, name = line.split(None, 1)
                name = name.strip()
                path = os.path.join(npm, name) if name.startswith("node_modules/") else os.path.join(WEB, name)
                ASSETS[address] = (path, TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))


def handle_text(n):
    return "0x%016X" % n


class World:
    """The variables, the log and the edits, changed by a simulated frame loop."""

    def __init__(self, count, change, frame_hz, seed=1):
        self.lock = threading.Condition()
        self.paused = False
        self.time = 0.0
        self.frame = 0
        self.frame_hz = frame_hz
        self.change = change
        self.rng = random.Random(seed)
        self.vars = {}           # (handle, module, name) -> variable
        self.order = []
        self.log = []
        self.edits = []
        self.clients = []        # per-client pending merges
        self.published = 0       # changed values put on the wire, summed over clients
        self.events = 0          # events of changes sent, summed over clients
        vessels = [({"name": "GL-01", "handle": handle_text(0x1000)}),
                   ({"name": "GL-02", "handle": handle_text(0x2000)})]
        for i in range(count):
            v = vessels[i % 2]
            self.add(v, "Bench", "V%05d" % i, "double", float(i))
        self.add(vessels[0], "Flight", "MET", "double", 0.0)
        self.add(vessels[0], "Flight", "Phase", "int", 1)
        self.add(vessels[0], "Flight", "Armed", "bool", False)
        self.add(vessels[0], "Flight", "Position", "vector", [1.0, 2.0, 3.0])
        self.add(vessels[0], "Flight", "Attitude", "matrix3", [[1.0, 0, 0], [0, 1.0, 0], [0, 0, 1.0]])
        self.add(vessels[0], "Flight", "Frame", "matrix4", [[1.0 if r == c else 0.0 for c in range(4)] for r in range(4)])
        self.add(vessels[0], "Flight", "Target", "handle", {"name": "GL-02", "handle": handle_text(0x2000)})
        self.add(vessels[0], "Flight", "Callsign", "text", "Gl\u00e9ise")
        self.add(vessels[0], "Flight", "Status", "struct", {"address": handle_text(0x7F00)})
        self.add({"name": None, "handle": handle_text(0x3000)}, "Flight", "Orphan", "double", "NaN")
        for k in self.order[-10:]:
            for kind, req in (("P", "Flight"), ("G", "VarnexLink"), ("G", "Reader")):
                self.log.append({"kind": kind, "requester": req, "module": k[1], "variable": k[2],
                                 "vessel": self.vars[k]["vessel"]["name"] or "@" + k[0], "success": req != "Reader" or k[2] != "Orphan"})

    @staticmethod
    def key(v):
        return (v["vessel"]["handle"], v["module"], v["name"])

    def add(self, vessel, module, name, typ, value):
        v = {"vessel": vessel, "module": module, "name": name, "type": typ, "value": value}
        self.vars[self.key(v)] = v
        self.order.append(self.key(v))

    def snapshot(self):
        return {"paused": self.paused, "time": self.time, "frame": self.frame,
                "variables": [self.vars[k] for k in self.order if k in self.vars]}

    def note_change(self, v):
        for c in self.clients:
            c["changed"][self.key(v)] = v

    def step(self):
        with self.lock:
            if self.paused:
                return
            self.frame += 1
            self.time += 1.0 / self.frame_hz
            met = dict(self.vars[("0x%016X" % 0x1000, "Flight", "MET")], value=self.time)
            self.vars[self.key(met)] = met
            self.note_change(met)
            bench = [k for k in self.order if k[1] == "Bench"]
            n = int(len(bench) * self.change)
            for k in self.rng.sample(bench, n) if n else []:
                v = dict(self.vars[k], value=self.vars[k]["value"] + 1.0)
                self.vars[k] = v
                self.note_change(v)
            self.lock.notify_all()

    def put(self, key, vessel, typ, value, what="put"):
        old = self.vars.get(key)
        v = {"vessel": vessel, "module": key[1], "name": key[2], "type": typ, "value": value}
        self.vars[key] = v
        if old is None:
            self.order.append(key)
            for c in self.clients:
                c["added"][key] = v
        else:
            self.note_change(v)
        self.record_edit(v, what)
        vessel_text = vessel["name"] or "@" + vessel["handle"]
        for kind, req in (("P", key[1]), ("G", "VarnexLink")):
            e = {"kind": kind, "requester": req, "module": key[1], "variable": key[2], "vessel": vessel_text, "success": True}
            self.log.append(e)
            for c in self.clients:
                c["log"].append(e)
        return v

    def record_edit(self, v, what):
        e = {"time": self.time, "wall": time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime()), "what": what,
             "vessel": v["vessel"], "module": v["module"], "name": v["name"], "type": v["type"],
             "value": v.get("value")}
        self.edits.append(e)
        for c in self.clients:
            c["edits"].append(e)


def decode_segment(s):
    text = urllib.parse.unquote(s, encoding="utf-8", errors="strict")
    if not text or any(ord(ch) > 0xFF or ord(ch) == 0 for ch in text):
        raise ValueError("a name segment is empty or not percent-encoded UTF-8 of code points from U+0001 to U+00FF")
    return text


def check_value(typ, value):
    def num(x):
        return (isinstance(x, (int, float)) and not isinstance(x, bool)) or x in ("NaN", "Infinity", "-Infinity")

    def rows(n):
        return isinstance(value, list) and len(value) == n and all(
            isinstance(r, list) and len(r) == n and all(num(x) for x in r) for r in value)
    ok = {"int": lambda: isinstance(value, int) and not isinstance(value, bool) and -2**31 <= value < 2**31,
          "bool": lambda: isinstance(value, bool),
          "double": lambda: num(value),
          "vector": lambda: isinstance(value, list) and len(value) == 3 and all(num(x) for x in value),
          "matrix3": lambda: rows(3), "matrix4": lambda: rows(4),
          "handle": lambda: isinstance(value, dict) and isinstance(value.get("name"), str),
          "text": lambda: isinstance(value, str) and all(ord(c) <= 0xFF for c in value)}.get(typ)
    if ok is None:
        raise ValueError("structure addresses cannot be edited" if typ in ("struct", "oldstruct")
                         else "unknown type")
    if typ == "handle" and value is None:
        raise ValueError("the core stores no null handle (DELETE removes the variable)")
    if not ok():
        raise ValueError("the value is not a " + typ)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    world = None
    token = None

    def log_message(self, *args):
        pass

    def send_json(self, code, body):
        data = json.dumps(body, ensure_ascii=False).encode("utf-8")
        self.send_response(code)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def allowed_host(self):
        port = self.server.server_address[1]
        return self.headers.get("Host") in ("127.0.0.1:%d" % port, "localhost:%d" % port, "[::1]:%d" % port)

    def route(self, method):
        if not self.allowed_host():
            return self.send_json(403, {"error": "foreign Host"})
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        path = url.path
        if path in ASSETS:
            if method != "GET":
                return self.send_json(405, {"error": "method not allowed"})
            name, ctype = ASSETS[path]
            with open(name, "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Type", ctype + "; charset=utf-8")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            return self.wfile.write(data)
        w = self.world
        if path == "/api/v1/version":
            with w.lock:
                return self.send_json(200, {"link": "mock", "core": "Varx v2.1 - mock", "paused": w.paused,
                                            "time": w.time})
        if path == "/api/v1/variables":
            with w.lock:
                s = w.snapshot()
            s["variables"] = [v for v in s["variables"] if matches(v, query)]
            return self.send_json(200, s)
        if path == "/api/v1/log":
            with w.lock:
                return self.send_json(200, {"entries": list(reversed(w.log)), "edits": list(w.edits)})
        if path == "/api/v1/events":
            return self.events(query)
        if path == "/mock/stats":
            with w.lock:
                return self.send_json(200, {"frame": w.frame, "events": w.events, "changed": w.published})
        if path.startswith("/api/v1/variables/"):
            segs = path[len("/api/v1/variables/"):].split("/")
            if len(segs) != 3:
                return self.send_json(404, {"error": "no such path"})
            try:
                vessel, module, name = (decode_segment(s) for s in segs)
            except ValueError as e:
                return self.send_json(400, {"error": str(e)})
            return self.one(method, vessel, module, name)
        return self.send_json(404, {"error": "no such path"})

    def find_vessel(self, text):
        for k, v in self.world.vars.items():
            ves = v["vessel"]
            if (text.startswith("@") and ves["handle"] == text[1:]) or ves["name"] == text:
                return ves
        return None

    def one(self, method, vtext, module, name):
        w = self.world
        if method in ("PUT", "DELETE"):
            origin = self.headers.get("Origin")
            port = self.server.server_address[1]
            if origin is not None and origin not in ("http://127.0.0.1:%d" % port, "http://localhost:%d" % port,
                                                     "http://[::1]:%d" % port):
                return self.send_json(403, {"error": "foreign Origin"})
            if self.headers.get("Authorization") != "Bearer " + self.token:
                return self.send_json(401, {"error": "a good token is needed"})
            length = int(self.headers.get("Content-Length") or 0)
            if length > 65536:
                return self.send_json(413, {"error": "body too large"})
            raw = self.rfile.read(length)
        with w.lock:
            vessel = self.find_vessel(vtext)
            if vessel is None:
                return self.send_json(404, {"error": "no such vessel"})
            key = (vessel["handle"], module, name)
            if method == "GET":
                return self.send_json(200, w.vars[key]) if key in w.vars else self.send_json(404, {"error": "no such variable"})
            if method not in ("PUT", "DELETE"):
                return self.send_json(405, {"error": "method not allowed"})
            if w.paused:
                return self.send_json(409, {"error": "paused"})
            if method == "DELETE":
                if key not in w.vars:
                    return self.send_json(404, {"error": "no such variable"})
                if w.vars[key]["type"] in ("struct", "oldstruct"):
                    return self.send_json(409, {"error": "the core deletes no structure"})
                v = w.vars.pop(key)
                w.order.remove(key)
                for c in w.clients:
                    c["removed"][key] = {"vessel": vessel, "module": module, "name": name}
                    c["changed"].pop(key, None)
                w.record_edit(v, "delete")
                return self.send_json(200, {"deleted": True})
            try:
                body = json.loads(raw.decode("utf-8"))
                typ, value = body["type"], body["value"]
                check_value(typ, value)
            except (ValueError, KeyError, TypeError) as e:
                return self.send_json(400, {"error": str(e) or "malformed JSON"})
            if "\xba" in module or "\xba" in name:
                return self.send_json(409, {"error": "the core refused the edit"})
            if key in w.vars and w.vars[key]["type"] != typ:
                return self.send_json(409, {"error": "the variable is a " + w.vars[key]["type"]})
            if typ == "handle" and value is not None:
                target = self.find_vessel(value["name"])
                if target is None:
                    return self.send_json(404, {"error": "no object named " + value["name"]})
                value = dict(target)
            return self.send_json(200, w.put(key, vessel, typ, value))

    def events(self, query):
        w = self.world
        hz = float(query.get("hz", 20))
        client = {"added": {}, "changed": {}, "removed": {}, "log": [], "edits": []}
        with w.lock:
            if len(w.clients) >= 4:
                return self.send_json(503, {"error": "too many event streams"})
            w.clients.append(client)
        self.send_response(200)
        self.send_header("Content-Type", "text/event-stream")
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        with w.lock:
            first = w.snapshot()
        first["variables"] = [v for v in first["variables"] if matches(v, query)]
        try:
            self.wfile.write(b"event: snapshot\ndata: " + json.dumps(first, ensure_ascii=False).encode() + b"\n\n")
            self.wfile.flush()
            due = time.monotonic()
            while True:
                due += 1.0 / hz         # paced by deadlines, so that the work does not slow the rate
                time.sleep(max(0.0, due - time.monotonic()))
                with w.lock:
                    ev = {"time": w.time, "frame": w.frame, "paused": w.paused,
                          "added": [v for v in client["added"].values() if matches(v, query)],
                          "changed": [v for v in client["changed"].values() if matches(v, query)],
                          "removed": list(client["removed"].values()),
                          "log": client["log"], "edits": client["edits"]}
                    w.published += len(ev["changed"])
                    w.events += 1
                    client.update(added={}, changed={}, removed={}, log=[], edits=[])
                self.wfile.write(b"event: changes\ndata: " + json.dumps(ev, ensure_ascii=False).encode() + b"\n\n")
                self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            pass
        finally:
            with w.lock:
                w.clients.remove(client)

    def do_GET(self):
        self.route("GET")

    def do_PUT(self):
        self.route("PUT")

    def do_DELETE(self):
        self.route("DELETE")

    def do_POST(self):
        self.route("POST")


def matches(v, query):
    return all(query.get(f) in (None, x) for f, x in
               (("vessel", v["vessel"]["name"]), ("module", v["module"]), ("name", v["name"]), ("type", v["type"])))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--count", type=int, default=20, help="variables of module Bench")
    ap.add_argument("--change", type=float, default=0.1, help="share of them changing each frame")
    ap.add_argument("--frame-hz", type=float, default=60.0)
    ap.add_argument("--npm", default=WEB, help="the folder holding node_modules (default link/web)")
    ap.add_argument("--paused", action="store_true", help="the simulation paused from the start")
    ap.add_argument("--log-dir", help="where to write VarnexLink.token, as the plug-in does")
    args = ap.parse_args()
    args.token = "%032x" % random.SystemRandom().getrandbits(128)
    if args.log_dir:
        path = os.path.join(args.log_dir, "VarnexLink.token")
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        with os.fdopen(fd, "w") as f:
            f.write(args.token + "\n")
    read_assets(args.npm)
    world = World(args.count, args.change, args.frame_hz)
    world.paused = args.paused
    Handler.world, Handler.token = world, args.token
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    print("live link: http://127.0.0.1:%d/" % server.server_address[1], file=sys.stderr, flush=True)

    def frames():
        due = time.monotonic()
        while True:
            due += 1.0 / args.frame_hz
            time.sleep(max(0.0, due - time.monotonic()))
            world.step()
    threading.Thread(target=frames, daemon=True).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
