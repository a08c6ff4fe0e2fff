// The README's picture of the inspector page (make link-screenshot): varx-host serves
// examples/live.vxs, headless Chromium opens the page, plots the craft's speed and its mission time
// for a few seconds of flight, and the page is pictured.
//   node scripts/link_screenshot.js --host build/bin/varx-host --out docs/live-link.png
const { chromium } = require("playwright-core");
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const ROOT = path.resolve(__dirname, "..");
const args = process.argv.slice(2);
const opt = (name, dflt) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : dflt; };
const HOST = opt("--host", path.join(ROOT, "build", "bin", "varx-host"));
const OUT = opt("--out", path.join(ROOT, "docs", "live-link.png"));

function browserPath() {
  for (const dir of (process.env.PATH || "").split(path.delimiter))
    for (const n of ["chromium", "chromium-browser"]) if (fs.existsSync(path.join(dir, n))) return path.join(dir, n);
  throw new Error("no chromium on PATH (scripts/install-deps.sh browser)");
}

(async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "varnex-shot-"));
  const child = spawn(HOST, ["--link-port", "0", "--log", path.join(dir, "Orbiter.log"), "--out", dir, "--serve",
    path.join(ROOT, "examples", "live.vxs")], { stdio: ["ignore", "ignore", "pipe"] });
  const url = await new Promise((resolve, reject) => {
    let err = "";
    child.on("exit", c => reject(new Error("varx-host ended (" + c + "):\n" + err)));
    child.stderr.on("data", d => {
      err += d;
      const m = /^live link: (http:\/\/127\.0\.0\.1:\d+\/)$/m.exec(err);
      if (m) { child.removeAllListeners("exit"); resolve(m[1]); }
    });
  });
  const browser = await chromium.launch({ executablePath: browserPath(), args: ["--headless=new", "--disable-background-networking"] });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
    await page.goto(url);
    await page.waitForFunction(() => window.__linkStats && window.__linkStats.snapshots > 0);
    await page.fill("input[data-filter=module]", "FlightSummary");
    await page.waitForFunction(() => [...document.querySelectorAll(".row:not([hidden]) .c-module")]
      .every(c => c.textContent === "FlightSummary"));     // laid out again at the next display frame
    for (const name of ["Speed", "MET"]) {
      await page.locator(".row:not([hidden])", { has: page.locator(".c-name", { hasText: new RegExp("^" + name + "$") }) })
        .locator(".c-plot").click();
    }
    await page.fill("input[data-filter=module]", "");
    await page.waitForTimeout(6000);            // a few seconds of the burn in the plot
    await page.focus("#viewport");
    for (let i = 0; i < 4; i++) await page.keyboard.press("ArrowDown");
    await page.waitForTimeout(300);
    fs.mkdirSync(path.dirname(OUT), { recursive: true });
    await page.screenshot({ path: OUT });
    console.log("link-screenshot: " + OUT);
  } finally {
    await browser.close();
    child.kill("SIGTERM");
  }
})().catch(e => { console.error(e); process.exit(1); });
