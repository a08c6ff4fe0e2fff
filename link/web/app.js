// The live link's inspector page. Plain script, no framework, no request beyond the link itself.
//
// Model: `vars` holds every variable the event stream told of, by key (vessel handle, module,
// name). Each event changes the model at once; drawing happens at most once a display frame,
// and only the rows in sight are drawn (a table of ten thousand rows would cost more than the
// events themselves). A frozen view stops applying events to the model: they are merged, latest
// value wins, until the view thaws, so that nothing is lost and nothing grows beyond one entry
// a variable. The plot's history is recorded in any case.
//
// Names and texts arrive as strings whose code points are the bytes of the name (U+0000 to
// U+00FF): they are shown with control bytes escaped, and sent back unchanged.
(() => {
"use strict";

// ---------------------------------------------------------------------------------------------
// One row a type: how a value is shown, whether it can be plotted, and its editor.
const NUMBER_WORDS = ["NaN", "Infinity", "-Infinity"];
const TYPES = {
  int:       { plot: 1, show: v => String(v), editor: "int" },
  bool:      { plot: 1, show: v => (v ? "true" : "false"), editor: "bool" },
  double:    { plot: 1, show: v => showNumber(v), editor: "double" },
  vector:    { plot: 3, show: v => "(" + v.map(showNumber).join(", ") + ")", editor: "vector" },
  matrix3:   { plot: 0, show: v => showRows(v), editor: "matrix3" },
  matrix4:   { plot: 0, show: v => showRows(v), editor: "matrix4" },
  handle:    { plot: 0, show: v => (v === null ? "null" : (v.name === null ? "(unnamed) " : escapeBytes(v.name) + "  ") + v.handle), editor: "handle" },
  text:      { plot: 0, show: v => "\u201c" + escapeBytes(v) + "\u201d", editor: "text" },
  struct:    { plot: 0, show: v => "structure at " + v.address, editor: null },
  oldstruct: { plot: 0, show: v => "structure at " + v.address, editor: null },
};
const HISTORY_SECONDS = 300;      // the plot's window of simulation time
const RING_IDLE = 32;             // history kept a variable before it is plotted
const RING_PLOTTED = 8192;        // and while it is
const FADE_MS = 1500;             // a changed value's flash
const TOKEN_KEY = "varnex-link-token";
const LINK_REQUESTER = "VarnexLink";

function showNumber(x) { return String(x); }
function showRows(m) { return "[" + m.map(r => r.map(showNumber).join(" ")).join("; ") + "]"; }
function toNumber(x) { return typeof x === "number" ? x : x === "NaN" ? NaN : x === "Infinity" ? Infinity : x === "-Infinity" ? -Infinity : NaN; }
function escapeBytes(s) {
  if (s === null || s === undefined) return "";
  // eslint-disable-next-line no-control-regex
  return /[\u0000-\u001f\u007f-\u009f\\]/.test(s)
    ? s.replace(/[\u0000-\u001f\u007f-\u009f\\]/g, c => (c === "\\" ? "\\\\" : "\\x" + c.charCodeAt(0).toString(16).padStart(2, "0")))
    : s;
}
// Keys of parts that are any text: the JSON of their list, which no part can forge
// (a separator, even a control character, can be inside a name).
function keyOf(v) { return JSON.stringify([v.vessel.handle, v.module, v.name]); }
function vesselText(ves) { return ves.name === null ? "@" + ves.handle : ves.name; }
function pathOf(rec) {
  // The handle names the vessel whatever its name: a name can begin with '@' or be empty.
  return "/api/v1/variables/" + ["@" + rec.v.vessel.handle, rec.v.module, rec.v.name].map(encodeURIComponent).join("/");
}
const $ = id => document.getElementById(id);

// ---------------------------------------------------------------------------------------------
// State.
const vars = new Map();            // key -> record {key, v, text, lower, changedAt, mark, ring}
let sorted = [];                   // every record, by vessel, module, name
let shown = [];                    // the records the filters let through, in that order
let orderDirty = true, filterDirty = true, drawDirty = true, plotDirty = false;
let selected = null;               // key of the selected row
let editing = null;                // {key, row, inputs} while an editor is open
let frozen = false, pending = null;
let paused = false, online = false, simTime = 0, frame = 0;
const plotted = [];                // keys, in the order added
let chart = null, chartKeys = "";
const logEntries = new Map();      // kind|requester|module|variable|vessel -> entry, oldest first
const edits = [];
const seenEdits = new Set();
const filters = { q: "", vessel: "", module: "", name: "", type: "", value: "" };
let hideLink = true, tab = "log";
// What the page did, for its tests and its benchmark (bench/page_bench.js).
const stats = window.__linkStats = { snapshots: 0, events: 0, changed: 0, added: 0, removed: 0, lastFrame: 0,
                                     handleMs: 0, maxHandleMs: 0, frames: 0, drawMs: 0, maxDrawMs: 0, plotPoints: 0 };

// ---------------------------------------------------------------------------------------------
// The model.
function Ring(capacity, width) {
  this.cap = capacity; this.w = width; this.n = 0; this.head = 0;
  this.t = new Float64Array(capacity); this.y = new Float64Array(capacity * width);
}
Ring.prototype.push = function (t, values) {
  if (this.n && t < this.t[(this.head + this.n - 1) % this.cap]) { this.n = 0; this.head = 0; } // time went back: a new run
  let i;
  if (this.n < this.cap) { i = (this.head + this.n) % this.cap; this.n++; } else { i = this.head; this.head = (this.head + 1) % this.cap; }
  this.t[i] = t;
  for (let c = 0; c < this.w; c++) this.y[i * this.w + c] = values[c];
};
Ring.prototype.grow = function (capacity) {
  const r = new Ring(capacity, this.w);
  const y = new Array(this.w);
  for (let k = Math.max(0, this.n - capacity); k < this.n; k++) {
    const i = (this.head + k) % this.cap;
    for (let c = 0; c < this.w; c++) y[c] = this.y[i * this.w + c];
    r.push(this.t[i], y);
  }
  return r;
};
function samples(v) {
  switch (v.type) {
    case "int": return [v.value];
    case "bool": return [v.value ? 1 : 0];
    case "double": return [toNumber(v.value)];
    case "vector": return v.value.map(toNumber);
    default: return null;
  }
}

// A variable as the page keeps it: v as the link sent it, its texts made when first drawn
// (text, lower: null until then), when it last changed (changedAt, for the flash, and mark:
// "", "edited" or "refused"), since when v holds (since, simulation time) and its history.
function record(v, t) {
  return { key: keyOf(v), v, text: null, lower: null, changedAt: -1e9, mark: "", ring: null, since: t };
}
function describe(rec) {
  if (rec.text === null) {
    const t = TYPES[rec.v.type];
    rec.text = t ? t.show(rec.v.value) : JSON.stringify(rec.v.value);
  }
  return rec.text;
}
function names(rec) {
  if (rec.lower === null) {
    const v = rec.v;
    rec.vesselShown = v.vessel.name === null ? "@" + v.vessel.handle : escapeBytes(v.vessel.name);
    rec.moduleShown = escapeBytes(v.module);
    rec.nameShown = escapeBytes(v.name);
    rec.lower = [rec.vesselShown.toLowerCase(), rec.moduleShown.toLowerCase(), rec.nameShown.toLowerCase()];
  }
  return rec.lower;
}

// History goes on whether or not the view is frozen.
function remember(rec, v, t) {
  const width = TYPES[v.type] ? TYPES[v.type].plot : 0;
  if (!width) return;
  if (rec.ring === null || rec.ring.w !== width) {
    rec.ring = new Ring(plotted.includes(rec.key) ? RING_PLOTTED : RING_IDLE, width);
    if (rec.v.type === v.type && rec.v !== v) rec.ring.push(rec.since, samples(rec.v));
  }
  rec.ring.push(t, samples(v));
  if (plotted.includes(rec.key)) plotDirty = true;
}

function applyChange(v, t, now, mark) {
  const key = keyOf(v);
  const rec = vars.get(key);
  if (rec === undefined) {
    const r = record(v, t);
    vars.set(key, r);
    orderDirty = true;
    r.changedAt = now; r.mark = mark;
    return;
  }
  if (rec.v.type !== v.type) rec.ring = null;
  else if (mark === "" && sameValue(rec.v.value, v.value)) { rec.v = v; return; }   // the echo of an edit, say
  rec.v = v; rec.text = null; rec.since = t;
  rec.changedAt = now; rec.mark = mark;
  if (filters.value) filterDirty = true;
}
function sameValue(a, b) {
  if (a === b) return true;
  return typeof a === "object" && typeof b === "object" && JSON.stringify(a) === JSON.stringify(b);
}
function applyRemove(r) {
  const key = keyOf(r);
  if (vars.delete(key)) orderDirty = true;
  const p = plotted.indexOf(key);
  if (p >= 0) { plotted.splice(p, 1); plotDirty = true; }
}
function applySnapshot(s) {
  const now = performance.now();
  const seen = new Set();
  for (const v of s.variables) {
    const key = keyOf(v);
    seen.add(key);
    const rec = vars.get(key);
    if (rec === undefined) { vars.set(key, record(v, s.time)); orderDirty = true; }
    else if (!sameValue(rec.v.value, v.value) || rec.v.type !== v.type) applyChange(v, s.time, now, "");
    else rec.v = v;
  }
  for (const key of [...vars.keys()]) if (!seen.has(key)) applyRemove(vars.get(key).v);
  filterDirty = true;
}

function onSnapshot(s) {
  stats.snapshots++;
  for (const v of s.variables) { const rec = vars.get(keyOf(v)); if (rec) remember(rec, v, s.time); }
  status(s);
  if (frozen) { pending = { snapshot: s, changes: new Map(), removed: new Map() }; return; }
  applySnapshot(s);
  drawDirty = true;
  loadLog();
}
function onChanges(c, t0) {
  stats.events++;
  stats.changed += c.changed.length; stats.added += c.added.length; stats.removed += c.removed.length;
  stats.lastFrame = c.frame;
  for (const v of c.changed) { const rec = vars.get(keyOf(v)); if (rec) remember(rec, v, c.time); }
  if (frozen) {
    for (const v of c.added.concat(c.changed)) { pending.changes.set(keyOf(v), v); pending.removed.delete(keyOf(v)); }
    for (const r of c.removed) { pending.removed.set(keyOf(r), r); pending.changes.delete(keyOf(r)); }
  } else {
    for (const v of c.added) applyChange(v, c.time, t0, "");
    for (const v of c.changed) applyChange(v, c.time, t0, "");
    for (const r of c.removed) applyRemove(r);
    drawDirty = true;
  }
  // The log and the edits are the link's records: they are kept in full, frozen or not.
  if (c.logRestarted) { logEntries.clear(); logDirty = true; }     // the core's log was emptied: this is all of it
  if (c.log && c.log.length) addLog(c.log, true);
  if (c.edits && c.edits.length) addEdits(c.edits);
  status(c);
}
function thaw() {
  const p = pending; pending = null;
  if (p === null) return;
  if (p.snapshot) { applySnapshot(p.snapshot); loadLog(); }
  const now = performance.now();
  for (const v of p.changes.values()) applyChange(v, simTime, now, "");
  for (const r of p.removed.values()) applyRemove(r);
  drawDirty = true;
}

// ---------------------------------------------------------------------------------------------
// The connection.
let source = null;
function connect() {
  source = new EventSource("/api/v1/events?hz=20");
  source.addEventListener("snapshot", e => { online = true; onSnapshot(JSON.parse(e.data)); });
  source.addEventListener("changes", e => {
    const t0 = performance.now();
    onChanges(JSON.parse(e.data), t0);
    const ms = performance.now() - t0;       // parsing included
    stats.handleMs += ms;
    if (ms > stats.maxHandleMs) stats.maxHandleMs = ms;
  });
  // EventSource connects again by itself after a lost connection, but not after a refusal
  // (the link's fifth stream gets 503): then the page tries again itself, every two seconds.
  source.onerror = () => {
    online = false; showStatus();
    if (source.readyState === EventSource.CLOSED) { source.close(); setTimeout(connect, 2000); }
  };
}
function showVersion() {
  fetch("/api/v1/version").then(r => r.json()).then(v => {
    $("version").textContent = "link " + v.link + " \u00b7 " + v.core;
  }).catch(() => {});
}
function status(s) {
  if ("paused" in s) paused = s.paused;
  if ("time" in s) simTime = s.time;
  if ("frame" in s) frame = s.frame;
  showStatus();
}
function showStatus() {
  const b = $("status");
  const state = !online ? "offline" : frozen ? "frozen" : paused ? "paused" : "live";
  const words = { offline: "offline", frozen: paused ? "view frozen · simulation paused" : "view frozen", paused: "simulation paused", live: "live" };
  if (b.dataset.state !== state || b.textContent !== words[state]) { b.dataset.state = state; b.textContent = words[state]; }
  $("simtime").textContent = "t = " + simTime.toFixed(2) + " s · frame " + frame;
}

let logLoading = false;
function loadLog() {
  if (logLoading) return;
  logLoading = true;
  fetch("/api/v1/log").then(r => r.json()).then(l => {
    logEntries.clear();
    addLog(l.entries, false);
    addEdits(l.edits);
  }).catch(() => {}).finally(() => { logLoading = false; });
}
function logKey(e) { return JSON.stringify([e.kind, e.requester, e.module, e.variable, e.vessel]); }
// The core keeps one entry per requester, kind and key: a new one of the same takes the old one's place.
function addLog(entries, newestLast) {
  const list = newestLast ? entries : entries.slice().reverse();
  for (const e of list) { const k = logKey(e); logEntries.delete(k); logEntries.set(k, e); }
  logDirty = true;
}
function addEdits(list) {
  for (const e of list) {
    const k = JSON.stringify(e);
    if (seenEdits.has(k)) continue;
    seenEdits.add(k); edits.push(e);
  }
  logDirty = true;
}

// ---------------------------------------------------------------------------------------------
// Filters, kept in the address.
function readAddress() {
  const p = new URLSearchParams(location.search);
  for (const f of Object.keys(filters)) filters[f] = p.get(f) || "";
  hideLink = p.get("links") !== "shown";
  tab = p.get("tab") === "edits" ? "edits" : "log";
  const token = p.get("token");
  if (token) {
    sessionStorage.setItem(TOKEN_KEY, token.trim());
    p.delete("token");        // not left in the address bar, its history or a bookmark
  }
  writeAddress(p);
}
function writeAddress(p) {
  p = p || new URLSearchParams();
  for (const f of Object.keys(filters)) { if (filters[f]) p.set(f, filters[f]); else p.delete(f); }
  if (hideLink) p.delete("links"); else p.set("links", "shown");
  if (tab === "edits") p.set("tab", "edits"); else p.delete("tab");
  const q = p.toString();
  const url = location.pathname + (q ? "?" + q : "") + location.hash;
  if (url !== location.pathname + location.search + location.hash) history.replaceState(null, "", url);
}
function words(s) { return s.toLowerCase().split(/\s+/).filter(Boolean); }
function passes(rec, f) {
  const [ves, mod, nam] = names(rec);
  if (f.vessel && !ves.includes(f.vessel)) return false;
  if (f.module && !mod.includes(f.module)) return false;
  if (f.name && !nam.includes(f.name)) return false;
  if (f.type && rec.v.type !== f.type) return false;
  if (f.value && !describe(rec).toLowerCase().includes(f.value)) return false;
  for (const w of f.q) if (!ves.includes(w) && !mod.includes(w) && !nam.includes(w)) return false;
  return true;
}
function lowered() {
  return { vessel: filters.vessel.toLowerCase(), module: filters.module.toLowerCase(), name: filters.name.toLowerCase(),
           type: filters.type, value: filters.value.toLowerCase(), q: words(filters.q) };
}
function refilter() {
  if (orderDirty) {
    sorted = [...vars.values()];
    const cmp = (a, b) => (a < b ? -1 : a > b ? 1 : 0);
    sorted.sort((a, b) => cmp(vesselText(a.v.vessel), vesselText(b.v.vessel)) || cmp(a.v.vessel.handle, b.v.vessel.handle) ||
                          cmp(a.v.module, b.v.module) || cmp(a.v.name, b.v.name));
    orderDirty = false; filterDirty = true;
  }
  if (filterDirty) {
    const f = lowered();
    shown = sorted.filter(r => passes(r, f));
    filterDirty = false;
    $("count").textContent = shown.length.toLocaleString("en") + " of " + sorted.length.toLocaleString("en") + " variables";
  }
}
function logPasses(e, f) {
  if (hideLink && e.requester === LINK_REQUESTER) return false;
  const ves = escapeBytes(e.vessel).toLowerCase(), mod = escapeBytes(e.module).toLowerCase(), nam = escapeBytes(e.variable).toLowerCase();
  if (f.vessel && !ves.includes(f.vessel)) return false;
  if (f.module && !mod.includes(f.module)) return false;
  if (f.name && !nam.includes(f.name)) return false;
  const req = escapeBytes(e.requester).toLowerCase();
  for (const w of f.q) if (!ves.includes(w) && !mod.includes(w) && !nam.includes(w) && !req.includes(w)) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// The table: a pool of row elements laid over the rows in sight.
const viewport = $("viewport"), rowsEl = $("rows"), spacer = $("spacer");
const pool = [];
const ROW = parseFloat(getComputedStyle(document.documentElement).getPropertyValue("--row")) || 24;
function makeRow() {
  const el = document.createElement("div");
  el.className = "row"; el.setAttribute("role", "row");
  for (const c of ["plot", "vessel", "module", "name", "type", "value"]) {
    const s = document.createElement("span"); s.className = "c-" + c; s.setAttribute("role", "gridcell"); el.appendChild(s);
  }
  el.cells = el.children;
  el.addEventListener("click", e => {
    const rec = vars.get(el.dataset.key);
    if (!rec) return;
    select(rec.key, false);
    if (e.target.classList.contains("c-plot")) togglePlot(rec.key);
  });
  el.addEventListener("dblclick", e => {
    if (e.target.closest(".editor")) return;
    const rec = vars.get(el.dataset.key);
    if (rec) startEdit(rec.key);
  });
  rowsEl.appendChild(el);
  return el;
}
function setText(el, text) { if (el.textContent !== text) el.textContent = text; }
function draw(now) {
  refilter();
  spacer.style.height = shown.length * ROW + "px";
  const first = Math.max(0, Math.floor(viewport.scrollTop / ROW) - 2);
  const count = Math.ceil(viewport.clientHeight / ROW) + 5;
  let flashing = false;
  for (let i = 0; i < count; i++) {
    const rec = shown[first + i];
    const el = pool[i] || (pool[i] = makeRow());
    if (!rec) { el.hidden = true; continue; }
    el.hidden = false;
    if (el.dataset.key !== rec.key) {
      if (editing && editing.row === el) cancelEdit();
      el.dataset.key = rec.key;
    }
    el.style.transform = "translateY(" + (first + i) * ROW + "px)";
    names(rec);
    const c = el.cells;
    const plottable = TYPES[rec.v.type] && TYPES[rec.v.type].plot;
    setText(c[0], plottable ? (plotted.includes(rec.key) ? "\u25cf" : "\u25e6") : "");
    c[0].classList.toggle("on", plotted.includes(rec.key));
    setText(c[1], rec.vesselShown); c[1].title = rec.v.vessel.handle;
    setText(c[2], rec.moduleShown);
    setText(c[3], rec.nameShown);
    setText(c[4], rec.v.type);
    if (!(editing && editing.row === el)) { setText(c[5], describe(rec)); c[5].title = c[5].textContent; }
    el.classList.toggle("selected", rec.key === selected);
    const age = now - rec.changedAt;
    if (age < FADE_MS) {
      el.style.backgroundColor = "rgba(" + colourOf(rec.mark) + ", " + (0.4 * (1 - age / FADE_MS)).toFixed(3) + ")";
      el.dataset.flash = rec.mark || "changed";
      flashing = true;
    } else if (el.dataset.flash) {
      el.style.backgroundColor = ""; delete el.dataset.flash;
    }
  }
  for (let i = count; i < pool.length; i++) pool[i].hidden = true;
  return flashing;
}
// rgba() needs the numbers: the custom properties hold "r, g, b".
const rootStyle = getComputedStyle(document.documentElement);
const COLOURS = {};
for (const m of ["edited", "refused", "flash"]) COLOURS[m] = rootStyle.getPropertyValue("--" + m).trim();
function colourOf(mark) { return COLOURS[mark === "edited" || mark === "refused" ? mark : "flash"]; }

let logDirty = true;
function drawLog() {
  const f = lowered();
  const rows = [];
  let n = 0, more = 0;
  if (tab === "log") {
    const all = [...logEntries.values()];
    for (let i = all.length - 1; i >= 0; i--) {
      const e = all[i];
      if (!logPasses(e, f)) continue;
      if (n++ >= 500) { more++; continue; }
      rows.push("<tr class=\"" + (e.success ? "" : "failed") + "\"><td>" + esc(e.kind) + "</td><td>" + esc(e.requester) + "</td><td>" +
        esc(e.module) + "</td><td>" + esc(e.variable) + "</td><td>" + esc(e.vessel) + "</td><td>" + (e.success ? "ok" : "failed") + "</td></tr>");
    }
    $("log").innerHTML = "<table><thead><tr><th>Kind</th><th>Requester</th><th>Module</th><th>Variable</th><th>Vessel</th><th>Result</th></tr></thead><tbody>" +
      rows.join("") + "</tbody></table>" + (more ? "<div class=\"more\">" + more + " older entries not shown</div>" : "");
  } else {
    for (let i = edits.length - 1; i >= 0; i--) {
      const e = edits[i];
      const ves = typeof e.vessel === "object" && e.vessel !== null ? vesselText(e.vessel) : e.vessel;
      const shownValue = e.what === "delete" ? "" : TYPES[e.type] ? TYPES[e.type].show(e.value) : JSON.stringify(e.value);
      rows.push("<tr><td>" + (typeof e.time === "number" ? e.time.toFixed(2) : esc(e.time)) + "</td><td>" + esc(e.wall) + "</td><td>" + esc(e.what) + "</td><td>" +
        esc(ves) + "</td><td>" + esc(e.module) + "</td><td>" + esc(e.name) + "</td><td>" + esc(e.type) + "</td><td>" + esc(shownValue) + "</td></tr>");
    }
    $("edits").innerHTML = "<table><thead><tr><th>Time</th><th>Wall clock</th><th>Edit</th><th>Vessel</th><th>Module</th><th>Name</th><th>Type</th><th>Value</th></tr></thead><tbody>" +
      rows.join("") + "</tbody></table>" + (edits.length ? "" : "<div class=\"more\">No edits through the link yet.</div>");
  }
}
function esc(s) {
  return escapeBytes(s === null || s === undefined ? "" : String(s)).replace(/[&<>"]/g, c => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", "\"": "&quot;" })[c]);
}

// ---------------------------------------------------------------------------------------------
// The plot.
function togglePlot(key) {
  const rec = vars.get(key);
  if (!rec || !(TYPES[rec.v.type] && TYPES[rec.v.type].plot)) return;
  const i = plotted.indexOf(key);
  if (i >= 0) plotted.splice(i, 1);
  else {
    plotted.push(key);
    if (rec.ring === null) { rec.ring = new Ring(RING_PLOTTED, TYPES[rec.v.type].plot); rec.ring.push(rec.since, samples(rec.v)); }
    else rec.ring = rec.ring.grow(RING_PLOTTED);
  }
  plotDirty = true; drawDirty = true;
}
function seriesLabel(rec, c) {
  names(rec);
  return rec.vesselShown + " " + rec.moduleShown + " " + rec.nameShown + (rec.ring.w > 1 ? "." + "xyz"[c] : "");
}
const PALETTE = ["#5aa9ff", "#ffb347", "#7ee081", "#ff6f91", "#c39bff", "#4dd6d6", "#f5e26b", "#ff8a5b"];
function plotData() {
  // x: the union of the plotted variables' sample times in the window, and now; each series
  // holds its value as of each x (a variable keeps its value until it changes).
  const recs = plotted.map(k => vars.get(k)).filter(r => r && r.ring);
  const from = simTime - HISTORY_SECONDS;
  const times = [];
  for (const r of recs) {
    const g = r.ring;
    for (let k = 0; k < g.n; k++) { const t = g.t[(g.head + k) % g.cap]; if (t >= from) times.push(t); }
  }
  times.push(simTime);
  times.sort((a, b) => a - b);
  const xs = [];
  for (const t of times) if (!xs.length || xs[xs.length - 1] !== t) xs.push(t);
  const data = [xs];
  const labels = [];
  for (const r of recs) {
    const g = r.ring;
    for (let c = 0; c < g.w; c++) {
      const ys = new Array(xs.length);
      let k = 0, last = null;
      for (let j = 0; j < xs.length; j++) {
        while (k < g.n && g.t[(g.head + k) % g.cap] <= xs[j]) { const y = g.y[((g.head + k) % g.cap) * g.w + c]; last = Number.isFinite(y) ? y : null; k++; }
        ys[j] = k === 0 ? null : last;
      }
      data.push(ys);
      labels.push(seriesLabel(r, c));
    }
  }
  return { data, labels, recs };
}
function drawPlot() {
  const holder = $("plot");
  const chips = $("plot-series");
  if (!plotted.length) {
    if (chart) { chart.destroy(); chart = null; chartKeys = ""; }
    if (!holder.querySelector(".hint")) holder.innerHTML = "<p class=\"muted hint\">Click \u25e6 beside a number to plot its history (the last five minutes).</p>";
    chips.textContent = "";
    return;
  }
  const { data, labels, recs } = plotData();
  stats.plotPoints = data[0].length;
  const keys = JSON.stringify([recs.map(r => r.key), labels]);
  if (!chart || keys !== chartKeys || typeof uPlot === "undefined") {
    if (chart) chart.destroy();
    holder.textContent = "";
    chips.textContent = "";
    for (const r of recs) {
      const b = document.createElement("button");
      names(r);
      b.textContent = r.nameShown + " \u00d7"; b.title = "Stop plotting " + seriesLabel(r, 0).replace(/\.x$/, "");
      b.addEventListener("click", () => togglePlot(r.key));
      chips.appendChild(b);
    }
    if (typeof uPlot === "undefined") { holder.textContent = "The plot library did not load."; return; }
    const series = [{ label: "t (s)" }].concat(labels.map((l, i) => ({ label: l, stroke: PALETTE[i % PALETTE.length], width: 1.5, spanGaps: false })));
    chart = new uPlot({
      width: Math.max(260, holder.clientWidth - 8), height: 220, series,
      scales: { x: { time: false } },
      axes: [{ stroke: "#8a93a1", grid: { stroke: "#2b313b" } }, { stroke: "#8a93a1", grid: { stroke: "#2b313b" }, size: 60 }],
      legend: { live: true }, cursor: { drag: { x: false, y: false } },
    }, data, holder);
    chartKeys = keys;
  } else {
    chart.setData(data);
  }
}
window.addEventListener("resize", () => { if (chart) chart.setSize({ width: Math.max(260, $("plot").clientWidth - 8), height: 220 }); drawDirty = true; });

// ---------------------------------------------------------------------------------------------
// Drawing, at most once a display frame; the plot at most ten times a second.
let lastPlot = 0, flashing = false;
function frameLoop(now) {
  requestAnimationFrame(frameLoop);      // first: a fault in drawing must not stop the page
  const t0 = performance.now();
  if (drawDirty || flashing || filterDirty || orderDirty) { drawDirty = false; flashing = draw(now); }
  if (logDirty && !frozen) { logDirty = false; drawLog(); }
  if (plotDirty && !frozen && now - lastPlot > 100) { plotDirty = false; lastPlot = now; drawPlot(); }
  showStatus();
  const ms = performance.now() - t0;
  stats.frames++; stats.drawMs += ms;
  if (ms > stats.maxDrawMs) stats.maxDrawMs = ms;
}

// ---------------------------------------------------------------------------------------------
// Selection and the keys.
function select(key, scroll) {
  selected = key; drawDirty = true;
  if (!scroll) return;
  refilter();
  const i = shown.findIndex(r => r.key === key);
  if (i < 0) return;
  const top = i * ROW, bottom = top + ROW;
  if (top < viewport.scrollTop) viewport.scrollTop = top;
  else if (bottom > viewport.scrollTop + viewport.clientHeight) viewport.scrollTop = bottom - viewport.clientHeight;
}
function move(delta) {
  refilter();
  if (!shown.length) return;
  let i = shown.findIndex(r => r.key === selected);
  i = i < 0 ? (delta > 0 ? 0 : shown.length - 1) : Math.min(shown.length - 1, Math.max(0, i + delta));
  select(shown[i].key, true);
}
viewport.addEventListener("keydown", e => {
  if (e.target !== viewport) return;
  const page = Math.max(1, Math.floor(viewport.clientHeight / ROW) - 1);
  const keys = {
    ArrowDown: () => move(1), ArrowUp: () => move(-1), PageDown: () => move(page), PageUp: () => move(-page),
    Home: () => move(-Infinity), End: () => move(Infinity),
    Enter: () => selected && startEdit(selected), p: () => selected && togglePlot(selected), " ": () => selected && togglePlot(selected),
    Delete: () => selected && removeVariable(selected), Escape: () => { selected = null; drawDirty = true; },
  };
  const k = keys[e.key];
  if (k) { e.preventDefault(); k(); }
});
viewport.addEventListener("scroll", () => { drawDirty = true; }, { passive: true });
document.addEventListener("keydown", e => {
  const typing = e.target.closest && e.target.closest("input, select, textarea, dialog");
  if (typing || e.ctrlKey || e.metaKey || e.altKey) return;
  if (e.key === "/") { e.preventDefault(); $("search").focus(); }
  else if (e.key === "f" || e.key === "F") { e.preventDefault(); setFrozen(!frozen); }
  else if (e.key === "Escape" && document.activeElement !== viewport) viewport.focus();
});
$("search").addEventListener("keydown", e => { if (e.key === "Escape" || e.key === "ArrowDown") { e.preventDefault(); viewport.focus(); if (e.key === "ArrowDown") move(1); } });

function setFrozen(on) {
  frozen = on;
  $("freeze").setAttribute("aria-pressed", String(on));
  $("freeze").textContent = on ? "Thaw" : "Freeze";
  if (on) pending = { snapshot: null, changes: new Map(), removed: new Map() };
  else { thaw(); logDirty = true; plotDirty = true; }
  // Drawn at once, with the status: what shows when "frozen" does is what stays.
  drawDirty = false;
  flashing = draw(performance.now());
  showStatus();
}
$("freeze").addEventListener("click", () => setFrozen(!frozen));

// ---------------------------------------------------------------------------------------------
// Edits.
function toast(text, bad) {
  const t = $("toast");
  t.textContent = text; t.classList.toggle("bad", !!bad); t.classList.add("show");
  clearTimeout(toast.timer);
  toast.timer = setTimeout(() => t.classList.remove("show"), bad ? 6000 : 2500);
}
function askToken(message) {
  return new Promise(resolve => {
    const d = $("token-dialog");
    $("token-error").textContent = message || "";
    $("token-input").value = "";
    d.returnValue = "";
    d.onclose = () => {
      const token = $("token-input").value.trim();
      if (d.returnValue === "ok" && token) { sessionStorage.setItem(TOKEN_KEY, token); resolve(token); } else resolve(null);
    };
    d.showModal();
    $("token-input").focus();
  });
}
$("token-button").addEventListener("click", () => askToken(sessionStorage.getItem(TOKEN_KEY) ? "A token is set for this tab; a new one replaces it." : ""));

// Sends an edit or a deletion; asks for the token first, and again when it is refused.
async function send(method, rec, body) {
  let token = sessionStorage.getItem(TOKEN_KEY);
  let message = "";
  for (;;) {
    if (!token) token = await askToken(message);
    if (!token) return null;
    const init = { method, headers: { Authorization: "Bearer " + token } };
    if (body !== undefined) { init.headers["Content-Type"] = "application/json"; init.body = JSON.stringify(body); }
    let res;
    try { res = await fetch(pathOf(rec), init); } catch (err) { return { ok: false, error: "the link cannot be reached" }; }
    let answer = null;
    try { answer = await res.json(); } catch (err) { answer = null; }
    if (res.status === 401) { sessionStorage.removeItem(TOKEN_KEY); token = null; message = "The link refused that token."; continue; }
    if (!res.ok) return { ok: false, status: res.status, error: (answer && answer.error) || res.statusText };
    return { ok: true, answer };
  }
}
function flag(rec, mark) { rec.changedAt = performance.now(); rec.mark = mark; drawDirty = true; }
async function removeVariable(key) {
  const rec = vars.get(key);
  if (!rec) return;
  names(rec);
  if (!window.confirm("Delete " + rec.vesselShown + " " + rec.moduleShown + " " + rec.nameShown + "?")) return;
  const r = await send("DELETE", rec);
  if (r === null) return;
  if (!r.ok) { flag(rec, "refused"); toast("Not deleted: " + r.error, true); return; }
  toast("Deleted " + rec.nameShown);
}

// One row a type: the inputs of its editor, and how their text becomes a value (or throws the reason).
function parseDouble(text) {
  const t = text.trim();
  if (NUMBER_WORDS.includes(t)) return t;
  if (/^(nan)$/i.test(t)) return "NaN";
  if (/^[-+]?(inf|infinity)$/i.test(t)) return t.startsWith("-") ? "-Infinity" : "Infinity";
  if (t === "" || !/^[-+]?(\d+\.?\d*|\.\d+)(e[-+]?\d+)?$/i.test(t)) throw new Error("not a number: " + (t || "(empty)"));
  const x = Number(t);
  if (!Number.isFinite(x)) return x > 0 ? "Infinity" : "-Infinity";
  return x;
}
function textOf(x) { return typeof x === "number" ? String(x) : x; }
function checkBytes(t, what) {
  for (const ch of t) if (ch.codePointAt(0) > 0xff) throw new Error(what + " can hold only the characters U+0000 to U+00FF (one byte each): " + ch);
  return t;
}
const EDITORS = {
  int: { fields: v => [[String(v)]], parse: ([[t]]) => {
    if (!/^\s*[-+]?\d+\s*$/.test(t)) throw new Error("not a whole number: " + (t || "(empty)"));
    const n = Number(t);
    if (n < -2147483648 || n > 2147483647) throw new Error("out of the range of an int: " + t.trim());
    return n;
  } },
  double: { fields: v => [[textOf(v)]], parse: ([[t]]) => parseDouble(t) },
  bool: { fields: v => [[v ? "true" : "false"]], choices: ["true", "false"], parse: ([[t]]) => t === "true" },
  vector: { fields: v => [v.map(textOf)], parse: rows => rows[0].map(parseDouble) },
  matrix3: { fields: v => v.map(r => r.map(textOf)), parse: rows => rows.map(r => r.map(parseDouble)) },
  matrix4: { fields: v => v.map(r => r.map(textOf)), parse: rows => rows.map(r => r.map(parseDouble)) },
  // The core takes a null handle for a deletion: the link refuses it, and so does the editor.
  handle: { fields: v => [[v === null || v.name === null ? "" : v.name]], wide: true, placeholder: "an object's name",
            parse: ([[t]]) => {
              if (t === "") throw new Error("A handle names an object: the null handle cannot be stored (Del deletes the variable)");
              return { name: checkBytes(t, "A name") };
            } },
  text: { fields: v => [[v]], wide: true, parse: ([[t]]) => checkBytes(t, "A text") },
};
function startEdit(key) {
  const rec = vars.get(key);
  if (!rec) return;
  const ed = TYPES[rec.v.type] && EDITORS[TYPES[rec.v.type].editor];
  names(rec);
  if (!ed) { flag(rec, "refused"); toast("A " + rec.v.type + " cannot be edited: structure addresses are opaque.", true); return; }
  if (editing) cancelEdit();
  select(key, true);
  draw(performance.now());
  const row = pool.find(el => !el.hidden && el.dataset.key === key);
  if (!row) return;
  const cell = row.cells[5];
  cell.textContent = "";
  const form = document.createElement("form");
  form.className = "editor";
  const grid = document.createElement("div");
  grid.className = "grid";
  const values = ed.fields(rec.v.value);
  grid.style.gridTemplateColumns = "repeat(" + values[0].length + ", auto)";
  const inputs = values.map(r => r.map(text => {
    let input;
    if (ed.choices) {
      input = document.createElement("select");
      for (const c of ed.choices) { const o = document.createElement("option"); o.value = o.textContent = c; input.appendChild(o); }
      input.value = text;
    } else {
      input = document.createElement("input");
      input.value = text;
      input.spellcheck = false; input.autocomplete = "off";
      if (ed.wide) input.className = "wide";
      if (ed.placeholder) input.placeholder = ed.placeholder;
    }
    grid.appendChild(input);
    return input;
  }));
  if (ed.wide) grid.style.gridTemplateColumns = "1fr";
  grid.style.flex = "1";
  form.appendChild(grid);
  const ok = document.createElement("button"); ok.type = "submit"; ok.textContent = "Set"; form.appendChild(ok);
  const no = document.createElement("button"); no.type = "button"; no.textContent = "Cancel"; form.appendChild(no);
  cell.appendChild(form);
  row.classList.add("editing");
  editing = { key, row, inputs };
  form.addEventListener("keydown", e => { if (e.key === "Escape") { e.preventDefault(); e.stopPropagation(); cancelEdit(); viewport.focus(); } else e.stopPropagation(); });
  no.addEventListener("click", () => { cancelEdit(); viewport.focus(); });
  form.addEventListener("submit", async e => {
    e.preventDefault();
    let value;
    for (const i of inputs.flat()) i.classList.remove("bad");
    try {
      value = ed.parse(inputs.map(r => r.map(i => i.value)));
    } catch (err) {
      toast(err.message, true);
      for (const i of inputs.flat()) { try { ed.parse([[i.value]]); } catch (_) { i.classList.add("bad"); } }
      return;
    }
    const type = rec.v.type;
    const r = await send("PUT", rec, { type, value });
    if (r === null) return;
    const now = vars.get(key);
    if (!r.ok) {
      if (now) flag(now, "refused");
      toast("Refused" + (r.status ? " (" + r.status + ")" : "") + ": " + r.error, true);
      return;
    }
    cancelEdit();
    viewport.focus();
    const v = r.answer;
    if (v && v.vessel) {
      const target = vars.get(keyOf(v));
      if (target && !frozen) { applyChange(v, simTime, performance.now(), "edited"); }
      else if (target) flag(target, "edited");
    }
    toast("Set " + rec.nameShown);
  });
  (inputs[0][0]).focus();
  if (inputs[0][0].select) inputs[0][0].select();
}
function cancelEdit() {
  if (!editing) return;
  const { row } = editing;
  editing = null;
  row.classList.remove("editing");
  row.cells[5].textContent = "";
  drawDirty = true;
}

// ---------------------------------------------------------------------------------------------
// Export: what the table lists (everything, with no filter set), with the types.
function download(name, type, text) {
  const a = document.createElement("a");
  a.href = URL.createObjectURL(new Blob([text], { type }));
  a.download = name;
  document.body.appendChild(a); a.click(); a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}
function csvField(s) { s = String(s); return /[",\r\n]/.test(s) ? "\"" + s.replace(/"/g, "\"\"") + "\"" : s; }
function csvValue(v) {
  switch (v.type) {
    case "int": case "bool": case "text": return String(v.value);
    case "double": return String(v.value);
    case "handle": return v.value === null ? "" : v.value.name === null ? v.value.handle : v.value.name;
    default: return JSON.stringify(v.value);
  }
}
function exported() { refilter(); return shown.map(r => r.v); }
$("export-json").addEventListener("click", () => {
  const doc = { time: simTime, frame, paused, frozen, variables: exported() };
  download("varnex-variables.json", "application/json", JSON.stringify(doc, null, 1) + "\n");
});
$("export-csv").addEventListener("click", () => {
  const lines = ["vessel,vessel_handle,module,name,type,value"];
  for (const v of exported()) lines.push([v.vessel.name === null ? "" : v.vessel.name, v.vessel.handle, v.module, v.name, v.type, csvValue(v)].map(csvField).join(","));
  download("varnex-variables.csv", "text/csv", lines.join("\r\n") + "\r\n");
});

// ---------------------------------------------------------------------------------------------
// Start.
function setTab(t) {
  tab = t;
  for (const b of document.querySelectorAll("[role=tab]")) b.setAttribute("aria-selected", String(b.dataset.tab === t));
  $("log").hidden = t !== "log"; $("edits").hidden = t !== "edits";
  logDirty = true; writeAddress(new URLSearchParams(location.search));
}
function start() {
  readAddress();
  const typeSelect = document.querySelector("select[data-filter=type]");
  for (const t of Object.keys(TYPES)) { const o = document.createElement("option"); o.value = o.textContent = t; typeSelect.appendChild(o); }
  for (const input of document.querySelectorAll("[data-filter]")) {
    const f = input.dataset.filter;
    input.value = filters[f];
    input.addEventListener("input", () => {
      filters[f] = input.value; filterDirty = true; drawDirty = true; logDirty = true;
      writeAddress(new URLSearchParams(location.search));
    });
  }
  const search = $("search");
  search.value = filters.q;
  search.addEventListener("input", () => { filters.q = search.value; filterDirty = true; drawDirty = true; logDirty = true; writeAddress(new URLSearchParams(location.search)); });
  const hide = $("hide-link");
  hide.checked = hideLink;
  hide.addEventListener("change", () => { hideLink = hide.checked; logDirty = true; writeAddress(new URLSearchParams(location.search)); });
  for (const b of document.querySelectorAll("[role=tab]")) b.addEventListener("click", () => setTab(b.dataset.tab));
  setTab(tab);
  connect();
  showVersion();
  requestAnimationFrame(frameLoop);
}
start();
})();
