// SPDX-License-Identifier: GPL-3.0-or-later
// The next item: the held build's own row first (its 均伤 and position as
// the console ranks builds of its size), then for each item neither held
// nor left out the build of the held items and that item as the console
// ranks builds of that size, best first, with the gain of its shown 均伤
// over the held build's.
import { $, afterPaint } from './dom.js';
import { st } from './state.js';

// What the table was last drawn for (the engine, the pass, the items held
// and left out), and which drawing of it after a frame is awaited (a newer
// drops an older).
let drawn = [], token = 0;

// Draws the table when the pass or the items held or left out differ from
// those drawn: for a new pass after the next frame, behind the chart,
// since the ranking's rows are what an input is for and their frame need
// not wait for this table; for new items held, at once.
export function draw() {
  const [kv, view, own, out] = drawn;
  if (kv === st.kv && view === st.view && own === st.own && out === st.out) return;
  drawn = [st.kv, st.view, st.own, st.out];
  if (kv === st.kv && view === st.view) return fill();
  const mine = ++token;
  $('upgrades').setAttribute('aria-busy', 'true');
  afterPaint(() => {
    if (mine !== token) return;
    fill();
    $('upgrades').setAttribute('aria-busy', 'false');
  });
}

// Fills the table from the engine, and says which size it ranks.
function fill() {
  const { held, next } = st.kv.upgrades(st.own, st.out);
  const n = st.own.length + 1;
  $('next-note').textContent = (st.own.length ? '已有 ' + st.own.join('、') + '，再加一件：' : '')
    + '按 ' + n + ' 件组合的排名，均伤高的在先'
    + (st.out.length ? '；不含排除的 ' + st.out.join('、') : '') + '。';
  const [mine, rest] = $('upgrades').tBodies;
  put(mine, held ? [['已有', held.name, held.cells[6], '—', held.cells[11]]] : []);
  put(rest, next.map(({ item, gain, row }) => [item, row.name, row.cells[6], gain, row.cells[11]]));
}

// Sets a body to one row each of texts: a header cell, then four cells. A
// cell is written only when its text differs: each new text costs its
// layout.
function put(tbody, rows) {
  while (tbody.rows.length > rows.length) tbody.lastChild.remove();
  while (tbody.rows.length < rows.length) tbody.append(fresh());
  rows.forEach((texts, i) => {
    const c = tbody.rows[i].cells;
    texts.forEach((v, k) => {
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
