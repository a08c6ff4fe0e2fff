// What the page tests share: the link's API as the tests call it, and the page's rows.
const { expect } = require("@playwright/test");

const url = () => process.env.LINK_URL;
const token = () => process.env.LINK_TOKEN;
const VESSEL = "GL-01";

function varPath(vessel, module, name) {
  return "api/v1/variables/" + [vessel, module, name].map(encodeURIComponent).join("/");
}
async function api(method, rel, body, auth = true) {
  const headers = {};
  if (auth) headers.Authorization = "Bearer " + token();
  if (body !== undefined) headers["Content-Type"] = "application/json";
  const res = await fetch(url() + rel, { method, headers, body: body === undefined ? undefined : JSON.stringify(body),
                                        signal: AbortSignal.timeout(10000) });
  return { status: res.status, body: await res.json().catch(() => null) };
}
async function put(module, name, type, value, vessel = VESSEL) {
  const r = await api("PUT", varPath(vessel, module, name), { type, value });
  expect(r.status, JSON.stringify(r.body)).toBe(200);
  return r.body;
}
async function stored(module, name, vessel = VESSEL) {
  const r = await api("GET", varPath(vessel, module, name), undefined, false);
  return r.body;
}
async function variables() {
  return (await api("GET", "api/v1/variables", undefined, false)).body.variables;
}

// Opens the page (with an address query) and waits for its first snapshot.
async function open(page, query = "", { withToken = true } = {}) {
  if (withToken) await page.addInitScript(t => sessionStorage.setItem("varnex-link-token", t), token());
  await page.goto(url() + query);
  await expect(page.locator("#status")).not.toHaveAttribute("data-state", "connecting");
  await expect.poll(() => page.evaluate(() => window.__linkStats.snapshots)).toBeGreaterThan(0);
}
// Shows only MODULE's NAME (column filters) and returns its row.
// The rows are laid out again at the next display frame: until then a row in sight may be
// one that the filter is about to take away, so this waits for the filtered rows.
async function only(page, module, name) {
  await page.fill("input[data-filter=module]", module);
  await page.fill("input[data-filter=name]", name);
  const m = module.toLowerCase(), n = name.toLowerCase();
  await expect.poll(async () => (await shownRows(page)).every(r =>
    r.module.toLowerCase().includes(m) && r.name.toLowerCase().includes(n))).toBe(true);
  return row(page, module, name);
}
function row(page, module, name) {
  const exact = s => new RegExp("^" + s.replace(/[.*+?^${}()|[\]\\]/g, "\\$&") + "$");
  return page.locator(".row:not([hidden])")
    .filter({ has: page.locator(".c-module", { hasText: exact(module) }) })
    .filter({ has: page.locator(".c-name", { hasText: exact(name) }) });
}
async function shownRows(page) {
  return page.locator(".row:not([hidden])").evaluateAll(rows => rows.map(r =>
    ({ vessel: r.children[1].textContent, module: r.children[2].textContent, name: r.children[3].textContent,
       type: r.children[4].textContent, value: r.children[5].textContent })));
}
// A double that the simulation changes every frame (the link's own test scenario has some).
async function changingDouble() {
  const before = new Map((await variables()).map(v => [JSON.stringify([v.vessel.handle, v.module, v.name]), v]));
  for (let i = 0; i < 50; i++) {
    await new Promise(r => setTimeout(r, 100));
    for (const v of await variables()) {
      const old = before.get(JSON.stringify([v.vessel.handle, v.module, v.name]));
      if (v.type === "double" && old && typeof v.value === "number" && old.value !== v.value && v.module !== "Test") return v;
    }
  }
  throw new Error("no double changes in the running simulation");
}
// Opens the editor of a row by a double click, fills its fields in order and sets.
async function edit(page, rowEl, inputs) {
  await rowEl.locator(".c-value").dblclick();
  const fields = rowEl.locator(".editor input, .editor select");
  await expect(fields).toHaveCount(inputs.length);
  for (let i = 0; i < inputs.length; i++) {
    const f = fields.nth(i);
    if (await f.evaluate(el => el.tagName === "SELECT")) await f.selectOption(inputs[i]);
    else await f.fill(inputs[i]);
  }
  await rowEl.locator(".editor button[type=submit]").click();
}

async function events(page) { return page.evaluate(() => window.__linkStats.events); }

module.exports = { edit, api, put, stored, variables, open, only, row, shownRows, changingDouble, events, varPath, url, token, VESSEL };
