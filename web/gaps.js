// SPDX-License-Identifier: GPL-3.0-or-later
// Pinned builds against the top: each row of the pinned table ends with the
// difference of its shown 均伤 from the first build of the current view's,
// in points and as a percentage, as the engine works it out; a build of
// another size says it is against a build of the view's size. The
// ranking's rows get no such cell.
import { $ } from './dom.js';
import { explain } from './rows.js';
import { st } from './state.js';

// What the column was last drawn for: the engine, the pass and the pins.
let drawn = [];

// Adds the column to the pinned table's head, and fills it in each row,
// again when the pass or the pins differ.
export function draw() {
  if (drawn[0] === st.kv && drawn[1] === st.view && drawn[2] === st.pins) return;
  drawn = [st.kv, st.view, st.pins];
  const t = $('pinned'), head = t.tHead.rows[0];
  if (head && head.cells.length === 12) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = '与第一';
    explain(th, 'col-gap');
    head.append(th);
  }
  for (const tr of t.tBodies[0].rows) {
    const td = tr.cells[12] || tr.appendChild(document.createElement('td'));
    const g = st.kv.gap(tr.dataset.name);
    const other = tr.dataset.size ? '，' + tr.dataset.size + ' 件对 ' + st.kv.values().n + ' 件' : '';
    td.className = other ? 'gap other' : 'gap';
    td.textContent = g ? g.points + '（' + (g.percent || '—') + other + '）' : '—';
  }
}
