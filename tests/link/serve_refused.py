#!/usr/bin/env python3
"""varx-host when the live link cannot have its port: the test holds the port
bound and listening on 127.0.0.1, and the link's "not serving" line in the log
comes to standard error as "live link: not serving: REASON". With --serve that
is an error of the command line: the run ends when the script has, with status 2
and the reason in the JUnit report, instead of serving nothing. Without --serve
the run ends as its script does.

    serve_refused.py --runner build/bin/varx-host --work DIR
"""
import argparse
import os
import shutil
import socket
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

ARGS = None
SCRIPT = """vessel GL-01
focus GL-01
load Modules/Plugin/VarnexLink.dll
start
step 1
"""
# A run that regresses into serving would never end by itself.
LIMIT = 60


class HeldPort(unittest.TestCase):
    def setUp(self):
        self.work = os.path.join(ARGS.work, self.id().rsplit(".", 1)[-1])
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        with open(os.path.join(self.work, "s.vxs"), "w") as f:
            f.write(SCRIPT)
        self.holder = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.addCleanup(self.holder.close)
        self.holder.bind(("127.0.0.1", 0))
        self.holder.listen()
        self.port = self.holder.getsockname()[1]

    def run_host(self, *options):
        return subprocess.run(
            [ARGS.runner, "--log", os.path.join(self.work, "Orbiter.log"), "--link-port", str(self.port),
             "--junit", os.path.join(self.work, "report.xml"), *options, "s.vxs"],
            cwd=self.work, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=LIMIT)

    def test_serve_ends_with_status_2(self):
        run = self.run_host("--serve")
        reason = f"port {self.port} on 127.0.0.1 is taken or not allowed"
        self.assertEqual(run.returncode, 2, run.stderr)
        self.assertEqual(run.stderr.splitlines(), [
            f"live link: not serving: {reason}",
            f"varx-host: --serve: the live link is not serving: {reason}",
        ])
        error = ET.parse(os.path.join(self.work, "report.xml")).getroot().find("testsuite/testcase/error")
        self.assertIsNotNone(error)
        self.assertEqual(error.get("message"), f"--serve: the live link is not serving: {reason}")

    def test_without_serve_the_script_decides(self):
        run = self.run_host()
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stderr.splitlines(),
                         [f"live link: not serving: port {self.port} on 127.0.0.1 is taken or not allowed"])


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--runner", required=True)
    parser.add_argument("--work", required=True)
    ARGS, rest = parser.parse_known_args()
    ARGS.runner = os.path.abspath(ARGS.runner)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
