"""The Python client (python/varnex_link) against a running live link (live_link.py starts it):
its calls, its command line, its token sources, and the mapping of names and values."""

import contextlib
import csv
import io
import json
import math
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = os.path.join(HERE, "..", "..", "python")
sys.path.insert(0, PYTHON)
sys.path.insert(0, HERE)

import varnex_link  # noqa: E402
from varnex_link import Link, LinkError  # noqa: E402
from varnex_link import client as wire  # noqa: E402
from live_link import LiveLink  # noqa: E402

VESSEL = "GL-01"
LINK = None


def setUpModule():
    global LINK
    LINK = LiveLink()


def tearDownModule():
    LINK.stop()


def link(**kw):
    kw.setdefault("token", LINK.token)
    return Link(port=LINK.port, **kw)


def cli(*args, env=None, check=True):
    e = dict(os.environ, PYTHONPATH=PYTHON)
    e.pop("VARNEX_LINK_TOKEN", None)
    e.update(env or {})
    p = subprocess.run([sys.executable, "-m", "varnex_link"] + list(args), capture_output=True, env=e, timeout=60)
    if check and p.returncode != 0:
        raise AssertionError("varnex_link %s: %d\n%s" % (" ".join(args), p.returncode, p.stderr.decode()))
    return p


def first_change(events, want, limit=200):
    """Reads events until want(kind, doc) holds (at most limit events)."""
    for i, (kind, doc) in enumerate(events):
        if want(kind, doc):
            return kind, doc
        if i >= limit:
            break
    raise AssertionError("not seen in %d events" % limit)


# Every editable type: the value given, and the value read back as Python has it.
ROUND_TRIPS = [
    ("int", -2147483648, -2147483648),
    ("int", 2147483647, 2147483647),
    ("bool", True, True),
    ("double", -2.5e-300, -2.5e-300),
    ("double", 0.1, 0.1),
    ("double", math.inf, math.inf),
    ("double", -math.inf, -math.inf),
    ("vector", [1.0, -0.0, 3e300], [1.0, -0.0, 3e300]),
    ("matrix3", [[1, 2, 3], [4, 5, 6], [7, 8, 9.5]], [[1.0, 2.0, 3.0], [4.0, 5.0, 6.0], [7.0, 8.0, 9.5]]),
    ("matrix4", [[float(r * 4 + c) for c in range(4)] for r in range(4)],
     [[float(r * 4 + c) for c in range(4)] for r in range(4)]),
    ("text", "caf\u00e9 \x01\u00ff/%", "caf\u00e9 \x01\u00ff/%"),
    ("text", b"\x80\xfe bytes", "\x80\xfe bytes"),
    ("text", "", ""),
]


