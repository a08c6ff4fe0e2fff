// Refused edits: the page's own checks, the link's refusals, a bad token, a structure and a
// paused simulation. Nothing changes; the page says why.
const { test, expect } = require("@playwright/test");
const h = require("./helpers");
const { start } = require("./link-server");

const REFUSED = [
  // by the page, before any request
  { what: "a word for an int", type: "int", initial: 7, inputs: ["4x"], message: /not a whole number/, bad: true },
  { what: "an int beyond 32 bits", type: "int", initial: 7, inputs: ["3000000000"], message: /out of the range of an int/, bad: true },
  { what: "a vector with a blank", type: "vector", initial: [1, 2, 3], inputs: ["1", "", "3"], message: /not a number/, bad: true },
  { what: "a text beyond one byte a character", type: "text", initial: "a", inputs: ["\u20ac"], message: /U\+00FF/, bad: true },
  { what: "the null handle (the core would take it as a deletion)", type: "handle", initial: { name: "GL-02" }, inputs: [""], message: /null handle cannot be stored/, bad: true },
  // by the link
  { what: "a handle naming no object", type: "handle", initial: { name: "GL-02" }, inputs: ["NoSuchObject"], message: /Refused \(404\)/, bad: false },
];

test.describe("a refused edit changes nothing", () => {
  REFUSED.forEach((c, i) => {
    test(c.what, async ({ page }) => {
      const name = "Refused" + i;
      await h.put("Test", name, c.type, c.initial);
      const before = await h.stored("Test", name);
      await h.open(page);
      const r = await h.only(page, "Test", name);
      await h.edit(page, r, c.inputs);
      await expect(page.locator("#toast")).toHaveText(c.message);
      await expect(page.locator("#toast")).toHaveClass(/bad/);
      if (c.bad) await expect(r.locator(".editor input.bad")).not.toHaveCount(0);
      else await expect(r).toHaveAttribute("data-flash", "refused");
      expect(await h.stored("Test", name)).toEqual(before);
    });
  });
});

test("a bad token is refused and asked for again", async ({ page }) => {
  await h.put("Test", "Guarded", "int", 1);
  await page.addInitScript(() => sessionStorage.setItem("varnex-link-token", "00000000000000000000000000000000"));
  await page.goto(h.url());
  const r = await h.only(page, "Test", "Guarded");
  await h.edit(page, r, ["2"]);
  await expect(page.locator("#token-dialog")).toBeVisible();
  await expect(page.locator("#token-error")).toHaveText(/refused that token/);
  expect(await page.evaluate(() => sessionStorage.getItem("varnex-link-token"))).toBeNull();
  await page.click("#token-dialog button[value=cancel]");
  expect((await h.stored("Test", "Guarded")).value).toBe(1);
});

test("a structure is not editable", async ({ page }) => {
  const s = (await h.variables()).find(v => v.type === "struct" || v.type === "oldstruct");
  expect(s, "the scenario shares a structure").toBeTruthy();
  await h.open(page);
  const r = await h.only(page, s.module, s.name);
  await r.first().locator(".c-value").dblclick();
  await expect(page.locator("#toast")).toHaveText(/cannot be edited/);
  await expect(r.first().locator(".editor")).toHaveCount(0);
});

test("a paused simulation is shown, and its edits refused", async ({ page }) => {
  const link = await start({ paused: true });
  try {
    // The link serves from the simulation's start, a step before the script
    // pauses: wait for the listing that says paused (a slow build, under the
    // sanitizers, can still be stepping, or between the script's lines).
    let listing = {};
    await expect.poll(async () => {
      listing = await (await fetch(link.url + "api/v1/variables")).json();
      return listing.paused === true && Array.isArray(listing.variables);
    }, { timeout: 20000 }).toBe(true);
    const int = listing.variables.find(v => v.type === "int");
    await page.addInitScript(t => sessionStorage.setItem("varnex-link-token", t), link.token);
    await page.goto(link.url);
    await expect(page.locator("#status")).toHaveAttribute("data-state", "paused");
    await expect(page.locator("#status")).toHaveText("simulation paused");
    const r = (await h.only(page, int.module, int.name)).first();
    await h.edit(page, r, [String(int.value + 1)]);
    await expect(page.locator("#toast")).toHaveText(/Refused \(409\): paused/);
    const after = await (await fetch(link.url + h.varPath(int.vessel.name, int.module, int.name))).json();
    expect(after.value).toBe(int.value);
  } finally {
    await link.stop();
  }
});
