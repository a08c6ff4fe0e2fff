// The inspector page under load, in headless Chromium (make bench-page).
//
// 1. Keeping up: the stand-in server of the wire contract (tests/link/mock_link.py) holds
//    10,000 variables of which 10% change every frame, 20 frames a second, and the page
//    subscribes at 20 Hz. Every event and every changed value the server sent must have
//    been handled by the page; the page's own time per event and per drawn frame is shown.
// 2. The simulation: varx-host runs examples/live.vxs with 10,000 more variables and the
//    plug-in, served in real time; the simulation thread's CPU time a frame is read from /proc without a client and
//    then with the page open (the link works for its clients in the simulation thread's
//    post-step only; everything else is in the server's threads).
//
// Figures, not pass or fail: the README's "Live link" section quotes them.
const { chromium } = require("playwright-core");
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const ROOT = path.resolve(__dirname, "..");
const SECONDS = Number(process.env.BENCH_SECONDS || 20);
const args = process.argv.slice(2);
const opt = (name, dflt) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : dflt; };
const HOST = opt("--host", path.join(ROOT, "build", "bin", "varx-host"));
const NPM = opt("--npm", path.join(ROOT, "link", "web"));
const sleep = ms => new Promise(r => setTimeout(r, ms));

function browserPath() {
  for (const dir of (process.env.PATH || "").split(path.delimiter))
    for (const n of ["chromium", "chromium-browser"]) if (fs.existsSync(path.join(dir, n))) return path.join(dir, n);
  throw new Error("no chromium on PATH (scripts/install-deps.sh browser)");
}
function serve(cmd, argv) {
  const child = spawn(cmd, argv, { stdio: ["ignore", "ignore", "pipe"] });
  let err = "";
  return new Promise((resolve, reject) => {
    child.on("exit", c => reject(new Error(cmd + " ended (" + c + "):\n" + err)));
    child.stderr.on("data", d => {
      err += d;
      const m = /^live link: (http:\/\/127\.0\.0\.1:\d+\/)$/m.exec(err);
      if (m) { child.removeAllListeners("exit"); resolve({ child, url: m[1] }); }
    });
  });
}
function stop(child) { return new Promise(r => { child.once("exit", r); child.kill("SIGTERM"); }); }
async function page(browser, url) {
  const p = await browser.newPage({ viewport: { width: 1400, height: 860 } });
  p.on("pageerror", e => console.error("page error:", e.message));
  await p.goto(url);
  await p.waitForFunction(() => window.__linkStats && window.__linkStats.snapshots > 0, null, { timeout: 60000 });
  return p;
}
const json = async url => (await fetch(url)).json();

async function keepingUp(browser) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "varnex-bench-"));
  const { child, url } = await serve("python3", [path.join(ROOT, "tests", "link", "mock_link.py"), "--port", "0",
    "--count", "10000", "--change", "0.1", "--frame-hz", "20", "--log-dir", dir, "--npm", NPM]);
  try {
    const p = await page(browser, url);
    // Plot two of the changing variables too, as a user would.
    await p.fill("input[data-filter=name]", "V0000");
    await p.waitForFunction(() => [...document.querySelectorAll(".row:not([hidden]) .c-name")]
      .every(c => c.textContent.startsWith("V0000")));
    for (const n of [0, 1]) await p.locator(".row:not([hidden]) .c-plot").nth(n).click();
    await p.fill("input[data-filter=name]", "");
    const before = await p.evaluate(() => ({ ...window.__linkStats }));
    await sleep(SECONDS * 1000);
    // The page is the server's only client: its totals since it connected must be the server's
    // (the last event sent may still be on its way: wait until the page has it).
    let s;
    const sentAll = await json(url + "mock/stats");
    for (let i = 0; i < 50; i++) {
      s = await p.evaluate(() => ({ ...window.__linkStats }));
      if (s.events >= sentAll.events) break;
      await sleep(100);
    }
    const events = s.events - before.events, changed = s.changed - before.changed;
    const frames = s.frames - before.frames;
    const lost = sentAll.events - s.events, lostChanged = sentAll.changed - s.changed;
    console.log("page: 10,000 variables, 10% changing a frame, 20 frames a second, the page at 20 Hz, for " + SECONDS + " s");
    console.log("  " + (events / SECONDS).toFixed(1) + " events a second; since it connected: events sent " + sentAll.events +
                ", handled " + s.events + "; changed values sent " + sentAll.changed + ", handled " + s.changed +
                (lost <= 0 && lostChanged <= 0 ? "  (none lost)" : "  (LOST SOME)"));
    console.log("  changed values an event " + (changed / Math.max(1, events)).toFixed(0) + "; snapshots again: " + (s.snapshots - before.snapshots));
    console.log("  the page's time an event: mean " + ((s.handleMs - before.handleMs) / Math.max(1, events)).toFixed(2) +
                " ms, max " + s.maxHandleMs.toFixed(2) + " ms");
    console.log("  drawing: " + (frames / SECONDS).toFixed(1) + " frames a second, mean " +
                ((s.drawMs - before.drawMs) / Math.max(1, frames)).toFixed(2) + " ms, max " + s.maxDrawMs.toFixed(2) + " ms");
    console.log("  the page's busy share of one core: " +
                (100 * ((s.handleMs - before.handleMs) + (s.drawMs - before.drawMs)) / (SECONDS * 1000)).toFixed(1) + "%");
    await p.close();
    return lost <= 0 && lostChanged <= 0;
  } finally {
    await stop(child);
  }
}