class Calls(unittest.TestCase):
    def test_every_type_round_trips(self):
        k = link()
        for i, (typ, given, want) in enumerate(ROUND_TRIPS):
            with self.subTest(type=typ, value=given):
                name = "Trip%d" % i
                stored = k.put(VESSEL, "PyTest", name, given, type=typ)
                got = k.get(VESSEL, "PyTest", name)
                for v in (stored, got):
                    self.assertEqual((v["type"], v["value"]), (typ, want))
                    self.assertEqual(repr(v["value"]), repr(want))      # -0.0 stays -0.0
                self.assertEqual(got["vessel"]["name"], VESSEL)
                self.assertRegex(got["vessel"]["handle"], r"^0x[0-9A-F]+$")

    def test_nan_round_trips(self):
        k = link()
        k.put(VESSEL, "PyTest", "NotANumber", math.nan, type="double")
        self.assertTrue(math.isnan(k.value(VESSEL, "PyTest", "NotANumber")))

    def test_a_handle_names_an_object(self):
        k = link()
        v = k.put(VESSEL, "PyTest", "Target", "GL-02", type="handle")
        self.assertEqual(v["value"]["name"], "GL-02")
        self.assertRegex(v["value"]["handle"], r"^0x[0-9A-F]+$")
        self.assertEqual(k.get(VESSEL, "PyTest", "Target")["value"], v["value"])

    def test_names_are_bytes(self):
        # Any byte but the core's separator, '/' and '%' among them, names a variable.
        k = link()
        for name in ["a/b c", "100%", "\u00e9t\u00e9", b"\x80\xff\x01", "?#&="]:
            with self.subTest(name=name):
                k.put(VESSEL, b"Py\xe9", name, 5, type="int")
                self.assertEqual(k.value(VESSEL, b"Py\xe9", name), 5)
                listed = k.variables(vessel=VESSEL, module="Py\u00e9")
                self.assertIn(wire.name_text(name), [v["name"] for v in listed])

    def test_the_type_of_a_new_variable_is_guessed_and_an_old_one_keeps_its_own(self):
        k = link()
        for value, typ in [(3, "int"), (2.0, "double"), (False, "bool"), ("x", "text"), ([1, 2, 3], "vector")]:
            with self.subTest(value=value):
                name = "Guess" + typ
                with contextlib.suppress(LinkError):
                    k.delete(VESSEL, "PyTest", name)
                self.assertEqual(k.put(VESSEL, "PyTest", name, value)["type"], typ)
        k.put(VESSEL, "PyTest", "Kept", 1.0, type="double")
        self.assertEqual(k.put(VESSEL, "PyTest", "Kept", 2)["value"], 2.0)

    def test_variables_filter_exactly(self):
        k = link()
        k.put(VESSEL, "PyFilter", "One", 1, type="int")
        k.put(VESSEL, "PyFilter", "Two", 2.0, type="double")
        k.put("GL-02", "PyFilter", "One", 3, type="int")
        cases = [({"module": "PyFilter"}, {(VESSEL, "One"), (VESSEL, "Two"), ("GL-02", "One")}),
                 ({"module": "PyFilter", "vessel": "GL-02"}, {("GL-02", "One")}),
                 ({"module": "PyFilter", "type": "double"}, {(VESSEL, "Two")}),
                 ({"module": "PyFilter", "name": "One"}, {(VESSEL, "One"), ("GL-02", "One")}),
                 ({"module": "PyFilt"}, set())]
        for filters, want in cases:
            with self.subTest(**filters):
                got = {(v["vessel"]["name"], v["name"]) for v in k.variables(**filters)}
                self.assertEqual(got, want)

    def test_a_vessel_by_its_handle(self):
        k = link()
        k.put(VESSEL, "PyTest", "ByHandle", 9, type="int")
        v = k.get(VESSEL, "PyTest", "ByHandle")
        self.assertEqual(k.get("@" + v["vessel"]["handle"], "PyTest", "ByHandle")["value"], 9)
        self.assertEqual(k.get(v["vessel"], "PyTest", "ByHandle")["value"], 9)

    def test_delete(self):
        k = link()
        k.put(VESSEL, "PyTest", "Doomed", 1, type="int")
        self.assertTrue(k.delete(VESSEL, "PyTest", "Doomed"))
        with self.assertRaises(LinkError) as e:
            k.get(VESSEL, "PyTest", "Doomed")
        self.assertEqual(e.exception.status, 404)

    def test_the_log_and_the_edits(self):
        k = link()
        k.put(VESSEL, "PyLog", "Noted", 4, type="int")
        k.get(VESSEL, "PyLog", "Noted")
        log = k.log()
        puts = [e for e in log["entries"] if e["module"] == "PyLog" and e["variable"] == "Noted"]
        self.assertTrue(puts, "the core's log has the put")
        for e in log["entries"]:
            self.assertEqual(set(e), {"kind", "requester", "module", "variable", "vessel", "success"})
        mine = [e for e in log["edits"] if e["module"] == "PyLog" and e["name"] == "Noted"]
        self.assertEqual(mine[-1]["what"], "put")
        self.assertEqual((mine[-1]["type"], mine[-1]["value"]), ("int", 4))
        self.assertRegex(mine[-1]["wall"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d")

    def test_events_begin_with_a_snapshot_then_carry_changes(self):
        k = link()
        k.put(VESSEL, "PyEvents", "Watched", 1, type="int")
        events = k.events(module="PyEvents")
        kind, first = next(events)
        self.assertEqual(kind, "snapshot")
        self.assertEqual({"paused", "time", "frame", "variables"} - set(first), set())
        self.assertEqual([(v["name"], v["value"]) for v in first["variables"]], [("Watched", 1)])
        k.put(VESSEL, "PyEvents", "Watched", 2)
        _, doc = first_change(events, lambda kd, d: kd == "changes" and any(
            v["name"] == "Watched" and v["value"] == 2 for v in d["changed"]))
        self.assertGreaterEqual(doc["frame"], first["frame"])
        k.put(VESSEL, "PyEvents", "Fresh", 1.5, type="double")
        first_change(events, lambda kd, d: kd == "changes" and any(v["name"] == "Fresh" for v in d["added"]))
        k.delete(VESSEL, "PyEvents", "Watched")
        first_change(events, lambda kd, d: kd == "changes" and any(r["name"] == "Watched" for r in d["removed"]))
        events.close()

    def test_events_of_the_simulation_itself(self):
        # The running simulation changes values every frame: they come without any edit.
        events = link().events(hz=10)
        kind, snap = next(events)
        self.assertEqual(kind, "snapshot")
        first_change(events, lambda kd, d: kd == "changes" and d["changed"] and d["time"] > snap["time"])
        events.close()


class Refusals(unittest.TestCase):
    """Every refusal raises LinkError with the link's status, and changes nothing."""

    def setUp(self):
        self.k = link()
        self.k.put(VESSEL, "PyRefused", "Level", 1.5, type="double")
        self.before = self.k.variables(module="PyRefused")

    def tearDown(self):
        self.assertEqual(self.k.variables(module="PyRefused"), self.before)

    def test_refusals(self):
        struct = next(v for v in self.k.variables() if v["type"] in ("struct", "oldstruct"))
        cases = [
            ("a bad token", lambda: link(token="0" * 32).put(VESSEL, "PyRefused", "Level", 2.0), {401}),
            ("a bad token, delete", lambda: link(token="0" * 32).delete(VESSEL, "PyRefused", "Level"), {401}),
            ("another type", lambda: self.k.put(VESSEL, "PyRefused", "Level", 2, type="int"), {409}),
            ("a structure", lambda: self.k.put(struct["vessel"], struct["module"], struct["name"], 0, type="int"),
             {400, 409}),
            ("a structure deleted", lambda: self.k.delete(struct["vessel"], struct["module"], struct["name"]), {409}),
            ("a handle to no object", lambda: self.k.put(VESSEL, "PyRefused", "Other", "NoSuchObject", type="handle"),
             {404}),
            ("the null handle", lambda: self.k.put(VESSEL, "PyRefused", "Other", None, type="handle"), {400}),
            ("no such vessel", lambda: self.k.get("NoSuchVessel", "PyRefused", "Level"), {404}),
            ("a put on no such vessel", lambda: self.k.put("NoSuchVessel", "PyRefused", "Level", 2.0), {404}),
            ("the core's separator byte in a name", lambda: self.k.put(VESSEL, "PyRefused", b"a\xbab", 1, type="int"),
             {409}),
            ("the separator in a module", lambda: self.k.put(VESSEL, b"PyRefused\xba", "Level", 1, type="int"), {409}),
            ("an empty name", lambda: self.k.put(VESSEL, "PyRefused", "", 1, type="int"), {400}),
            ("no such variable", lambda: self.k.get(VESSEL, "PyRefused", "Nothing"), {404}),
            ("a deletion of nothing", lambda: self.k.delete(VESSEL, "PyRefused", "Nothing"), {404}),
            ("no link", lambda: Link(port=1, token="x").version(), {0}),
        ]
        for what, call, statuses in cases:
            with self.subTest(what):
                with self.assertRaises(LinkError) as e:
                    call()
                self.assertIn(e.exception.status, statuses, str(e.exception))
                if e.exception.status:
                    self.assertTrue(e.exception.message)

    def test_values_the_client_refuses_before_sending(self):
        cases = [("double", "1.5"), ("double", True), ("vector", [1, 2]), ("text", "\u20ac"), ("int", 2.5)]
        for typ, value in cases:
            with self.subTest(type=typ, value=value):
                with self.assertRaises((TypeError, ValueError, LinkError)):
                    self.k.put(VESSEL, "PyRefused", "Level" if typ == "double" else "New" + typ, value, type=typ)


class Tokens(unittest.TestCase):
    """The token: given, else the environment, else the file in the folder of the log."""

    def test_sources(self):
        bad = "f" * 32
        cases = [
            ("given", {"token": LINK.token}, {}, True),
            ("given beats the environment", {"token": LINK.token}, {"VARNEX_LINK_TOKEN": bad}, True),
            ("the environment", {}, {"VARNEX_LINK_TOKEN": LINK.token}, True),
            ("the environment beats the file", {"log_dir": LINK.dir}, {"VARNEX_LINK_TOKEN": bad}, False),
            ("the file", {"log_dir": LINK.dir}, {}, True),
        ]
        for what, kw, env, works in cases:
            with self.subTest(what), patched_env(env):
                k = Link(port=LINK.port, **kw)
                if works:
                    self.assertEqual(k.put(VESSEL, "PyToken", "Set", 1, type="int")["value"], 1)
                else:
                    with self.assertRaises(LinkError) as e:
                        k.put(VESSEL, "PyToken", "Set", 1, type="int")
                    self.assertEqual(e.exception.status, 401)

    def test_no_token_anywhere(self):
        with patched_env({}), tempfile.TemporaryDirectory() as empty:
            with self.assertRaises(LinkError) as e:
                Link(port=LINK.port, log_dir=empty).put(VESSEL, "PyToken", "Set", 1, type="int")
            self.assertEqual(e.exception.status, 0)
            self.assertIn("VarnexLink.token", str(e.exception))

    def test_reads_need_no_token(self):
        with patched_env({}), tempfile.TemporaryDirectory() as empty:
            self.assertIsInstance(Link(port=LINK.port, log_dir=empty).variables(), list)


@contextlib.contextmanager
def patched_env(env):
    saved = os.environ.get("VARNEX_LINK_TOKEN")
    os.environ.pop("VARNEX_LINK_TOKEN", None)
    os.environ.update(env)
    try:
        yield
    finally:
        os.environ.pop("VARNEX_LINK_TOKEN", None)
        if saved is not None:
            os.environ["VARNEX_LINK_TOKEN"] = saved


class CommandLine(unittest.TestCase):
    def test_put_then_get_prints_the_value(self):
        port = str(LINK.port)
        cases = [
            ("int", ["-7"], "-7"),
            ("double", ["2.5"], "2.5"),
            ("double", ["nan"], "NaN"),
            ("bool", ["true"], "true"),
            ("vector", ["1", "2", "-3.5"], "1.0 2.0 -3.5"),
            ("matrix3", [str(i) for i in range(9)], "0.0 1.0 2.0\n3.0 4.0 5.0\n6.0 7.0 8.0"),
            ("text", ["two words"], "two words"),
            ("handle", ["GL-02"], "GL-02"),
        ]
        for i, (typ, words, shown) in enumerate(cases):
            with self.subTest(type=typ, words=words):
                name = "Cli%d" % i
                p = cli("put", "--port", port, "--token", LINK.token, "--type", typ, VESSEL, "PyCli", name, *words)
                self.assertEqual(p.stdout.decode(), shown + "\n")
                p = cli("get", "--port", port, VESSEL, "PyCli", name)
                self.assertEqual(p.stdout.decode(), shown + "\n")

    def test_names_and_texts_are_the_bytes_passed(self):
        port = str(LINK.port)
        name = os.fsdecode(b"N\xe9\xff")
        text = os.fsdecode(b"caf\xe9")
        cli("put", "--port", port, "--token", LINK.token, "--type", "text", VESSEL, "PyCli", name, text)
        self.assertEqual(link().value(VESSEL, "PyCli", b"N\xe9\xff"), "caf\u00e9")
        self.assertEqual(cli("get", "--port", port, VESSEL, "PyCli", name).stdout, b"caf\xe9\n")

    def test_the_token_from_each_source(self):
        port = str(LINK.port)
        cases = [(["--token", LINK.token], {}), ([], {"VARNEX_LINK_TOKEN": LINK.token}), (["--log-dir", LINK.dir], {})]
        for i, (args, env) in enumerate(cases):
            with self.subTest(args=args, env=env):
                p = cli("put", "--port", port, *args, "--type", "int", VESSEL, "PyCli", "Tok", str(i), env=env)
                self.assertEqual(p.stdout, b"%d\n" % i)

    def test_refusals_say_why_and_fail(self):
        port = str(LINK.port)
        link().put(VESSEL, "PyCli", "Typed", 1.0, type="double")
        cases = [
            (["get", "--port", port, VESSEL, "PyCli", "Nothing"], 1, "404"),
            (["put", "--port", port, "--token", "0" * 32, VESSEL, "PyCli", "Typed", "2"], 1, "401"),
            (["put", "--port", port, "--token", LINK.token, VESSEL, "PyCli", "NewOne", "2"], 1, "--type"),
            (["put", "--port", port, "--token", LINK.token, VESSEL, "PyCli", "Typed", "1", "2"], 1, "takes 1 value"),
            (["get", "--port", "1", VESSEL, "PyCli", "Typed"], 1, "no link"),
            (["frobnicate"], 2, "invalid choice"),
        ]
        for args, code, words in cases:
            with self.subTest(args=args):
                p = cli(*args, check=False)
                self.assertEqual(p.returncode, code, p.stderr.decode())
                self.assertIn(words, p.stderr.decode())
                self.assertEqual(p.stdout, b"")
        self.assertEqual(link().value(VESSEL, "PyCli", "Typed"), 1.0)

    def test_export(self):
        k = link()
        k.put(VESSEL, "PyExport", "Count", 3, type="int")
        k.put(VESSEL, "PyExport", "Where", [1.0, 2.0, 3.0], type="vector")
        k.put(VESSEL, "PyExport", "Says", "a, \"b\"", type="text")
        port = str(LINK.port)
        doc = json.loads(cli("export", "--port", port, "--module", "PyExport").stdout)
        got = {v["name"]: (v["type"], v["value"]) for v in doc["variables"]}
        self.assertEqual(got, {"Count": ("int", 3), "Where": ("vector", [1.0, 2.0, 3.0]), "Says": ("text", "a, \"b\"")})
        rows = list(csv.reader(io.StringIO(cli("export", "--port", port, "--module", "PyExport", "--format", "csv")
                                           .stdout.decode("utf-8"))))
        self.assertEqual(rows[0], ["vessel", "vessel_handle", "module", "name", "type", "value"])
        body = {r[3]: (r[0], r[2], r[4], r[5]) for r in rows[1:]}
        self.assertEqual(body, {"Count": (VESSEL, "PyExport", "int", "3"),
                                "Where": (VESSEL, "PyExport", "vector", "[1.0, 2.0, 3.0]"),
                                "Says": (VESSEL, "PyExport", "text", "a, \"b\"")})
        with tempfile.TemporaryDirectory() as d:
            out = os.path.join(d, "x.json")
            cli("export", "--port", port, "--module", "PyExport", "-o", out)
            with open(out, encoding="utf-8") as f:
                self.assertEqual(len(json.load(f)["variables"]), 3)

    def test_watch_prints_the_snapshot_then_changes(self):
        k = link()
        k.put(VESSEL, "PyWatch", "Seen", 1, type="int")
        p = subprocess.Popen([sys.executable, "-m", "varnex_link", "watch", "--port", str(LINK.port),
                              "--module", "PyWatch", "--count", "2"], stdout=subprocess.PIPE,
                             env=dict(os.environ, PYTHONPATH=PYTHON))
        first = p.stdout.readline().decode()
        self.assertRegex(first, r"^\d+\.\d{3} snapshot frame \d+: 1 variables\n$")
        self.assertRegex(p.stdout.readline().decode(), r"^\d+\.\d{3} = GL-01 PyWatch Seen int 1\n$")
        # Events with nothing in them come at the stream's rate: they are not counted.
        quiet = k.events(module="PyWatch")
        for _ in range(4):
            next(quiet)
        quiet.close()
        k.put(VESSEL, "PyWatch", "Seen", 2)
        rest = p.communicate(timeout=30)[0].decode()
        p.stdout.close()
        self.assertEqual(p.returncode, 0)
        self.assertRegex(rest, r"^\d+\.\d{3} ~ GL-01 PyWatch Seen int 2\n")


class Paused(unittest.TestCase):
    def test_a_paused_simulation_refuses_edits(self):
        paused = LiveLink(paused=True)
        try:
            k = Link(port=paused.port, token=paused.token)
            self.assertTrue(k.version()["paused"])
            snap = k.snapshot()
            self.assertTrue(snap["paused"])
            v = next(v for v in snap["variables"] if v["type"] == "int")
            for call in (lambda: k.put(v["vessel"], v["module"], v["name"], v["value"] + 1),
                         lambda: k.delete(v["vessel"], v["module"], v["name"])):
                with self.assertRaises(LinkError) as e:
                    call()
                self.assertEqual((e.exception.status, e.exception.message), (409, "paused"))
            self.assertEqual(k.get(v["vessel"], v["module"], v["name"])["value"], v["value"])
            kind, first = next(k.events())
            self.assertEqual((kind, first["paused"]), ("snapshot", True))
        finally:
            paused.stop()


class Mapping(unittest.TestCase):
    """The client's own mapping, without a link."""

    def test_names(self):
        cases = [(b"abc", "abc"), (b"\x00\x7f\x80\xff", "\x00\x7f\x80\xff"), ("\u00e9", "\u00e9")]
        for given, text in cases:
            with self.subTest(given=given):
                self.assertEqual(wire.name_text(given), text)
                self.assertEqual(wire.name_bytes(text), given if isinstance(given, bytes) else text.encode("latin-1"))
        with self.assertRaises(ValueError):
            wire.name_text("\u20ac")
        self.assertEqual(wire.Link._path("a/b", "%", "\u00e9"), "/api/v1/variables/a%2Fb/%25/%C3%A9")

    def test_values(self):
        cases = [("double", math.inf, "Infinity"), ("double", -math.inf, "-Infinity"), ("double", 2, 2.0),
                 ("vector", [math.nan, 1, 2], ["NaN", 1.0, 2.0]), ("matrix3", [[math.inf] * 3] * 3, [["Infinity"] * 3] * 3),
                 ("handle", "GL-02", {"name": "GL-02"}), ("handle", {"name": "X", "handle": "0x1"}, {"name": "X"}),
                 ("handle", None, None), ("text", b"\xff", "\u00ff"), ("int", 5, 5), ("bool", False, False)]
        for typ, value, on_wire in cases:
            with self.subTest(type=typ, value=value):
                self.assertEqual(wire.to_wire(typ, value), on_wire)
        self.assertTrue(math.isnan(wire.from_wire("double", "NaN")))
        self.assertEqual(wire.from_wire("vector", ["-Infinity", 1, 2]), [-math.inf, 1.0, 2.0])

    def test_guessed_types(self):
        cases = [(True, "bool"), (1, "int"), (1.0, "double"), ("s", "text"), (b"s", "text"), ((1, 2, 3), "vector"),
                 ([[1] * 3] * 3, "matrix3"), ([[1] * 4] * 4, "matrix4")]
        for value, typ in cases:
            with self.subTest(value=value):
                self.assertEqual(wire.guess_type(value), typ)
        for value in (None, [1, 2], {"a": 1}):
            with self.subTest(value=value), self.assertRaises(TypeError):
                wire.guess_type(value)

    def test_server_sent_events(self):
        stream = io.BytesIO(b": keepalive\n\nevent: snapshot\ndata: {\"a\":\ndata: 1}\n\n"
                            b"data: plain\r\n\r\nevent: changes\ndata:{}\n\nevent: cut\ndata: 2\n")
        self.assertEqual(list(wire._server_sent_events(stream)),
                         [("snapshot", "{\"a\":\n1}"), ("message", "plain"), ("changes", "{}")])


if __name__ == "__main__":
    print("varnex_link", varnex_link.__version__, "against", os.environ.get("LINK_SERVER", "mock"))
    unittest.main()
