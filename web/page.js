// SPDX-License-Identifier: GPL-3.0-or-later
// The page's start and its passes: the engine started, the controls
// connected, the link's state ranked; then every change that re-ranks
// comes through pass(). Every figure comes from the engine (engine.js);
// the other scripts lay it out.
'use strict';

const page = (function () {

// One whole pass: settings, ranking, filters, items left out, pins, then
// the table and the chart, and the answers that follow the view.
function pass() {
  const kv = st.kv;
  form.apply();
  const total = kv.rank();
  let visible = total;
  for (const w of st.words) {
    visible = kv.filter(w);
    if (visible === 0) break;
  }
  visible = choices.leaveOut(visible);
  st.starts = [0];
  st.view = { total, visible, rows: [] };
  filters.drawPinned();
  table.draw();
  curves.refresh();
  filters.draw();
  choices.draw();
  upgrades.draw();
  leaders.refresh();
  csv.stale();
}

// A change that re-ranks from the first page, recorded in the history as
// a step of its own (push) or in place of the current one.
function change(push) {
  st.all = false;
  pass();
  state.remember(push);
}

// Puts a recorded or linked state on the page and ranks it.
function load(rec) {
  state.put(rec);
  pass();
}

// Starts the engine, reads the start-up values and the link, and draws the
// first ranking with every setting and filter of the link already applied.
async function start() {
  st.kv = await engine.open(createKelvora);
  st.start = { ...st.kv.start };
  form.wire();
  filters.wire();
  choices.wire();
  csv.wire();
  table.wire();
  whole.wire();
  curves.wire();
  window.addEventListener('popstate', e => load(e.state || state.fromLink(location.search)));
  load(state.fromLink(location.search));
  state.remember(false);
  document.documentElement.dataset.ready = 'true';
}

start();

return { change };
})();
