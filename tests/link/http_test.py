#!/usr/bin/env python3
"""The live link over HTTP, as a client on this machine sees it: every route,
every bad request (each a 4xx that changes nothing), the event stream, the
token file and the log.

The host is varx-host running tests/link/http.vxs with --serve (or, with
--host-command, any program that serves the same store: the Windows host under
Wine). Standard library only.

    http_test.py --runner build/bin/varx-host --scenario tests/link/http.vxs \
                 --paused-scenario tests/link/http_paused.vxs --work DIR
"""
import argparse
import http.client
import json
import os
import re
import shutil
import signal
import socket
import stat
import subprocess
import sys
import threading
import time
import unittest
import urllib.parse

ARGS = None
DEADLINE = 60  # seconds for the host to start serving (a guard against a hang, not a measurement)


def quote(name):
    """A name's path segment: its bytes as code points, percent-encoded UTF-8."""
    return urllib.parse.quote(name, safe="")


class Host:
    """A host serving the link; its address from the 'live link:' line."""

    def __init__(self, command, cwd, env=None, preexec_fn=None):
        self.cwd = cwd
        self.proc = subprocess.Popen(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     env=env, start_new_session=True, preexec_fn=preexec_fn)
        self.stderr = []
        self.port = None
        found = threading.Event()

        def read():
            for raw in self.proc.stderr:
                line = raw.decode("latin-1").rstrip("\r\n")
                self.stderr.append(line)
                m = re.fullmatch(r"live link: http://127\.0\.0\.1:(\d+)/", line)
                if m and self.port is None:
                    self.port = int(m.group(1))
                    found.set()
            found.set()

        threading.Thread(target=read, daemon=True).start()
        found.wait(DEADLINE)
        if self.port is None:
            self.proc.kill()
            raise RuntimeError("the host did not serve: " + "\n".join(self.stderr))

    def stop(self, sig=signal.SIGTERM):
        if ARGS.host_command:
            open(os.path.join(self.cwd, "STOP"), "w").close()   # the Windows host's way to stop
        else:
            self.proc.send_signal(sig)
        out, _ = self.proc.communicate(timeout=DEADLINE)
        return self.proc.returncode, out.decode("latin-1")


def request(port, method, path, body=None, headers=None, host=None, timeout=20):
    """(status, headers, parsed JSON or raw bytes)"""
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    hdrs = {"Host": host if host is not None else f"127.0.0.1:{port}"}
    hdrs.update(headers or {})
    if isinstance(body, (dict, list)):
        body = json.dumps(body)
    conn.request(method, path, body=body, headers=hdrs)
    resp = conn.getresponse()
    data = resp.read()
    conn.close()
    try:
        parsed = json.loads(data) if data else None
    except ValueError:
        parsed = data
    return resp.status, {k.lower(): v for k, v in resp.getheaders()}, parsed


def raw_request(port, text):
    """The status of a request written byte for byte (for what http.client will not send)."""
    with socket.create_connection(("127.0.0.1", port), timeout=20) as s:
        s.sendall(text)
        reply = b""
        while b"\r\n" not in reply:
            chunk = s.recv(4096)
            if not chunk:
                break
            reply += chunk
    return int(reply.split(b" ")[1])


class Stream:
    """An event stream: its events as (name, data)."""

    def __init__(self, port, query=""):
        self.conn = http.client.HTTPConnection("127.0.0.1", port, timeout=20)
        self.conn.request("GET", "/api/v1/events" + query, headers={"Host": f"127.0.0.1:{port}"})
        self.resp = self.conn.getresponse()
        self.status = self.resp.status

    def next(self):
        name, data = None, []
        while True:
            line = self.resp.fp.readline().decode("utf-8")
            if line == "":
                raise EOFError("the stream ended")
            line = line.rstrip("\r\n")
            if line.startswith(":"):
                continue
            if line == "":
                if name is not None:
                    return name, json.loads("\n".join(data))
                continue
            field, _, value = line.partition(": ")
            if field == "event":
                name = value
            elif field == "data":
                data.append(value)

    def close(self):
        self.conn.close()

    @classmethod
    def served(cls, port, query=""):
        """A stream that is served: while the slots of streams just closed (by this test or
        the one before) are still being freed, a 503 is tried again, for up to 10 s."""
        deadline = time.monotonic() + 10
        while True:
            stream = cls(port, query)
            if stream.status != 503 or time.monotonic() > deadline:
                return stream
            stream.close()
            time.sleep(0.1)


# Deadlines of the link shortened for the tests that wait on them; generous
# still beside what a request or a stream needs on a loaded machine.
LINK_ENV = {"VARNEX_LINK_REQUEST_DEADLINE": "1.5", "VARNEX_LINK_KEEPALIVE": "1"}


