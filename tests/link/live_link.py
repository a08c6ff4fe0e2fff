"""Starts a live link for the Python client's tests, as link-server.js does for the page's.

LINK_SERVER=runner (what CTest sets): varx-host ($VARX_HOST) runs examples/live.vxs with the
plug-in on a free port, serving until stopped. LINK_SERVER=mock: tests/link/mock_link.py.
The token is read from VarnexLink.token in the folder of the log, as a user's script would.
"""

import json
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


class LiveLink:
    def __init__(self, paused=False, kind=None):
        self.kind = kind or os.environ.get("LINK_SERVER", "mock")
        self.dir = tempfile.mkdtemp(prefix="varnex-link-")
        if self.kind == "mock":
            cmd = [sys.executable, os.path.join(HERE, "mock_link.py"), "--port", "0", "--count", "40",
                   "--log-dir", self.dir] + (["--paused"] if paused else [])
        else:
            host = os.environ.get("VARX_HOST", os.path.join(ROOT, "build", "bin", "varx-host"))
            script = os.path.join(HERE, "live-paused.vxs") if paused else os.path.join(ROOT, "examples", "live.vxs")
            cmd = [host, "--link-port", "0", "--log", os.path.join(self.dir, "Orbiter.log"), "--out", self.dir,
                   "--serve", script]
        self.proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.stderr = []
        found = threading.Event()

        def read():
            for raw in self.proc.stderr:
                line = raw.decode("utf-8", "replace").rstrip("\n")
                self.stderr.append(line)
                m = re.fullmatch(r"live link: http://127\.0\.0\.1:(\d+)/", line)
                if m and not found.is_set():
                    self.port = int(m.group(1))
                    found.set()
        threading.Thread(target=read, daemon=True).start()
        if not found.wait(30) or self.proc.poll() is not None and not found.is_set():
            self.stop()
            raise RuntimeError("no live link from %s:\n%s" % (" ".join(cmd), "\n".join(self.stderr)))
        with open(os.path.join(self.dir, "VarnexLink.token"), encoding="ascii") as f:
            self.token = f.read().strip()
        if paused:
            self.wait_paused()

    def wait_paused(self, seconds=20):
        """The link serves from the simulation's start, a step before the script pauses it:
        wait until it says paused (a slow build can still be stepping)."""
        deadline = time.monotonic() + seconds
        while True:
            try:
                with urllib.request.urlopen("http://127.0.0.1:%d/api/v1/version" % self.port, timeout=5) as r:
                    if json.load(r).get("paused") is True:
                        return
            except OSError:
                pass
            if time.monotonic() > deadline:
                raise RuntimeError("the link never said paused:\n" + "\n".join(self.stderr))
            time.sleep(0.1)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc.stderr.close()
        return self.proc.returncode
