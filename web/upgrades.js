// SPDX-License-Identifier: GPL-3.0-or-later
// The next item: the held build's own row first (its 均伤 and position as
// the console ranks builds of its size), then for each item neither held
// nor left out the build of the held items and that item as the console
// ranks builds of that size, best first, with the gain of its shown 均伤
// over the held build's and, where every item of a build has a price, the
// item's price beside the gain.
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
  const t = $('upgrades'), [mine, rest] = t.tBodies;
  // The price column beside the gain, where a build of the table has the
  // engine's price for its item.
  const priced = next.some(x => x.price !== '');
  const cols = priced ? 6 : 5, cut = (texts, price) => (priced ? [...texts.slice(0, 4), price, texts[4]] : texts);
  priceHead(t.tHead.rows[0], priced);
  put(mine, held ? [cut(['已有', held.name, held.cells[6], '—', held.cells[11]], '—')] : [], cols);
  put(rest, next.map(({ item, gain, price, row }) => cut([item, row.name, row.cells[6], gain, row.cells[11]], price)), cols);
}

// The heading of the price column, after 提升, where there is one.
function priceHead(tr, on) {
  const th = tr.querySelector('th.price');
  if (!on) return th?.remove();
  if (th) return;
  const p = document.createElement('th');
  p.className = 'price';
  p.scope = 'col';
  p.title = '这一件装备的价格（装备文件或链接给出的价格）；组合里有一件没有价格时不显示';
  p.textContent = '价格';
  tr.insertBefore(p, tr.cells[4]);
}

// Sets a body to one row each of texts: a header cell, then cols - 1
// cells. A cell is written only when its text differs: each new text
// costs its layout.
function put(tbody, rows, cols) {
  while (tbody.rows.length > rows.length) tbody.lastChild.remove();
  for (const tr of tbody.rows) {
    while (tr.cells.length > cols) tr.lastChild.remove();
    while (tr.cells.length < cols) tr.append(document.createElement('td'));
  }
  while (tbody.rows.length < rows.length) tbody.append(fresh(cols));
  rows.forEach((texts, i) => {
    const c = tbody.rows[i].cells;
    texts.forEach((v, k) => {
      if (c[k].textContent !== v) c[k].textContent = v;
    });
  });
}

// A row of the table: the item as its header, then cols - 1 cells.
function fresh(cols) {
  const tr = document.createElement('tr');
  const th = document.createElement('th');
  th.scope = 'row';
  tr.append(th);
  for (let i = 1; i < cols; i++) tr.append(document.createElement('td'));
  return tr;
}
