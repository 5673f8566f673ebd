// SPDX-License-Identifier: GPL-3.0-or-later
// Pinned builds against the top: each row of the pinned table ends with the
// difference of its 均伤 from the first build of the current view, in points
// and as a percentage, as the engine works it out. The ranking's rows get
// no such cell.
'use strict';

const gaps = (function () {

// Adds the column to the pinned table's head, and fills it in each row.
function draw() {
  const t = $('pinned'), head = t.tHead.rows[0];
  if (head && head.cells.length === 12) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = '与第一';
    table.explain(th, 'col-gap');
    head.append(th);
  }
  for (const tr of t.tBodies[0].rows) {
    const td = tr.cells[12] || tr.appendChild(document.createElement('td'));
    const g = st.kv.gap(tr.dataset.name);
    td.className = 'gap';
    td.textContent = g ? g.points + '（' + (g.percent || '—') + '）' : '—';
  }
}

return { draw };
})();