def serve(work, preexec_fn=None):
    """(Host, token): the store of http.vxs served from a fresh WORK."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    if ARGS.host_command:
        # A Windows host under Wine: its folder as Windows names it (Wine's Z: is /).
        windows_work = "Z:" + work.replace("/", "\\")
        env = dict(os.environ, VARNEX_LINK_PORT="0", VARNEX_LINK_TOKEN_DIR=windows_work, **LINK_ENV)
        host = Host(ARGS.host_command + [windows_work], work, env=env)
    else:
        host = Host([ARGS.runner, "--log", os.path.join(work, "Orbiter.log"), "--link-port", "0", "--serve",
                     ARGS.scenario], work, env=dict(os.environ, **LINK_ENV), preexec_fn=preexec_fn)
    with open(os.path.join(work, "VarnexLink.token")) as f:
        return host, f.read().strip()


class Raw:
    """A connection written byte for byte, its answers read in order from one buffer."""

    class _Shared:
        """A socket to http.client whose file is the connection's one buffer, kept open."""

        class _Kept:
            def __init__(self, fp):
                self.fp = fp

            def __getattr__(self, name):
                return getattr(self.fp, name)

            def close(self):
                pass

        def __init__(self, fp):
            self.fp = fp

        def makefile(self, *args, **kwargs):
            return Raw._Shared._Kept(self.fp)

    def __init__(self, port, timeout=20):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self.fp = self.sock.makefile("rb")

    def send(self, data):
        self.sock.sendall(data)

    def response(self):
        """(status, headers, body) of the next answer, or None when the connection has ended."""
        r = http.client.HTTPResponse(Raw._Shared(self.fp))
        try:
            r.begin()
        except (http.client.RemoteDisconnected, ConnectionResetError):
            return None
        body = r.read()
        return r.status, {k.lower(): v for k, v in r.getheaders()}, body

    def close(self):
        self.fp.close()
        self.sock.close()


def key(v):
    return (v["vessel"]["name"], v["module"], v["name"])


