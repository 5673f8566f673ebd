// SPDX-License-Identifier: GPL-3.0-or-later
// The order to buy: for the view's first build by 均伤, and for each pinned
// build (folded, one a pin), the items in the order the engine gives (each
// step the item whose build with those before it ranks first among builds
// of that many items), each step's build with its 均伤, its gain over the
// step before, the item's price where every item of the build has one,
// and its position among builds of its size.
import { $, afterPaint } from './dom.js';
import { st } from './state.js';

// What the lists were last drawn for, and which drawing after a frame is
// awaited (a newer drops an older).
let drawn = [], token = 0;

// Draws the lists after the next frame when the pass or the pinned builds
// differ from those drawn.
export function draw() {
  const pins = st.pinned.join('\n');
  if (drawn[0] === st.kv && drawn[1] === st.view && drawn[2] === pins) return;
  drawn = [st.kv, st.view, pins];
  const mine = ++token;
  $('order').setAttribute('aria-busy', 'true');
  afterPaint(() => {
    if (mine !== token) return;
    const top = st.kv.order();
    fill($('order'), top);
    $('order-note').textContent = top.length
      ? '均伤第一的 ' + top[top.length - 1].row.name + '：每一步加一件，使已买的组合在同件数中均伤最高。'
      : '没有组合。';
    $('pin-orders').replaceChildren(...st.pinned.map(name => {
      const d = document.createElement('details'), s = document.createElement('summary'), ol = document.createElement('ol');
      d.dataset.name = name;
      s.textContent = '固定的 ' + name + ' 的购买顺序';
      ol.className = 'order';
      fill(ol, st.kv.order(name));
      d.append(s, ol);
      return d;
    }));
    $('order').setAttribute('aria-busy', 'false');
  });
}

// One item a step: the item bought, then the build so far, its 均伤, the
// gain over the step before, the item's price (where the engine gives
// one: every item of the build to buy has a price) and its NO among
// builds of its size.
function fill(ol, steps) {
  ol.replaceChildren(...steps.map(({ item, gain, price, row }, k) => {
    const li = document.createElement('li');
    li.dataset.name = row.name;
    const part = (cls, text) => {
      const span = document.createElement('span');
      span.className = cls;
      span.textContent = text;
      return span;
    };
    const b = document.createElement('b');
    b.textContent = item;
    li.append(b, '　', part('build', row.name), '　均伤 ', part('da', row.cells[6]));
    if (gain) li.append('　', part('gain', gain));
    if (price) li.append('　', part('price', price + ' 金'));
    li.append('　', part('no', row.cells[11] + '（' + (k + 1) + ' 件）'));
    return li;
  }));
}
