#!/usr/bin/env python3
"""The live link's token file, as a user and a second link see it: readable by the
user only, left alone by a second link that cannot serve (the same port, or another
port with the same log folder), and a stale one (a crash's) replaced at the start.

The host is varx-host running tests/link/http.vxs with --serve, or, with
--host-command, the Windows host under Wine (as http_test.py runs them).

    token_test.py --runner build/bin/varx-host --scenario tests/link/http.vxs --work DIR
    token_test.py --work DIR --host-command WINE link_host/orbiter.exe
"""
import argparse
import os
import shutil
import stat
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import http_test  # noqa: E402  (its host starter and its requests)
from http_test import DEADLINE, Host, request  # noqa: E402

ARGS = None
TOKEN = "VarnexLink.token"
COUNT = "/api/v1/variables/GL-01/ModA/Count"   # an int of the store, 7


def fresh(*parts):
    path = os.path.join(ARGS.work, *parts)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def windows(path):
    return "Z:" + path.replace("/", "\\")   # Wine's Z: is /


def start(work):
    """A host serving on a free port, its token file and log in WORK."""
    if ARGS.host_command:
        env = dict(os.environ, VARNEX_LINK_PORT="0", VARNEX_LINK_TOKEN_DIR=windows(work))
        return Host(ARGS.host_command + [windows(work)], work, env=env)
    return Host([ARGS.runner, "--log", os.path.join(work, "Orbiter.log"), "--link-port", "0", "--serve",
                 ARGS.scenario], work)


def second_link(token_dir, port, name):
    """A second link at PORT whose token folder is TOKEN_DIR, run until it gives up or
    its short script ends; its log's text."""
    env = None
    if ARGS.host_command:
        work = fresh(name)   # the Windows host's log is WORK/Orbiter.log; its token folder is set apart
        env = dict(os.environ, VARNEX_LINK_PORT=str(port), VARNEX_LINK_TOKEN_DIR=windows(token_dir))
        command = ARGS.host_command + [windows(work)]
        log = os.path.join(work, "Orbiter.log")
    else:
        work = token_dir      # the runner's token folder is its log's
        script = os.path.join(ARGS.work, name + ".vxs")
        with open(script, "w") as f:
            f.write("load Modules/Plugin/VarnexLink.dll\nstart\nrealtime 0.2\n")
        log = os.path.join(token_dir, name + ".log")
        command = [ARGS.runner, "--log", log, "--link-port", str(port), script]
    proc = subprocess.Popen(command, cwd=work, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        _, err = proc.communicate(timeout=DEADLINE)
    except subprocess.TimeoutExpired:
        # A Windows host that serves runs until told to stop.
        open(os.path.join(work, "STOP"), "w").close()
        _, err = proc.communicate(timeout=DEADLINE)
    with open(log, encoding="latin-1") as f:
        return f.read(), err.decode("latin-1")


def read(path):
    with open(path) as f:
        return f.read()


def assert_user_only(test, path):
    mode = stat.S_IMODE(os.stat(path).st_mode)
    if ARGS.host_command:
        # Wine maps the user's entry of a DACL to the owner's and the group's bits
        # alike, less the umask's: 0640 under the usual umask 022. Others get
        # nothing, and no one but the user may write.
        test.assertEqual(mode & 0o637, 0o600, oct(mode))
    else:
        test.assertEqual(mode, 0o600, oct(mode))


def edit_status(port, token):
    return request(port, "PUT", COUNT, body={"type": "int", "value": 7},
                   headers={"Authorization": "Bearer " + token, "Content-Type": "application/json"})[0]


class ServingLinkTest(unittest.TestCase):
    """One link serving; others try beside it."""

    @classmethod
    def setUpClass(cls):
        cls.work = fresh("first")
        cls.host = start(cls.work)
        cls.path = os.path.join(cls.work, TOKEN)
        cls.token = read(cls.path).strip()

    @classmethod
    def tearDownClass(cls):
        cls.host.stop()

    def test_the_file_is_the_bare_token_readable_by_the_user_only(self):
        self.assertRegex(read(self.path), r"^[0-9a-f]{32}\n$")
        assert_user_only(self, self.path)
        self.assertEqual(edit_status(self.host.port, self.token), 200)

    def test_a_second_link_that_cannot_serve_leaves_the_file_alone(self):
        cases = [
            ("the same port", self.host.port, f"VarnexLink: not serving: port {self.host.port} on 127.0.0.1 is taken"),
            # Another port, the same folder: the file is the serving link's, so the second does not serve.
            ("another port", 0, "VarnexLink: not serving: no token file: "),
        ]
        for i, (what, port, said) in enumerate(cases):
            with self.subTest(what):
                before = os.stat(self.path)
                log, err = second_link(self.work, port, f"second{i}")
                self.assertIn(said, log, err)
                self.assertNotIn("VarnexLink: serving on", log)
                self.assertTrue(os.path.exists(self.path), "the first link's token file is gone")
                self.assertEqual(read(self.path).strip(), self.token, "the first link's token file was replaced")
                self.assertEqual(os.stat(self.path).st_ino, before.st_ino)
                self.assertEqual(edit_status(self.host.port, self.token), 200, "the first link's token no longer edits")


class StaleFileTest(unittest.TestCase):
    """What a start finds under the name, held by no live link, is replaced, never written through."""

    JUNK = "0123456789abcdef" * 2

    def test_what_is_left_under_the_name_is_replaced_at_the_start(self):
        def crashed(path, victim):       # as a crashed link leaves its file, but readable by all
            with open(path, "w") as f:
                f.write(self.JUNK + "\n")
            os.chmod(path, 0o644)

        def planted(path, victim):       # a symbolic link to another file of the user's
            os.symlink(victim, path)

        for what, plant in [("a crashed link's file", crashed), ("a symbolic link", planted)]:
            with self.subTest(what):
                work = fresh("stale")
                path = os.path.join(work, TOKEN)
                victim = os.path.join(work, "victim")
                with open(victim, "w") as f:
                    f.write(self.JUNK + "\n")
                plant(path, victim)
                host = start(work)
                try:
                    token = read(path).strip()
                    self.assertRegex(token, r"^[0-9a-f]{32}$")
                    self.assertNotEqual(token, self.JUNK)
                    self.assertFalse(os.path.islink(path))
                    assert_user_only(self, path)
                    self.assertEqual(edit_status(host.port, token), 200)
                    self.assertEqual(edit_status(host.port, self.JUNK), 401)
                finally:
                    host.stop()
                self.assertEqual(read(victim), self.JUNK + "\n", "written through the link")
                self.assertFalse(os.path.lexists(path), "the token file goes with the simulation")
                self.assertEqual([n for n in os.listdir(work) if n.startswith(TOKEN)], [], "a temporary file was left")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--runner")
    parser.add_argument("--scenario")
    parser.add_argument("--work", required=True)
    parser.add_argument("--host-command", nargs=argparse.REMAINDER,
                        help="a program serving the store of http.vxs in the folder it is given (the rest of the line)")
    ARGS, rest = parser.parse_known_args()
    for name in ("runner", "scenario", "work"):
        if getattr(ARGS, name):
            setattr(ARGS, name, os.path.abspath(getattr(ARGS, name)))
    http_test.ARGS = ARGS   # its Host stops the Windows host by its STOP file
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
