// SPDX-License-Identifier: GPL-3.0-or-later
// Completing the items held: the best builds of 组合数 that hold every item
// held and none left out, in the console's order (ten, and those tied with
// the tenth), each the console's row with its gain over the held build.
import { $, afterPaint } from './dom.js';
import { fillBody, fillHead, refresh } from './rows.js';
import { st } from './state.js';

// What the table was last drawn for, and which drawing after a frame is
// awaited (a newer drops an older).
let drawn = [], token = 0;

// Draws the table after the next frame when the pass or the items held or
// left out differ from those drawn; the pins and highlights of its rows
// follow at once.
export function draw() {
  const t = $('complete');
  if (drawn[0] === st.kv && drawn[1] === st.view && drawn[2] === st.own && drawn[3] === st.out) {
    refresh(t.tBodies[0]);
    return;
  }
  drawn = [st.kv, st.view, st.own, st.out];
  const mine = ++token;
  t.setAttribute('aria-busy', 'true');
  afterPaint(() => {
    if (mine !== token) return;
    fill(t);
    t.setAttribute('aria-busy', 'false');
  });
}

// Fills the table from the engine, its last column the gain, and says what
// it holds.
function fill(t) {
  const n = Number(st.kv.values().n), own = st.own;
  const got = own.length ? st.kv.complete(own, st.out) : [];
  $('complete-note').textContent = !own.length ? '选好已有的装备后，这里列出含有它们的 ' + n + ' 件组合中最好的几个。'
    : own.length > n ? '已有的装备多于组合数 ' + n + '。'
    : '含有 ' + own.join('、') + (st.out.length ? '、不含排除的装备' : '') + '的 ' + n + ' 件组合，按控制台的排名'
      + (got.length ? '；提升是比已有的组合多出的均伤。' : '：没有。');
  t.parentNode.hidden = got.length === 0;
  if (!got.length) return;
  fillHead(t, st.view.head);
  const head = t.tHead.rows[0];
  if (head.cells.length === 12) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = '提升';
    th.title = '比只有已有的装备时多出的均伤，及其百分比';
    head.append(th);
  }
  const tbody = t.tBodies[0];
  fillBody(tbody, got.map(g => g.row));
  got.forEach(({ gain }, i) => {
    const tr = tbody.rows[i];
    const td = tr.cells[12] || tr.appendChild(document.createElement('td'));
    td.className = 'gap';
    if (td.textContent !== gain) td.textContent = gain;
  });
}
