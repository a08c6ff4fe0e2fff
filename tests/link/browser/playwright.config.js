// The page's tests in headless Chromium: the machine's own browser (CHROMIUM, else chromium on
// PATH), never one that Playwright downloads.
const { defineConfig } = require("@playwright/test");
const fs = require("fs");
const path = require("path");

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error("no chromium on PATH: scripts/install-deps.sh browser installs Debian's");
}

module.exports = defineConfig({
  testDir: __dirname,
  testMatch: /.*\.spec\.js$/,
  globalSetup: require.resolve("./global-setup.js"),
  outputDir: process.env.PLAYWRIGHT_OUTPUT || path.join(require("os").tmpdir(), "varnex-link-playwright"),
  workers: 1,                       // the tests share one simulation
  retries: 0,
  timeout: 30000,
  expect: { timeout: 10000 },
  reporter: [["list"]],
  use: {
    browserName: "chromium",
    headless: true,
    viewport: { width: 1400, height: 860 },
    acceptDownloads: true,
    trace: "retain-on-failure",     // a failure leaves its trace in the output folder
    launchOptions: {
      executablePath: chromium(),
      // Playwright passes --no-sandbox itself; the rest keeps Chromium off the network.
      args: ["--headless=new", "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--no-first-run", "--disable-quic"],
    },
  },
});