class LinkTest(unittest.TestCase):
    host = None

    @classmethod
    def setUpClass(cls):
        cls.work = os.path.join(ARGS.work, "serve")
        cls.host, cls.token = serve(cls.work)
        cls.port = cls.host.port
        cls.log = os.path.join(cls.work, "Orbiter.log")

    @classmethod
    def tearDownClass(cls):
        if cls.host:
            cls.host.stop()

    def get(self, path, **kw):
        return request(self.port, "GET", path, **kw)

    def auth(self, extra=None):
        h = {"Authorization": "Bearer " + self.token, "Content-Type": "application/json"}
        h.update(extra or {})
        return h

    def put(self, path, body, headers=None):
        return request(self.port, "PUT", path, body=body, headers=self.auth(headers))

    def variables(self, query=""):
        status, _, body = self.get("/api/v1/variables" + query)
        self.assertEqual(status, 200, body)
        return body

    def by_key(self):
        return {key(v): v for v in self.variables()["variables"]}

    # ---- Reads ----------------------------------------------------------------------

    def test_every_variable_with_its_type_and_value(self):
        vars_ = self.by_key()
        expected = {
            ("GL-01", "ModA", "Count"): ("int", 7),
            ("GL-01", "ModA", "Flag"): ("bool", True),
            ("GL-01", "ModA", "Dir"): ("vector", [1.0, 2.0, 3.0]),
            ("GL-01", "ModA", "Rot"): ("matrix3", [[1.0, 0, 0], [0, 1.0, 0], [0, 0, 1.0]]),
            ("GL-01", "ModA", "M4"): ("matrix4", [[1.0, 0, 0, 0], [0, 1.0, 0, 0], [0, 0, 1.0, 0], [0, 0, 0, 1.0]]),
            ("GL-01", "ModA", "Label"): ("text", "hello"),
            ("Probe \u00e9", "Mod/\u00e9", "a b/\u00bb"): ("text", "caf\u00e9"),
            ("GL-01", "ModA", "L" * 300): ("int", 1),   # a name longer than a first read's room
        }
        for k, (type_, value) in expected.items():
            with self.subTest(variable=k):
                self.assertIn(k, vars_)
                self.assertEqual(vars_[k]["type"], type_)
                self.assertEqual(vars_[k]["value"], value)
        ref = vars_[("GL-01", "ModA", "Ref")]
        self.assertEqual(ref["type"], "handle")
        self.assertEqual(ref["value"]["name"], "Target")
        self.assertRegex(ref["value"]["handle"], r"^0x[0-9A-F]{8,16}$")
        blob = vars_[("GL-01", "ModA", "Blob")]
        self.assertEqual(blob["type"], "struct")
        self.assertEqual(list(blob["value"]), ["address"])
        self.assertRegex(vars_[("GL-01", "ModA", "Count")]["vessel"]["handle"], r"^0x[0-9A-F]{8,16}$")

    def test_filters(self):
        gl = self.by_key()[("GL-01", "ModA", "Count")]["vessel"]["handle"]
        cases = [
            ("?module=ModA", lambda v: v["module"] == "ModA"),
            ("?type=double", lambda v: v["type"] == "double"),
            ("?name=Count", lambda v: v["name"] == "Count"),
            ("?vessel=GL-01", lambda v: v["vessel"]["name"] == "GL-01"),
            ("?vessel=" + quote("@" + gl), lambda v: v["vessel"]["handle"] == gl),
            ("?vessel=" + quote("Probe \u00e9") + "&module=" + quote("Mod/\u00e9"), lambda v: v["name"] == "a b/\u00bb"),
            ("?module=ModA&type=text", lambda v: v["module"] == "ModA" and v["type"] == "text"),
        ]
        everything = self.variables()["variables"]
        for query, passes in cases:
            with self.subTest(query=query):
                got = self.variables(query)["variables"]
                self.assertTrue(got)
                self.assertEqual(sorted(map(key, got)), sorted(key(v) for v in everything if passes(v)))

    def test_one_variable_by_name_by_handle_and_by_encoded_segments(self):
        gl = self.by_key()[("GL-01", "ModA", "Count")]["vessel"]["handle"]
        cases = [
            ("/api/v1/variables/GL-01/ModA/Count", 7),
            ("/api/v1/variables/" + quote("@" + gl) + "/ModA/Count", 7),
            ("/api/v1/variables/" + "/".join(map(quote, ["Probe \u00e9", "Mod/\u00e9", "a b/\u00bb"])), "caf\u00e9"),
        ]
        for path, value in cases:
            with self.subTest(path=path):
                status, _, body = self.get(path)
                self.assertEqual(status, 200, body)
                self.assertEqual(body["value"], value)

    def test_version_page_and_assets(self):
        status, headers, body = self.get("/api/v1/version")
        self.assertEqual(status, 200)
        self.assertTrue(body["core"].startswith("Varx v"))
        self.assertIn("link", body)
        self.assertIs(body["paused"], False)
        self.assertIsInstance(body["time"], float)
        self.assertEqual(headers["content-type"], "application/json; charset=utf-8")
        for path, type_ in [("/", "text/html"), ("/app.js", "text/javascript"), ("/app.css", "text/css"),
                            ("/uplot.js", "text/javascript"), ("/uplot.css", "text/css")]:
            with self.subTest(path=path):
                status, headers, body = self.get(path)
                self.assertEqual(status, 200)
                self.assertTrue(headers["content-type"].startswith(type_))
                self.assertTrue(body)
        status, headers, _ = self.get("/")
        self.assertIn("default-src 'self'", headers["content-security-policy"])

    def test_no_cors_headers_ever(self):
        for method, path in [("GET", "/api/v1/variables"), ("GET", "/"), ("OPTIONS", "/api/v1/variables"),
                             ("PUT", "/api/v1/variables/GL-01/ModA/Count")]:
            with self.subTest(method=method, path=path):
                _, headers, _ = request(self.port, method, path, headers={"Origin": "http://evil.example"})
                self.assertFalse([h for h in headers if h.startswith("access-control-")])

    # ---- Bad requests: each its 4xx, and nothing changed ------------------------------------

    def test_every_bad_request_gets_its_4xx_and_changes_nothing(self):
        p = self.port
        good = self.auth()
        count = "/api/v1/variables/GL-01/ModA/Count"
        speed = "/api/v1/variables/GL-01/ModA/Speed"
        cases = [
            # name, method, path, headers, body, status
            ("unknown path", "GET", "/nope", {}, None, 404),
            ("unknown api path", "GET", "/api/v1/nope", {}, None, 404),
            ("two segments", "GET", "/api/v1/variables/GL-01/ModA", {}, None, 404),
            ("four segments", "GET", "/api/v1/variables/GL-01/ModA/Count/x", {}, None, 404),
            ("no such variable", "GET", "/api/v1/variables/GL-01/ModA/Nope", {}, None, 404),
            ("no such vessel", "GET", "/api/v1/variables/Nobody/ModA/Count", {}, None, 404),
            ("no vessel at the handle", "GET", "/api/v1/variables/%400x1/ModA/Count", {}, None, 404),
            ("bad handle text", "GET", "/api/v1/variables/%40xyz/ModA/Count", {}, None, 400),
            ("bad percent encoding", "GET", "/api/v1/variables/GL-01/ModA/%ZZ", {}, None, 400),
            ("code point above U+00FF", "GET", "/api/v1/variables/GL-01/ModA/%C4%80", {}, None, 400),
            ("empty segment", "GET", "/api/v1/variables/GL-01//Count", {}, None, 400),
            ("POST", "POST", "/api/v1/variables", {}, "{}", 405),
            ("PUT on the listing", "PUT", "/api/v1/variables", good, "{}", 405),
            ("PATCH", "PATCH", count, good, "{}", 405),
            ("DELETE on the log", "DELETE", "/api/v1/log", good, None, 405),
            ("unknown type filter", "GET", "/api/v1/variables?type=float", {}, None, 400),
            ("filter above U+00FF", "GET", "/api/v1/variables?module=%C4%80", {}, None, 400),
            ("hz zero", "GET", "/api/v1/events?hz=0", {}, None, 400),
            ("hz too high", "GET", "/api/v1/events?hz=61", {}, None, 400),
            ("hz not a number", "GET", "/api/v1/events?hz=fast", {}, None, 400),
            ("hz below the least", "GET", "/api/v1/events?hz=0.05", {}, None, 400),
            ("hz of a stream that would never send", "GET", "/api/v1/events?hz=1e-7", {}, None, 400),
            ("hz not finite", "GET", "/api/v1/events?hz=inf", {}, None, 400),
            ("a stream for a foreign Origin", "GET", "/api/v1/events", {"Origin": "http://evil.example"}, None, 403),
            ("a stream for a null Origin", "GET", "/api/v1/events", {"Origin": "null"}, None, 403),
            ("a type word beyond ASCII", "GET", "/api/v1/variables?type=%C3%A9", {}, None, 400),
            ("a stream's type word beyond ASCII", "GET", "/api/v1/events?type=%C3%A9", {}, None, 400),
            ("foreign Host", "GET", "/api/v1/variables", {"Host": f"evil.example:{p}"}, None, 403),
            ("Host with another port", "GET", "/", {"Host": f"127.0.0.1:{p + 1}"}, None, 403),
            ("Host without the port", "GET", "/api/v1/version", {"Host": "localhost"}, None, 403),
            ("no token", "PUT", count, {}, '{"type": "int", "value": 1}', 401),
            ("bad token", "PUT", count, {"Authorization": "Bearer " + "0" * 32}, '{"type": "int", "value": 1}', 401),
            ("token of another scheme", "PUT", count, {"Authorization": "Basic " + self.token},
             '{"type": "int", "value": 1}', 401),
            ("delete without token", "DELETE", count, {}, None, 401),
            ("foreign Origin", "PUT", count, dict(good, Origin="http://evil.example"), '{"type": "int", "value": 1}', 403),
            ("null Origin", "DELETE", count, dict(good, Origin="null"), None, 403),
            ("Origin of another port", "PUT", count, dict(good, Origin=f"http://127.0.0.1:{p + 1}"),
             '{"type": "int", "value": 1}', 403),
            ("malformed JSON", "PUT", count, good, '{"type": "int", "value": ', 400),
            ("not an object", "PUT", count, good, '[1]', 400),
            ("no value", "PUT", count, good, '{"type": "int"}', 400),
            ("no type", "PUT", count, good, '{"value": 1}', 400),
            ("unknown type", "PUT", count, good, '{"type": "float", "value": 1}', 400),
            ("the variable's type is another", "PUT", count, good, '{"type": "double", "value": 1.5}', 409),
            ("an int that is not an integer", "PUT", count, good, '{"type": "int", "value": 1.5}', 400),
            ("an int beyond 32 bits", "PUT", count, good, '{"type": "int", "value": 4294967296}', 400),
            ("a bool as a number", "PUT", "/api/v1/variables/GL-01/ModA/Flag", good, '{"type": "bool", "value": 1}', 400),
            ("a double as a word", "PUT", speed, good, '{"type": "double", "value": "fast"}', 400),
            ("a vector of two", "PUT", "/api/v1/variables/GL-01/ModA/Dir", good, '{"type": "vector", "value": [1, 2]}', 400),
            ("a matrix of a wrong row", "PUT", "/api/v1/variables/GL-01/ModA/Rot", good,
             '{"type": "matrix3", "value": [[1,0,0],[0,1],[0,0,1]]}', 400),
            ("a structure", "PUT", "/api/v1/variables/GL-01/ModA/Blob", good,
             '{"type": "struct", "value": {"address": "0x0"}}', 400),
            ("a handle naming no object", "PUT", "/api/v1/variables/GL-01/ModA/Ref", good,
             '{"type": "handle", "value": {"name": "Nothing"}}', 404),
            ("the null handle, which the core would take as a delete", "PUT", "/api/v1/variables/GL-01/ModA/Ref",
             good, '{"type": "handle", "value": null}', 400),
            ("text above U+00FF", "PUT", "/api/v1/variables/GL-01/ModA/Label", good,
             json.dumps({"type": "text", "value": "\u0100"}), 400),
            ("edit on no vessel", "PUT", "/api/v1/variables/Nobody/ModA/Count", good, '{"type": "int", "value": 1}', 404),
            ("delete of nothing", "DELETE", "/api/v1/variables/GL-01/ModA/Nope", good, None, 404),
            ("delete of a structure", "DELETE", "/api/v1/variables/GL-01/ModA/Blob", good, None, 409),
            ("a huge body", "PUT", count, good, '{"type": "int", "value": 1, "pad": "' + "x" * 70000 + '"}', 413),
        ]
        before = self.by_key()
        _, _, log_before = self.get("/api/v1/log")
        for name, method, path, headers, body, status in cases:
            with self.subTest(name):
                h = dict(headers)
                host = h.pop("Host", None)
                got, _, answer = request(p, method, path, body=body, headers=h, host=host)
                self.assertEqual(got, status, answer)
                if isinstance(answer, dict):
                    self.assertIsInstance(answer.get("error"), str)
        for path in ("/api/v1/variables?type=%C3%A9", "/api/v1/events?type=nope"):
            self.assertIn("int, bool, double", request(p, "GET", path)[2]["error"], "the refusal lists the type words")
        self.assertEqual(raw_request(p, b"GET /api/v1/version HTTP/1.0\r\n\r\n"), 403, "no Host at all")
        host = f"Host: 127.0.0.1:{p}\r\n".encode()
        too_long = b"GET /api/v1/version HTTP/1.1\r\n" + host + b"X-Big: " + b"x" * 9000 + b"\r\n\r\n"
        self.assertEqual(raw_request(p, too_long), 400, "a header line over 8 KiB")
        too_many = b"GET /api/v1/version HTTP/1.1\r\n" + host + b"".join(b"X-H%d: 1\r\n" % i for i in range(120)) + b"\r\n"
        self.assertEqual(raw_request(p, too_many), 400, "more than 100 header lines")
        self.assertEqual(raw_request(p, b"GET /api/v1/variables?module=" + b"x" * 9000 + b" HTTP/1.1\r\n" + host + b"\r\n"),
                         414, "an address over 8 KiB")
        self.assertEqual(self.by_key(), before)
        _, _, log_after = self.get("/api/v1/log")
        self.assertEqual(log_after["edits"], log_before["edits"])
        self.assertFalse([e for e in log_after["entries"] if e["kind"] in "PD" and e not in log_before["entries"]],
                         "no put or delete reached the core")

    # ---- Edits ------------------------------------------------------------------------

    def test_edits_of_every_editable_type_are_stored_listed_and_logged(self):
        cases = [
            ("Count", "int", -12),
            ("Flag", "bool", False),
            ("Speed", "double", 0.1),
            ("Speed", "double", "NaN"),
            ("Speed", "double", "-Infinity"),
            ("Dir", "vector", [0.5, "Infinity", -3.0]),
            ("Rot", "matrix3", [[0.0, 1.0, 0.0], [1.0, 0.0, 0.0], [0.0, 0.0, 2.5]]),
            ("M4", "matrix4", [[2.0, 0, 0, 0], [0, 2.0, 0, 0], [0, 0, 2.0, 0], [0, 0, 0, 1.0]]),
            ("Label", "text", "caf\u00e9 \u00bb x"),
            ("Label", "text", ""),
            ("Fresh", "int", 99),
        ]
        for name, type_, value in cases:
            with self.subTest(name=name, value=value):
                path = "/api/v1/variables/GL-01/ModE/" + name   # made by its first edit
                status, _, body = self.put(path, {"type": type_, "value": value})
                self.assertEqual(status, 200, body)
                self.assertEqual(body["type"], type_)
                self.assertEqual(body["value"], value)
                self.assertEqual(self.get(path)[2]["value"], value)
        # A handle by its object's name.
        status, _, body = self.put("/api/v1/variables/GL-01/ModE/Ref", {"type": "handle", "value": {"name": "GL-01"}})
        self.assertEqual(status, 200, body)
        self.assertEqual(body["value"]["name"], "GL-01")
        # The edits, oldest first, recorded by the link; the core's puts under the owner.
        _, _, log = self.get("/api/v1/log")
        edits = [e for e in log["edits"] if e["what"] == "put" and e["module"] == "ModE"]
        self.assertEqual([e["name"] for e in edits[-3:]], ["Label", "Fresh", "Ref"])
        self.assertTrue(all(re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", e["wall"]) for e in edits))
        self.assertIn({"kind": "P", "requester": "ModE", "module": "ModE", "variable": "Fresh", "vessel": "GL-01",
                       "success": True}, log["entries"])
        self.assertIn({"kind": "G", "requester": "VarnexLink", "module": "ModA", "variable": "Count",
                       "vessel": "GL-01", "success": True}, log["entries"], "the snapshots' reads are VarnexLink's")
        with open(self.log, encoding="latin-1") as f:
            text = f.read()
        self.assertIn('VarnexLink: edit: put int 99 vessel "GL-01" module "ModE" variable "Fresh"', text)
        self.assertNotIn(self.token, text, "the token is never in the log")

    def test_delete(self):
        path = "/api/v1/variables/GL-01/ModA/Doomed"
        self.assertEqual(self.put(path, {"type": "int", "value": 1})[0], 200)
        status, _, body = request(self.port, "DELETE", path, headers=self.auth())
        self.assertEqual((status, body), (200, {"deleted": True}))
        self.assertEqual(self.get(path)[0], 404)
        _, _, log = self.get("/api/v1/log")
        self.assertEqual(log["edits"][-1]["what"], "delete")
        self.assertEqual(log["edits"][-1]["name"], "Doomed")

    def test_edit_from_the_links_own_page_origin(self):
        for origin in [f"http://127.0.0.1:{self.port}", f"http://localhost:{self.port}"]:
            with self.subTest(origin=origin):
                status, _, _ = self.put("/api/v1/variables/GL-01/ModO/Count", {"type": "int", "value": 8},
                                        headers={"Origin": origin})
                self.assertEqual(status, 200)

    # ---- Event streams ------------------------------------------------------------------

    def test_stream_starts_with_a_snapshot_then_brings_an_edit(self):
        stream = Stream.served(self.port, "?hz=20")
        try:
            self.assertEqual(stream.status, 200)
            self.assertTrue(stream.resp.getheader("Content-Type").startswith("text/event-stream"))
            name, snapshot = stream.next()
            self.assertEqual(name, "snapshot")
            self.assertIn(("GL-01", "ModA", "Label"), {key(v) for v in snapshot["variables"]})
            self.assertEqual(self.put("/api/v1/variables/GL-01/ModA/Speed", {"type": "double", "value": 1234.5})[0], 200)
            for _ in range(200):
                name, event = stream.next()
                self.assertEqual(name, "changes")
                changed = {key(v): v["value"] for v in event["changed"]}
                if changed.get(("GL-01", "ModA", "Speed")) == 1234.5:
                    break
            else:
                self.fail("the edit never came")
        finally:
            stream.close()

    def test_stream_filters(self):
        stream = Stream.served(self.port, "?name=Label&module=ModA")
        try:
            name, snapshot = stream.next()
            self.assertEqual(name, "snapshot")
            self.assertEqual([key(v) for v in snapshot["variables"]], [("GL-01", "ModA", "Label")])
        finally:
            stream.close()

    def test_a_fifth_stream_gets_503_and_plain_requests_still_pass(self):
        streams = [Stream.served(self.port) for _ in range(4)]
        try:
            for s in streams:
                self.assertEqual(s.status, 200)
                self.assertEqual(s.next()[0], "snapshot")
            fifth = Stream(self.port)
            self.assertEqual(fifth.status, 503)
            fifth.close()
            self.assertEqual(self.get("/api/v1/version")[0], 200)
            self.assertEqual(self.get("/api/v1/variables/GL-01/ModA/Count")[0], 200)
        finally:
            for s in streams:
                s.close()
        # A closed stream's slot is free again (once the server has noticed).
        for _ in range(100):
            again = Stream(self.port)
            status = again.status
            again.close()
            if status == 200:
                break
            time.sleep(0.1)
        self.assertEqual(status, 200)

    # ---- Hostile clients ----------------------------------------------------------------

    def host_line(self):
        return f"Host: 127.0.0.1:{self.port}\r\n".encode()

    def test_pipelined_requests_are_answered_each_in_order(self):
        version = b"GET /api/v1/version HTTP/1.1\r\n" + self.host_line() + b"\r\n"
        count = "/api/v1/variables/GL-01/ModA/Count"

        def put(value):
            body = json.dumps({"type": "int", "value": value}).encode()
            return (b"PUT " + count.encode() + b" HTTP/1.1\r\n" + self.host_line() +
                    b"Authorization: Bearer " + self.token.encode() + b"\r\nContent-Type: application/json\r\n" +
                    b"Content-Length: %d\r\n\r\n" % len(body) + body)

        raw = Raw(self.port)
        try:
            raw.send(version * 3)
            for i in range(3):
                answer = raw.response()
                self.assertIsNotNone(answer, f"answer {i + 1} of 3")
                self.assertEqual(answer[0], 200)
                self.assertIn("link", json.loads(answer[2]))
            raw.send(put(99) + b"GET " + count.encode() + b" HTTP/1.1\r\n" + self.host_line() + b"\r\n")
            self.assertEqual(raw.response()[0], 200, "the put")
            answer = raw.response()
            self.assertIsNotNone(answer, "the get after the put")
            self.assertEqual((answer[0], json.loads(answer[2])["value"]), (200, 99))
        finally:
            raw.close()
            self.assertEqual(self.put(count, {"type": "int", "value": 7})[0], 200)

    def test_nothing_after_an_unread_body_is_parsed_as_a_request(self):
        smuggled = b"GET /api/v1/version HTTP/1.1\r\n" + self.host_line() + b"\r\n"
        body = b"x" * 5000 + b"\r\n\r\n" + smuggled
        auth = b"Authorization: Bearer " + self.token.encode() + b"\r\n"
        count = b"/api/v1/variables/GL-01/ModA/Count"
        cases = [
            # name, head (its Content-Length added), status of the one answer
            ("a foreign Host", b"POST /api/v1/variables HTTP/1.1\r\nHost: evil.example\r\n", len(body), 403),
            ("a refused method", b"POST /api/v1/variables HTTP/1.1\r\n" + self.host_line(), len(body), 405),
            ("an edit without the token", b"PUT " + count + b" HTTP/1.1\r\n" + self.host_line(), len(body), 401),
            ("a body over the limit", b"PUT " + count + b" HTTP/1.1\r\n" + self.host_line() + auth, 70000, 413),
            ("a read with a body", b"GET /api/v1/version HTTP/1.1\r\n" + self.host_line(), len(body), 200),
        ]
        for name, head, length, status in cases:
            with self.subTest(name):
                raw = Raw(self.port)
                try:
                    raw.send(head + b"Content-Length: %d\r\n\r\n" % length + body)
                    first = raw.response()
                    self.assertIsNotNone(first)
                    self.assertEqual(first[0], status)
                    self.assertEqual(first[1].get("connection"), "close")
                    self.assertIsNone(raw.response(), "the connection ends after the answer")
                finally:
                    raw.close()
        self.assertEqual(self.get(count.decode())[2]["value"], 7)

    def test_slow_senders_are_cut_off_and_never_hold_every_worker(self):
        # As many connections as there are workers, each sending a header a byte at a time.
        slow = [socket.create_connection(("127.0.0.1", self.port), timeout=30) for _ in range(12)]
        for s in slow:
            s.sendall(b"GET /api/v1/version HTTP/1.1\r\n" + self.host_line() + b"X-Slow: ")
        stop = threading.Event()

        def drip():
            while not stop.is_set():
                for s in slow:
                    try:
                        s.send(b"x")
                    except OSError:
                        pass
                stop.wait(0.3)

        dripper = threading.Thread(target=drip, daemon=True)
        dripper.start()
        try:
            self.assertEqual(self.get("/api/v1/version", timeout=30)[0], 200, "answered while they go on")
            for i, s in enumerate(slow):
                reply = b""
                while True:
                    chunk = s.recv(4096)   # times out (and fails) if the server never ends it
                    if not chunk:
                        break
                    reply += chunk
                self.assertFalse(reply.startswith(b"HTTP/1.1 200"), f"slow sender {i} was not served")
        finally:
            stop.set()
            dripper.join()
            for s in slow:
                s.close()

    def test_a_streams_slot_is_freed_soon_after_its_client_leaves_at_any_rate(self):
        streams = [Stream.served(self.port, "?hz=0.1") for _ in range(4)]
        for s in streams:
            self.assertEqual(s.status, 200)
            self.assertEqual(s.next()[0], "snapshot")
        for s in streams:
            s.close()
        deadline = time.monotonic() + 5
        while True:
            again = Stream(self.port)
            status = again.status
            again.close()
            if status == 200 or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        self.assertEqual(status, 200, "every slot still held 5 s after the clients left")

    def test_an_idle_stream_sends_keep_alive_comments(self):
        stream = Stream.served(self.port, "?hz=0.1&name=Nothing")
        try:
            self.assertEqual(stream.next()[0], "snapshot")
            # Nothing passes the filter: only a comment can come (between the chunks' sizes).
            line = b"\r\n"
            while re.fullmatch(rb"[0-9a-fA-F]*\r?\n", line):
                line = stream.resp.fp.readline()
            self.assertEqual(line, b": keepalive\n")
        finally:
            stream.close()

    # ---- The token and the port ------------------------------------------------------------

    def test_token_file(self):
        path = os.path.join(self.work, "VarnexLink.token")
        self.assertRegex(self.token, r"^[0-9a-f]{32}$")
        if not ARGS.host_command:
            self.assertEqual(stat.S_IMODE(os.stat(path).st_mode), 0o600)

    def test_a_second_server_cannot_take_the_port(self):
        if ARGS.host_command:
            self.skipTest("the runner's check")
        work = os.path.join(ARGS.work, "second")
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        script = os.path.join(work, "second.vxs")
        with open(script, "w") as f:
            f.write("load Modules/Plugin/VarnexLink.dll\nstart\nrealtime 0.1\n")
        log = os.path.join(work, "Orbiter.log")
        run = subprocess.run([ARGS.runner, "--log", log, "--link-port", str(self.port), script],
                             capture_output=True, timeout=DEADLINE)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn(f"live link: not serving: port {self.port}".encode(), run.stderr)
        with open(log, encoding="latin-1") as f:
            self.assertIn(f"VarnexLink: not serving: port {self.port}", f.read())
        self.assertEqual(self.get("/api/v1/version")[0], 200, "the first server is undisturbed")


class LongNameTest(unittest.TestCase):
    """Edits of names as long as the address limit admits, on a host whose threads
    have small stacks (1 MiB on Linux; the Windows host's own): each is answered,
    the server goes on serving, and the host ends when the simulation does."""

    def test_every_name_the_address_limit_admits_is_answered(self):
        work = os.path.join(ARGS.work, "long")

        def small_stacks():
            import resource
            resource.setrlimit(resource.RLIMIT_STACK, (1 << 20, resource.getrlimit(resource.RLIMIT_STACK)[1]))

        host, token = serve(work, preexec_fn=None if ARGS.host_command else small_stacks)
        try:
            auth = {"Authorization": "Bearer " + token}
            room = 8192 - len("DELETE /api/v1/variables/GL-01/ModA/ HTTP/1.1\r\n")
            for length in (2500, 5000, room):
                for method, body in [("PUT", '{"type": "int", "value": 1}'), ("DELETE", None)] * 4:
                    with self.subTest(length=length, method=method):
                        status, _, answer = request(host.port, method, "/api/v1/variables/GL-01/ModA/" + "n" * length,
                                                    body=body, headers=auth)
                        self.assertIn(status, (200, 400, 404), answer)
            self.assertEqual(request(host.port, "GET", "/api/v1/version")[0], 200)
        finally:
            code, _ = host.stop()
        self.assertEqual(code, 0, "\n".join(host.stderr))


class PausedTest(unittest.TestCase):
    """A paused simulation: the last snapshot, marked paused; edits refused with the reason."""

    def test_paused(self):
        if ARGS.host_command:
            self.skipTest("the runner's scenario")
        work = os.path.join(ARGS.work, "paused")
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        host = Host([ARGS.runner, "--log", os.path.join(work, "Orbiter.log"), "--link-port", "0", "--serve",
                     ARGS.paused_scenario], work)
        try:
            with open(os.path.join(work, "VarnexLink.token")) as f:
                token = f.read().strip()
            # The link serves from the simulation's start, a step before the script pauses.
            deadline = time.monotonic() + DEADLINE
            while request(host.port, "GET", "/api/v1/version")[2].get("paused") is not True:
                self.assertLess(time.monotonic(), deadline, "the link never said paused")
                time.sleep(0.1)
            status, _, body = request(host.port, "GET", "/api/v1/variables")
            self.assertEqual(status, 200)
            self.assertIs(body["paused"], True)
            self.assertEqual([(v["name"], v["value"]) for v in body["variables"]], [("Speed", 42.5)])
            self.assertIs(request(host.port, "GET", "/api/v1/version")[2]["paused"], True)
            self.assertEqual(request(host.port, "GET", "/api/v1/variables/GL-01/ModA/Speed")[2]["value"], 42.5)
            self.assertEqual(request(host.port, "GET", "/api/v1/log")[0], 200)
            auth = {"Authorization": "Bearer " + token}
            for method, body in [("PUT", '{"type": "double", "value": 1}'), ("DELETE", None)]:
                with self.subTest(method=method):
                    status, _, answer = request(host.port, method, "/api/v1/variables/GL-01/ModA/Speed", body=body,
                                                headers=auth)
                    self.assertEqual((status, answer), (409, {"error": "paused"}))
            stream = Stream(host.port)
            name, snapshot = stream.next()
            stream.close()
            self.assertEqual(name, "snapshot")
            self.assertIs(snapshot["paused"], True)
        finally:
            code, _ = host.stop()
        self.assertEqual(code, 0, "\n".join(host.stderr))
        self.assertFalse(os.path.exists(os.path.join(work, "VarnexLink.token")), "the token goes with the simulation")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--runner")
    parser.add_argument("--scenario")
    parser.add_argument("--paused-scenario")
    parser.add_argument("--work", required=True)
    parser.add_argument("--host-command", nargs=argparse.REMAINDER,
                        help="a program serving the store of http.vxs, run in WORK/serve (the rest of the line)")
    ARGS, rest = parser.parse_known_args()
    for name in ("runner", "scenario", "paused_scenario", "work"):
        if getattr(ARGS, name):
            setattr(ARGS, name, os.path.abspath(getattr(ARGS, name)))
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
