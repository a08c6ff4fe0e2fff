// A minimal listing of the variables, kept live by the event stream.
"use strict";
(function () {
  const body = document.querySelector("#variables tbody");
  const status = document.getElementById("status");
  const rows = new Map();
  const key = (v) => v.vessel.handle + "\u0000" + v.module + "\u0000" + v.name;
  function show(v) {
    let tr = rows.get(key(v));
    if (!tr) {
      tr = document.createElement("tr");
      for (let i = 0; i < 5; ++i) tr.appendChild(document.createElement("td"));
      rows.set(key(v), tr);
      body.appendChild(tr);
    }
    const cells = [v.vessel.name === null ? "@" + v.vessel.handle : v.vessel.name, v.module, v.name, v.type,
                   JSON.stringify(v.value)];
    cells.forEach((text, i) => { tr.children[i].textContent = text; });
  }
  const events = new EventSource("/api/v1/events");
  events.addEventListener("snapshot", (e) => {
    const s = JSON.parse(e.data);
    rows.clear();
    body.textContent = "";
    s.variables.forEach(show);
    status.textContent = (s.paused ? "paused" : "running") + " at " + s.time;
  });
  events.addEventListener("changes", (e) => {
    const c = JSON.parse(e.data);
    c.added.forEach(show);
    c.changed.forEach(show);
    c.removed.forEach((r) => { const tr = rows.get(key(r)); if (tr) { tr.remove(); rows.delete(key(r)); } });
    status.textContent = (c.paused ? "paused" : "running") + " at " + c.time;
  });
})();
