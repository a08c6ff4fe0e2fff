// The page's views of a running simulation: the table and its filters (kept in the address),
// changes flashing, plots, the activity log, export, freezing, and the keys.
const { test, expect } = require("@playwright/test");
const fs = require("fs");
const h = require("./helpers");

test.beforeAll(async () => {
  await h.put("Shown", "Count", "int", 7);
  await h.put("Shown", "Counter", "int", 8);
  await h.put("Shown", "Level", "double", 2.5);
  await h.put("Shown", "Callsign", "text", "Gl\u00e9ise, \"one\"");
  await h.put("Shown", "Offset", "vector", [1, 2, 3]);
});

test.describe("filters", () => {
  const FILTERS = [
    { what: "module and name", query: "?module=shown&name=count", want: r => r.module === "Shown" && /count/i.test(r.name), names: ["Count", "Counter"] },
    { what: "type", query: "?module=Shown&type=int", want: r => r.type === "int", names: ["Count", "Counter"] },
    { what: "value", query: "?module=Shown&value=2.5", want: r => r.value.includes("2.5"), names: ["Level"] },
    { what: "search, every word", query: "?q=" + encodeURIComponent("shown counter"), want: r => r.name === "Counter", names: ["Counter"] },
    { what: "vessel", query: "?vessel=gl-01&module=Shown&name=Level", want: r => r.vessel === "GL-01", names: ["Level"] },
  ];
  for (const c of FILTERS) {
    test(c.what + " from the address", async ({ page }) => {
      await h.open(page, c.query);
      await expect.poll(async () => (await h.shownRows(page)).map(r => r.name).sort()).toEqual(c.names);
      for (const r of await h.shownRows(page)) expect(c.want(r), JSON.stringify(r)).toBe(true);
    });
  }

  test("typed filters go into the address and come back from it", async ({ page }) => {
    await h.open(page);
    await page.fill("input[data-filter=module]", "Shown");
    await page.selectOption("select[data-filter=type]", "int");
    await page.fill("#search", "count");
    await expect.poll(async () => (await h.shownRows(page)).map(r => r.name).sort()).toEqual(["Count", "Counter"]);
    const address = new URL(page.url());
    expect(Object.fromEntries(address.searchParams)).toEqual({ module: "Shown", type: "int", q: "count" });
    await page.reload();
    await expect(page.locator("input[data-filter=module]")).toHaveValue("Shown");
    await expect(page.locator("select[data-filter=type]")).toHaveValue("int");
    await expect(page.locator("#search")).toHaveValue("count");
    await expect.poll(async () => (await h.shownRows(page)).map(r => r.name).sort()).toEqual(["Count", "Counter"]);
    await expect(page.locator("#count")).toHaveText(/^2 of [\d,]+ variables$/);
  });
});

test("a value that changes flashes, and the flash fades", async ({ page }) => {
  const v = await h.changingDouble();
  await h.open(page);
  const r = await h.only(page, v.module, v.name);
  await expect(r.first()).toHaveAttribute("data-flash", "changed");
  await expect.poll(() => r.first().evaluate(el => el.style.backgroundColor)).toMatch(/^rgba\(/);
  // An edit made elsewhere (by a script) flashes too: it comes through the event stream.
  await h.put("Shown", "Level", "double", 3.75);
  const level = await h.only(page, "Shown", "Level");
  await expect(level.locator(".c-value")).toHaveText("3.75");
  await expect(level).toHaveAttribute("data-flash", /changed|edited/);
  await expect(level).not.toHaveAttribute("data-flash", /.*/, { timeout: 5000 });   // faded
});

test("a plot of two numbers is drawn", async ({ page }) => {
  const v = await h.changingDouble();
  await h.open(page);
  const r = await h.only(page, v.module, v.name);
  await r.first().locator(".c-plot").click();
  await expect(r.first().locator(".c-plot")).toHaveClass(/on/);
  await (await h.only(page, "Shown", "Offset")).locator(".c-plot").click();
  // One series for the double, three for the vector, in the chart and its legend.
  await expect(page.locator("#plot .u-legend .u-series")).toHaveCount(1 + 1 + 3);
  await expect(page.locator("#plot-series button")).toHaveCount(2);
  // The double's line is drawn: the canvas has pixels of its colour.
  await expect.poll(() => page.locator("#plot canvas").evaluate(c => {
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] === 0x5a && d[i + 1] === 0xa9 && d[i + 2] === 0xff) n++;
    return n;
  })).toBeGreaterThan(20);
  // Its history grows with the simulation.
  const points = () => page.evaluate(() => window.__linkStats.plotPoints);
  const before = await points();
  await expect.poll(points).toBeGreaterThan(before);
  await page.locator("#plot-series button").first().click();
  await expect(page.locator("#plot .u-legend .u-series")).toHaveCount(1 + 3);
});

