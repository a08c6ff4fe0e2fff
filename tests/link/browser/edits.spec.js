// Edits in place: every editable type through its editor, pushed to the link, shown back and
// highlighted; the token asked for at the first edit, or taken from the address.
const { test, expect } = require("@playwright/test");
const h = require("./helpers");

const I3 = [[1, 0, 0], [0, 1, 0], [0, 0, 1]];
const I4 = [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]];
const EDITS = [
  { name: "Count", type: "int", initial: 7, inputs: ["-42"], shown: "-42", value: -42 },
  { name: "Level", type: "double", initial: 1.5, inputs: ["-2.25e3"], shown: "-2250", value: -2250 },
  { name: "Unknown", type: "double", initial: 0.5, inputs: ["NaN"], shown: "NaN", value: "NaN" },
  { name: "Floor", type: "double", initial: 0.5, inputs: ["-inf"], shown: "-Infinity", value: "-Infinity" },
  { name: "Armed", type: "bool", initial: false, inputs: ["true"], shown: "true", value: true },
  { name: "Offset", type: "vector", initial: [1, 2, 3], inputs: ["4", "5.5", "-6"], shown: "(4, 5.5, -6)", value: [4, 5.5, -6] },
  { name: "Turn", type: "matrix3", initial: I3, inputs: ["0", "-1", "0", "1", "0", "0", "0", "0", "1"],
    shown: "[0 -1 0; 1 0 0; 0 0 1]", value: [[0, -1, 0], [1, 0, 0], [0, 0, 1]] },
  { name: "Frame", type: "matrix4", initial: I4, inputs: [...Array(16).keys()].map(i => String(i + 1)),
    shown: "[1 2 3 4; 5 6 7 8; 9 10 11 12; 13 14 15 16]", value: [[1, 2, 3, 4], [5, 6, 7, 8], [9, 10, 11, 12], [13, 14, 15, 16]] },
  { name: "Target", type: "handle", initial: { name: "GL-01" }, inputs: ["GL-02"], shown: /^GL-02 {2}0x[0-9A-F]+$/, value: v => v !== null && v.name === "GL-02" },
  { name: "Callsign", type: "text", initial: "a", inputs: ["Gl\u00e9 ise/\u00fc"], shown: "\u201cGl\u00e9 ise/\u00fc\u201d", value: "Gl\u00e9 ise/\u00fc" },
];

test.describe("an edit of each type", () => {
  for (const c of EDITS) {
    test(c.type + " " + c.name, async ({ page }) => {
      await h.put("Test", c.name, c.type, c.initial);
      await h.open(page);
      const r = await h.only(page, "Test", c.name);
      await expect(r).toHaveCount(1);
      await h.edit(page, r, c.inputs);
      await expect(r.locator(".c-value")).toHaveText(c.shown);
      await expect(r).toHaveAttribute("data-flash", "edited");
      await expect(r.locator(".editor")).toHaveCount(0);
      const v = await h.stored("Test", c.name);
      expect(v.type).toBe(c.type);
      if (typeof c.value === "function") expect(c.value(v.value), JSON.stringify(v.value)).toBe(true);
      else expect(v.value).toEqual(c.value);
      // The link's list of edits has it, and the page shows it.
      await page.click("#tab-edits");
      await expect(page.locator("#edits tbody tr").first()).toContainText(c.name);
    });
  }
});

test("the token is asked for at the first edit and kept for the tab", async ({ page }) => {
  await h.put("Test", "Asked", "int", 1);
  await h.open(page, "", { withToken: false });
  const r = await h.only(page, "Test", "Asked");
  await h.edit(page, r, ["2"]);
  const dialog = page.locator("#token-dialog");
  await expect(dialog).toBeVisible();
  await page.fill("#token-input", h.token());
  await page.click("#token-ok");
  await expect(r.locator(".c-value")).toHaveText("2");
  expect(await page.evaluate(() => sessionStorage.getItem("varnex-link-token"))).toBe(h.token());
  await h.edit(page, r, ["3"]);                       // no second question
  await expect(r.locator(".c-value")).toHaveText("3");
  await expect(dialog).toBeHidden();
  expect((await h.stored("Test", "Asked")).value).toBe(3);
});

test("a token in the address is taken, and taken out of the address", async ({ page }) => {
  await h.put("Test", "Given", "int", 1);
  await page.goto(h.url() + "?module=Test&token=" + h.token());
  await expect.poll(() => page.evaluate(() => window.__linkStats.snapshots)).toBeGreaterThan(0);
  expect(page.url()).not.toContain("token");
  expect(page.url()).toContain("module=Test");
  const r = await h.only(page, "Test", "Given");
  await h.edit(page, r, ["5"]);
  await expect(r.locator(".c-value")).toHaveText("5");
  await expect(page.locator("#token-dialog")).toBeHidden();
});

test("a deletion from the keyboard", async ({ page }) => {
  await h.put("Test", "Doomed", "double", 1);
  await h.open(page);
  const r = await h.only(page, "Test", "Doomed");
  await expect(r).toHaveCount(1);
  page.once("dialog", d => d.accept());
  await page.focus("#viewport");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("Delete");
  await expect(r).toHaveCount(0);
  expect((await h.api("GET", h.varPath(h.VESSEL, "Test", "Doomed"), undefined, false)).status).toBe(404);
});


test("names of any byte are shown, escaped where unprintable, and edited", async ({ page }) => {
  // Bytes as the wire carries them: code points U+0001..U+00FF; '/', '%' and '?' travel in a path.
  const module = "Mod/\u00e9%", name = "a b/\u00bb?\u0001";
  await h.put(module, name, "int", 1);
  await h.open(page);
  await page.fill("input[data-filter=module]", "Mod/");
  await expect.poll(async () => (await h.shownRows(page)).map(r => [r.module, r.name]))
    .toEqual([["Mod/\u00e9%", "a b/\u00bb?\\x01"]]);
  const r = page.locator(".row:not([hidden])").first();
  await h.edit(page, r, ["2"]);
  await expect(r.locator(".c-value")).toHaveText("2");
  expect((await h.stored(module, name)).value).toBe(2);
});