// The simulation thread's CPU time, in seconds: the first thread of varx-host's child, which
// runs the script (the parent only watches it); the scheduler's nanoseconds where the kernel
// keeps them, else the clock ticks of /proc/PID/stat.
function simulationPid(pid) {
  const children = fs.readFileSync("/proc/" + pid + "/task/" + pid + "/children", "utf8").trim().split(/\s+/).filter(Boolean);
  return children.length ? Number(children[0]) : pid;
}
function threadSeconds(pid) {
  let ns = 0;
  try { ns = Number(fs.readFileSync("/proc/" + pid + "/task/" + pid + "/schedstat", "utf8").split(" ")[0]); } catch (e) { ns = 0; }
  if (ns > 0) return ns / 1e9;       // 0 where the kernel keeps no scheduler statistics
  const f = fs.readFileSync("/proc/" + pid + "/task/" + pid + "/stat", "utf8");
  const fields = f.slice(f.lastIndexOf(")") + 2).split(" ");
  return (Number(fields[11]) + Number(fields[12])) / 100;   // USER_HZ ticks, 100 a second on Linux
}
// examples/live.vxs with 10,000 more variables, put before the start.
function bigScenario(dir) {
  const lines = fs.readFileSync(path.join(ROOT, "examples", "live.vxs"), "utf8").split("\n");
  const at = lines.findIndex(l => l.startsWith("start"));
  const puts = [];
  for (let i = 0; i < 10000; i++) puts.push("put Bench V" + String(i).padStart(5, "0") + " double " + i + " GL-0" + (1 + (i % 2)));
  lines.splice(at, 0, ...puts);
  const file = path.join(dir, "live-10000.vxs");
  fs.writeFileSync(file, lines.join("\n"));
  return file;
}

async function simulation(browser) {
  if (!fs.existsSync(HOST) || !fs.existsSync(path.join(path.dirname(HOST), "..", "orbiter", "Modules", "Plugin", "VarnexLink.dll"))) {
    console.log("simulation: skipped (no " + HOST + " with the plug-in; build first)");
    return true;
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "varnex-bench-"));
  const { child, url } = await serve(HOST, ["--link-port", "0", "--log", path.join(dir, "Orbiter.log"), "--out", dir,
    "--serve", bigScenario(dir)]);
  try {
    const count = (await json(url + "api/v1/variables")).variables.length;
    const sim = simulationPid(child.pid);
    const measure = async () => {
      const t0 = threadSeconds(sim), f0 = (await json(url + "api/v1/version")).time;
      await sleep(SECONDS * 1000);
      const t1 = threadSeconds(sim), f1 = (await json(url + "api/v1/version")).time;
      return { cpu: t1 - t0, sim: f1 - f0 };
    };
    await sleep(1000);
    const idle = await measure();
    // A script's stream at the page's rate, read and thrown away: any client's share.
    const ac = new AbortController();
    const res = await fetch(url + "api/v1/events?hz=20", { signal: ac.signal });
    const reader = res.body.getReader();
    const drain = (async () => { try { for (;;) { if ((await reader.read()).done) break; } } catch (e) { /* aborted */ } })();
    const stream = await measure();
    ac.abort();
    await drain;
    const p = await page(browser, url);
    const busy = await measure();
    const us = m => (1e6 * m.cpu / (m.sim * 60)).toFixed(1);
    console.log("simulation: varx-host, examples/live.vxs with 10,000 more (" + count + " variables), 60 frames a second, " + SECONDS + " s each");
    console.log("  the simulation thread's CPU a frame: no client " + us(idle) + " us, a script's stream at 20 Hz " + us(stream) +
                " us, the page open " + us(busy) + " us (a 60 Hz frame is 16,667 us)");
    await p.close();
    return true;
  } finally {
    await stop(child);
  }
}

(async () => {
  const browser = await chromium.launch({ executablePath: browserPath(), args: ["--headless=new", "--disable-background-networking"] });
  let ok = false;
  try {
    ok = await keepingUp(browser);
    await simulation(browser);
  } finally {
    await browser.close();
  }
  process.exit(ok ? 0 : 1);
})().catch(e => { console.error(e); process.exit(2); });
