// SPDX-License-Identifier: GPL-3.0-or-later
// The one render: the pass ranked for the state, then every part of the
// page drawn from the state, each by its own module. A part whose inputs
// are the same as when it was last drawn is left as it is; the parts that
// cost the most (the chart, the next item, the leaders) are worked out
// after the frame that shows the ranking, and render again when they have
// something new to show.
import * as choices from './choices.js';
import * as complete from './complete.js';
import * as curves from './curves.js';
import * as filters from './filters.js';
import * as form from './form.js';
import * as gaps from './gaps.js';
import * as itemstats from './itemstats.js';
import * as leaders from './leaders.js';
import * as order from './order.js';
import * as pins from './pins.js';
import { st } from './state.js';
import * as table from './table.js';
import * as twins from './twins.js';
import * as upgrades from './upgrades.js';

// What the pass was last ranked for: the engine, the settings in force,
// the filter words, the items left out, the item values in force, the
// sort and the folding.
let ranked = [];

// Ranks the pass again when the engine or what it is ranked for differ: a
// new view (shown from the page the state holds: a change that ranks again
// puts it at the first, state.again).
function pass() {
  const kv = st.kv;
  const now = [kv, st.eff, st.words, st.out, st.its, st.sort, st.same];
  if (now.every((x, k) => ranked[k] === x)) return;
  ranked = now;
  const t0 = performance.now();
  kv.settings(st.eff);
  kv.useItems(st.its);
  const { total, visible } = kv.view(st.words, st.out, st.sort, st.same);
  st.armor = Number(kv.values().armor);
  st.list.rest = 0;
  st.view = { total, visible, rows: [], head: [], ms: performance.now() - t0 };
}

// Draws the page from the state: the form, the ranking, the pinned builds
// under the ranking's column labels, the filter and the item rows; then
// the chart, the next item and the leaders, which follow after the frame.
export function render() {
  pass();
  form.draw();
  table.draw();
  twins.draw();
  pins.draw(render);
  gaps.draw();
  filters.draw(render);
  choices.draw();
  itemstats.draw();
  curves.draw(render);
  upgrades.draw();
  complete.draw();
  order.draw();
  leaders.draw(render);
}

// Renders at the start of the next frame, once for every change asked for
// before it; until then the ranking says it is busy. A key typed in a
// field is ranked so: ranked in the key's own task, the new rows would be
// laid out there, for the caret, and again in the frame.
let waiting = false;
export function next() {
  table.busy();
  if (waiting) return;
  waiting = true;
  const run = () => {
    waiting = false;
    render();
  };
  if (document.hidden) run();
  else requestAnimationFrame(run);
}
