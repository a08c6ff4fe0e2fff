"""The live link's client: its routes as Python calls, standard library only.

Names are bytes in the store. On the wire, and here, they are strings whose code points
are those bytes (U+0000 to U+00FF); `name_bytes` and `name_text` convert. Calls accept
either form for names.

Values are Python values: int, bool, float (NaN and the infinities too), a vector is a
list of three floats, a matrix a list of rows, a handle a dict {"name", "handle"} or None,
a text a string, a structure a dict {"address"} (read only). The link's own spelling of
NaN and the infinities ("NaN", "Infinity", "-Infinity") is turned into floats and back.

Edits need the token the link writes at each start to VarnexLink.token, in the folder of
the simulator's log. It is taken from the argument, else the environment variable
VARNEX_LINK_TOKEN, else that file (the folder given as `log_dir`, else the current one),
and read only when an edit needs it.
"""

import http.client
import json
import math
import os
import socket
import urllib.parse

DEFAULT_PORT = 8087
TOKEN_FILE = "VarnexLink.token"
TOKEN_ENV = "VARNEX_LINK_TOKEN"

# The types whose values hold doubles, and how deep.
_DOUBLE_DEPTH = {"double": 0, "vector": 1, "matrix3": 2, "matrix4": 2}
_WORDS = {"NaN": math.nan, "Infinity": math.inf, "-Infinity": -math.inf}


class LinkError(Exception):
    """A refusal of the link (status is its HTTP status), or no link at all (status 0)."""

    def __init__(self, status, message):
        super().__init__("%s%s" % ("%d " % status if status else "", message))
        self.status = status
        self.message = message


def name_text(name):
    """A name as the wire carries it: bytes become the code points of the same numbers."""
    if isinstance(name, (bytes, bytearray)):
        return bytes(name).decode("latin-1")
    if not isinstance(name, str):
        raise TypeError("a name is a str or bytes, not %s" % type(name).__name__)
    if any(ord(c) > 0xFF for c in name):
        raise ValueError("a name holds bytes: every character must be U+0000 to U+00FF: %r" % name)
    return name


def name_bytes(text):
    """The bytes of a name as the wire carries it."""
    return text.encode("latin-1")


def _from_wire_double(x):
    return _WORDS[x] if isinstance(x, str) else float(x)


def _to_wire_double(x):
    if isinstance(x, bool) or not isinstance(x, (int, float)):
        raise TypeError("a double is a number, not %r" % (x,))
    x = float(x)
    if math.isnan(x):
        return "NaN"
    if math.isinf(x):
        return "Infinity" if x > 0 else "-Infinity"
    return x


def _map(value, depth, f):
    return f(value) if depth == 0 else [_map(v, depth - 1, f) for v in value]


def from_wire(typ, value):
    """A value of the wire as a Python value."""
    if typ in _DOUBLE_DEPTH:
        return _map(value, _DOUBLE_DEPTH[typ], _from_wire_double)
    return value


def to_wire(typ, value):
    """A Python value as the wire has it (an edit of a handle names its object; None, the null
    handle, the link refuses, since the core takes it as a deletion)."""
    if typ in _DOUBLE_DEPTH:
        return _map(value, _DOUBLE_DEPTH[typ], _to_wire_double)
    if typ == "handle":
        if value is None:
            return None
        return {"name": name_text(value["name"] if isinstance(value, dict) else value)}
    if typ == "text":
        return name_text(value)
    return value


def guess_type(value):
    """The type an edit of a new variable takes from its Python value."""
    if isinstance(value, bool):
        return "bool"
    if isinstance(value, int):
        return "int"
    if isinstance(value, float):
        return "double"
    if isinstance(value, (str, bytes)):
        return "text"
    if isinstance(value, (list, tuple)):
        if len(value) == 3 and all(isinstance(x, (int, float)) for x in value):
            return "vector"
        if len(value) in (3, 4) and all(isinstance(r, (list, tuple)) and len(r) == len(value) for r in value):
            return "matrix%d" % len(value)
    raise TypeError("give the type: no type of the store holds %r" % (value,))


def _variable(v):
    if v.get("value") is None or "type" not in v:
        return v
    return dict(v, value=from_wire(v["type"], v["value"]))


def vessel_segment(vessel):
    """A vessel as the link's paths name it: its name, '@' and its handle, or a variable's vessel."""
    if isinstance(vessel, dict):
        return "@" + vessel["handle"]
    return name_text(vessel)


def read_token(log_dir=None):
    path = os.path.join(log_dir or os.getcwd(), TOKEN_FILE)
    try:
        with open(path, encoding="ascii") as f:
            return f.read().strip()
    except OSError as e:
        raise LinkError(0, "no token: none given, %s unset, and %s unreadable (%s)" % (TOKEN_ENV, path, e.strerror))


