// SPDX-License-Identifier: GPL-3.0-or-later
// The next item: for each item not held, the build of the held items and
// that item as the console ranks builds of that size (its 均伤 and
// position as the console's listing shows them), best first, with the gain
// over the held items alone.
import { $, afterPaint } from './dom.js';
import { st } from './state.js';

// What the table was last drawn for (the engine, the pass, the items held),
// and which drawing of it after a frame is awaited (a newer drops an older).
let drawn = [], token = 0;

// Draws the table when the pass or the items held differ from those drawn:
// for a new pass after the next frame, behind the chart, since the
// ranking's rows are what an input is for and their frame need not wait
// for this table; for new items held, at once.
export function draw() {
  const [kv, view, own] = drawn;
  if (kv === st.kv && view === st.view && own === st.own) return;
  drawn = [st.kv, st.view, st.own];
  if (kv === st.kv && view === st.view) return fill();
  const mine = ++token;
  $('upgrades').setAttribute('aria-busy', 'true');
  afterPaint(() => {
    if (mine !== token) return;
    fill();
    $('upgrades').setAttribute('aria-busy', 'false');
  });
}

// Fills the table from the engine, and says which size it ranks. A cell is
// written only when its text differs: each new text costs its layout.
function fill() {
  const rows = st.kv.upgrades(st.own);
  const n = st.own.length + 1;
  $('next-note').textContent = (st.own.length ? '已有 ' + st.own.join('、') + '，再加一件：' : '')
    + '按 ' + n + ' 件组合的排名，均伤高的在先。';
  const tbody = $('upgrades').tBodies[0];
  while (tbody.rows.length > rows.length) tbody.lastChild.remove();
  while (tbody.rows.length < rows.length) tbody.append(fresh());
  rows.forEach(({ item, gain, row }, i) => {
    const c = tbody.rows[i].cells;
    [item, row.name, row.cells[6], gain, row.cells[11]].forEach((v, k) => {
      if (c[k].textContent !== v) c[k].textContent = v;
    });
  });
}

// A row of the table: the item as its header, then four cells.
function fresh() {
  const tr = document.createElement('tr');
  const th = document.createElement('th');
  th.scope = 'row';
  tr.append(th);
  for (let i = 0; i < 4; i++) tr.append(document.createElement('td'));
  return tr;
}