test("the activity log, live, filtered, with the link's reads hidden or shown", async ({ page }) => {
  await h.open(page, "?module=Shown");
  const rows = page.locator("#log tbody tr");
  await expect(rows.first()).toBeVisible();
  const requesters = () => rows.evaluateAll(rs => [...new Set(rs.map(r => r.children[1].textContent))]);
  const modules = () => rows.evaluateAll(rs => [...new Set(rs.map(r => r.children[2].textContent))]);
  expect(await modules()).toEqual(["Shown"]);
  expect(await requesters()).not.toContain("VarnexLink");
  await page.uncheck("#hide-link");
  await expect.poll(requesters).toContain("VarnexLink");
  expect(new URL(page.url()).searchParams.get("links")).toBe("shown");
  // A new entry arrives while the page is open.
  await h.put("Shown", "Fresh", "int", 1);
  await expect(page.locator("#log tbody tr", { hasText: "Fresh" }).first()).toBeVisible();
});

test("names that differ only in where a byte 0x01 sits stay apart, in the table and in the log", async ({ page }) => {
  // Joined with U+0001, Forge\x01A / B and Forge / A\x01B would give one key.
  await h.put("Forge\u0001A", "B", "int", 1);
  await h.put("Forge", "A\u0001B", "int", 2);
  await h.open(page, "?module=forge&links=shown");
  await expect.poll(async () => (await h.shownRows(page)).map(r => [r.module, r.name, r.value]).sort())
    .toEqual([["Forge", "A\\x01B", "2"], ["Forge\\x01A", "B", "1"]]);
  // The link's gets of the two: one entry each (the log keeps one per requester, kind and variable).
  const gets = () => page.locator("#log tbody tr").evaluateAll(rs => rs.map(r => [...r.children].map(c => c.textContent))
    .filter(c => c[0] === "G" && c[1] === "VarnexLink").map(c => [c[2], c[3]]).sort());
  await expect.poll(gets).toEqual([["Forge", "A\\x01B"], ["Forge\\x01A", "B"]]);
});

test.describe("export", () => {
  test("JSON, with the types", async ({ page }) => {
    await h.open(page, "?module=Shown");
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#export-json")]);
    expect(download.suggestedFilename()).toBe("varnex-variables.json");
    const doc = JSON.parse(fs.readFileSync(await download.path(), "utf8"));
    expect(doc.variables.every(v => v.module === "Shown")).toBe(true);
    const byName = Object.fromEntries(doc.variables.map(v => [v.name, v]));
    expect(byName.Count).toMatchObject({ type: "int", value: 7, vessel: { name: "GL-01" } });
    expect(byName.Offset).toMatchObject({ type: "vector", value: [1, 2, 3] });
    expect(byName.Callsign).toMatchObject({ type: "text", value: "Gl\u00e9ise, \"one\"" });
    expect(byName.Count.vessel.handle).toMatch(/^0x[0-9A-F]+$/);
  });

  test("CSV, with the types", async ({ page }) => {
    await h.open(page, "?module=Shown&name=C");
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#export-csv")]);
    expect(download.suggestedFilename()).toBe("varnex-variables.csv");
    const lines = fs.readFileSync(await download.path(), "utf8").split("\r\n");
    expect(lines[0]).toBe("vessel,vessel_handle,module,name,type,value");
    expect(lines).toContainEqual(expect.stringMatching(/^GL-01,0x[0-9A-F]+,Shown,Count,int,7$/));
    expect(lines).toContainEqual(expect.stringMatching(/^GL-01,0x[0-9A-F]+,Shown,Callsign,text,"Gl\u00e9ise, ""one"""$/));
  });
});

