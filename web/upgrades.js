// SPDX-License-Identifier: GPL-3.0-or-later
// The next item: for each item not held, the build of the held items and
// that item as the console ranks builds of that size (its 均伤 and
// position as the console's listing shows them), best first, with the gain
// over the held items alone.
'use strict';

const upgrades = (function () {

// Draws the table again after the next frame, behind the chart: the
// ranking's rows are what an input is for, and the frame that shows them
// no longer waits for this table (a key in 敌方护甲 at 4× slowed CPU, 9 ms
// of script and the table's layout). A newer call drops an older one.
function refresh() {
  const token = ++st.upgrades.token;
  $('upgrades').setAttribute('aria-busy', 'true');
  curves.afterPaint(() => {
    if (token !== st.upgrades.token) return;
    draw();
    $('upgrades').setAttribute('aria-busy', 'false');
  });
}

// Fills the table from the engine, and says which size it ranks. A cell is
// written only when its text differs: each new text costs its layout.
function draw() {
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

return { refresh, draw };
})();