class Link:
    """The link on this machine at `port`."""

    def __init__(self, port=DEFAULT_PORT, host="127.0.0.1", token=None, log_dir=None, timeout=10.0):
        self.host, self.port, self.timeout = host, port, timeout
        self._token, self._log_dir = token, log_dir

    @property
    def token(self):
        if not self._token:
            self._token = os.environ.get(TOKEN_ENV) or read_token(self._log_dir)
        return self._token

    def _connect(self, timeout):
        return http.client.HTTPConnection(self.host, self.port, timeout=timeout)

    def _request(self, method, path, body=None, auth=False):
        headers = {"Accept": "application/json"}
        data = None
        if body is not None:
            data = json.dumps(body, ensure_ascii=False, allow_nan=False).encode("utf-8")
            headers["Content-Type"] = "application/json; charset=utf-8"
        if auth:
            headers["Authorization"] = "Bearer " + self.token
        conn = self._connect(self.timeout)
        try:
            conn.request(method, path, body=data, headers=headers)
            res = conn.getresponse()
            raw = res.read()
        except (OSError, http.client.HTTPException) as e:
            raise LinkError(0, "no link at %s:%d (%s)" % (self.host, self.port, e)) from None
        finally:
            conn.close()
        try:
            answer = json.loads(raw.decode("utf-8")) if raw else None
        except ValueError:
            answer = None
        if res.status >= 400:
            message = answer.get("error") if isinstance(answer, dict) else None
            raise LinkError(res.status, message or res.reason)
        return answer

    @staticmethod
    def _path(vessel, module, name):
        segs = (vessel_segment(vessel), name_text(module), name_text(name))
        return "/api/v1/variables/" + "/".join(urllib.parse.quote(s, safe="", encoding="utf-8") for s in segs)

    @staticmethod
    def _query(**filters):
        q = {k: vessel_segment(v) if k == "vessel" else name_text(v) for k, v in filters.items() if v is not None}
        return ("?" + urllib.parse.urlencode(q, encoding="utf-8")) if q else ""

    def version(self):
        return self._request("GET", "/api/v1/version")

    def snapshot(self, vessel=None, module=None, name=None, type=None, raw=False):
        """The whole answer: paused, time, frame and the variables (raw: values as the wire has them)."""
        s = self._request("GET", "/api/v1/variables" + self._query(vessel=vessel, module=module, name=name, type=type))
        if not raw:
            s["variables"] = [_variable(v) for v in s["variables"]]
        return s

    def variables(self, vessel=None, module=None, name=None, type=None):
        """Every variable (filtered by exact vessel name, module, name and type)."""
        return self.snapshot(vessel, module, name, type)["variables"]

    def get(self, vessel, module, name):
        """One variable: a dict with vessel, module, name, type and value."""
        return _variable(self._request("GET", self._path(vessel, module, name)))

    def value(self, vessel, module, name):
        return self.get(vessel, module, name)["value"]

    def put(self, vessel, module, name, value, type=None):
        """Stores value; the type is the variable's when it exists, else guessed. Returns it as stored."""
        if type is None:
            try:
                type = self.get(vessel, module, name)["type"]
            except LinkError as e:
                if e.status != 404:
                    raise
                type = guess_type(value)
        body = {"type": type, "value": to_wire(type, value)}
        return _variable(self._request("PUT", self._path(vessel, module, name), body, auth=True))

    def delete(self, vessel, module, name):
        return self._request("DELETE", self._path(vessel, module, name), auth=True)["deleted"]

    def log(self):
        """The activity log ("entries", newest first) and the link's own edits ("edits", oldest first)."""
        answer = self._request("GET", "/api/v1/log")
        answer["edits"] = [_variable(e) for e in answer.get("edits", [])]
        return answer

    def events(self, hz=20, vessel=None, module=None, name=None, type=None, timeout=30.0):
        """Iterates over the event stream: (kind, data) with kind "snapshot" or "changes".

        A snapshot comes first, and again whenever the link found this client too far behind;
        changes carry added, changed and removed variables, new log entries and new edits.
        """
        q = self._query(vessel=vessel, module=module, name=name, type=type)
        path = "/api/v1/events" + (q + "&" if q else "?") + "hz=" + urllib.parse.quote(str(hz))
        conn = self._connect(timeout)
        try:
            try:
                conn.request("GET", path, headers={"Accept": "text/event-stream"})
                res = conn.getresponse()
            except (OSError, http.client.HTTPException) as e:
                raise LinkError(0, "no link at %s:%d (%s)" % (self.host, self.port, e)) from None
            if res.status != 200:
                raw = res.read()
                try:
                    message = json.loads(raw.decode("utf-8")).get("error")
                except (ValueError, AttributeError):
                    message = None
                raise LinkError(res.status, message or res.reason)
            for kind, data in _server_sent_events(res):
                doc = json.loads(data)
                for field in ("variables", "added", "changed"):
                    if field in doc:
                        doc[field] = [_variable(v) for v in doc[field]]
                if "edits" in doc:
                    doc["edits"] = [_variable(v) for v in doc["edits"]]
                yield kind, doc
        except socket.timeout:
            raise LinkError(0, "the event stream stalled for %g s" % timeout) from None
        finally:
            conn.close()


def _server_sent_events(res):
    """(event, data) pairs of a text/event-stream, its comments (keepalives) skipped."""
    kind, data = "message", []
    while True:
        line = res.readline()
        if not line:
            return
        line = line.decode("utf-8").rstrip("\r\n")
        if line == "":
            if data:
                yield kind, "\n".join(data)
            kind, data = "message", []
        elif line.startswith(":"):
            continue
        else:
            field, _, rest = line.partition(":")
            rest = rest[1:] if rest.startswith(" ") else rest
            if field == "event":
                kind = rest
            elif field == "data":
                data.append(rest)