test("a frozen view stands still while the simulation runs, and catches up when thawed", async ({ page }) => {
  const v = await h.changingDouble();
  await h.open(page);
  const r = await h.only(page, v.module, v.name);
  await page.click("#freeze");
  await expect(page.locator("#status")).toHaveText(/view frozen/);
  const frozenAt = await r.first().locator(".c-value").textContent();
  const seen = await h.events(page);
  await expect.poll(() => h.events(page)).toBeGreaterThan(seen + 5);     // events go on arriving
  await expect(r.first().locator(".c-value")).toHaveText(frozenAt);
  await page.click("#freeze");
  await expect(page.locator("#status")).toHaveText(/^(live|simulation paused)$/);
  await expect(r.first().locator(".c-value")).not.toHaveText(frozenAt);
});

test("the keys move, edit, plot, search and freeze", async ({ page }) => {
  await h.open(page, "?module=Shown&name=Count");
  await page.focus("#viewport");
  await page.keyboard.press("ArrowDown");
  await expect(page.locator(".row.selected .c-name")).toHaveText("Count");
  await page.keyboard.press("End");
  await expect(page.locator(".row.selected .c-name")).toHaveText("Counter");
  await page.keyboard.press("Home");
  await expect(page.locator(".row.selected .c-name")).toHaveText("Count");
  await page.keyboard.press("p");
  await expect(page.locator("#plot-series button")).toHaveCount(1);
  await page.keyboard.press("Enter");
  const input = page.locator(".row.selected .editor input");
  await expect(input).toBeFocused();
  await page.keyboard.press("Escape");
  await expect(page.locator(".editor")).toHaveCount(0);
  await expect(page.locator("#viewport")).toBeFocused();
  await page.keyboard.press("Enter");
  await page.keyboard.type("11");
  await page.keyboard.press("Control+A");
  await page.keyboard.type("12");
  await page.keyboard.press("Enter");
  await expect(page.locator(".row.selected .c-value")).toHaveText("12");
  expect((await h.stored("Shown", "Count")).value).toBe(12);
  await h.put("Shown", "Count", "int", 7);
  await page.keyboard.press("/");
  await expect(page.locator("#search")).toBeFocused();
  await page.keyboard.press("Escape");
  await page.keyboard.press("f");
  await expect(page.locator("#freeze")).toHaveAttribute("aria-pressed", "true");
});

test("a page refused an event stream (all taken) connects once one is free", async ({ page }) => {
  // Take every stream the link allows: the next is refused with 503.
  const held = [];
  try {
    for (let i = 0; i < 8; i++) {
      const ac = new AbortController();
      const res = await fetch(h.url() + "api/v1/events?hz=1", { signal: ac.signal });
      if (res.status === 503) { await res.body.cancel(); break; }
      expect(res.status).toBe(200);
      held.push(ac);
    }
    expect(held.length).toBeGreaterThan(0);
    await page.goto(h.url());
    await expect(page.locator("#status")).toHaveAttribute("data-state", "offline");
    expect(await page.evaluate(() => window.__linkStats.snapshots)).toBe(0);
    held.pop().abort();
    await expect.poll(() => page.evaluate(() => window.__linkStats.snapshots), { timeout: 15000 }).toBeGreaterThan(0);
    await expect(page.locator("#status")).toHaveAttribute("data-state", "live");
  } finally {
    for (const ac of held) ac.abort();
  }
});
