// SPDX-License-Identifier: GPL-3.0-or-later
// The next item: for each item not held, the build of the held items and
// that item as the console ranks builds of that size (its 均伤 and
// position as the console's listing shows them), best first, with the gain
// over the held items alone.
'use strict';

const upgrades = (function () {

// Fills the table from the engine, and says which size it ranks.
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
    c[0].textContent = item;
    c[1].textContent = row.name;
    c[2].textContent = row.cells[6];
    c[3].textContent = gain;
    c[4].textContent = row.cells[11];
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

return { draw };
})();
