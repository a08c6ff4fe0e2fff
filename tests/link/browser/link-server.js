// Starts a live link for the browser tests and tells where it is.
//
// LINK_SERVER=runner (what CTest sets): varx-host ($VARX_HOST) runs examples/live.vxs
// with the plug-in, on a free port, serving until stopped. LINK_SERVER=mock: the stand-in
// server of the wire contract (tests/link/mock_link.py), for working on the page alone.
// Either way the token is read from VarnexLink.token in the folder of the log, as a user would.
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const ROOT = path.resolve(__dirname, "..", "..", "..");

function command(kind, dir, paused) {
  if (kind === "mock") {
    return ["python3", [path.join(ROOT, "tests", "link", "mock_link.py"), "--port", "0", "--count", "40", "--log-dir", dir]
      .concat(paused ? ["--paused"] : [])];
  }
  const host = process.env.VARX_HOST || path.join(ROOT, "build", "bin", "varx-host");
  const script = paused ? path.join(__dirname, "..", "live-paused.vxs") : path.join(ROOT, "examples", "live.vxs");
  return [host, ["--link-port", "0", "--log", path.join(dir, "Orbiter.log"), "--out", dir, "--serve", script]];
}

// Ends the server: SIGTERM, and SIGKILL when it has not ended 15 s later.
function stop(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise(done => {
    const kill = setTimeout(() => child.kill("SIGKILL"), 15000);
    child.once("exit", () => { clearTimeout(kill); done(); });
    child.kill("SIGTERM");
  });
}

// Resolves to {url, port, token, dir, stop()} once the link serves.
function start(options = {}) {
  const kind = options.kind || process.env.LINK_SERVER || "mock";
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "varnex-link-"));
  const [exe, args] = command(kind, dir, options.paused);
  const child = spawn(exe, args, { stdio: ["ignore", "pipe", "pipe"], detached: false });
  let stderr = "";
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => { child.kill("SIGKILL"); reject(new Error("no link after 30 s:\n" + stderr)); }, 30000);
    child.on("exit", code => { clearTimeout(timer); reject(new Error(exe + " ended (" + code + ") before it served:\n" + stderr)); });
    child.stdout.on("data", () => {});
    child.stderr.on("data", d => {
      stderr += d;
      const m = /^live link: (http:\/\/127\.0\.0\.1:(\d+)\/)$/m.exec(stderr);
      if (!m) return;
      clearTimeout(timer);
      child.removeAllListeners("exit");
      const token = fs.readFileSync(path.join(dir, "VarnexLink.token"), "ascii").trim();
      resolve({
        kind, url: m[1], port: Number(m[2]), token, dir, pid: child.pid,
        stop: () => stop(child),
      });
    });
  });
}

module.exports = { start, ROOT };
