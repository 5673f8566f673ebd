// SPDX-License-Identifier: GPL-3.0-or-later
// The items a player holds (own: the next item is worked out from them)
// and the items left out (x: every build holding one is hidden, as a filter
// hides, positions kept): a row of the 20 item buttons for each.
import { $ } from './dom.js';
import { buttons } from './filters.js';
import { OWN, again, remember, st } from './state.js';

// The items held and left out drawn last.
let drawn = [];

// Each button pressed while its item is chosen; while four are held, the
// others cannot be. The items left out are also named in a line, which
// shows where their buttons are folded away, and on paper.
export function draw() {
  if (drawn[0] === st.own && drawn[1] === st.out && drawn[2] === st.kv.items) return;
  drawn = [st.own, st.out, st.kv.items];
  buttons($('own-items'), 'item');  // the item table may have changed
  buttons($('out-items'), 'item');
  for (const b of $('own-items').children) {
    const on = st.own.includes(b.dataset.item);
    b.setAttribute('aria-pressed', String(on));
    b.disabled = !on && st.own.length >= OWN;
  }
  for (const b of $('out-items').children) b.setAttribute('aria-pressed', String(st.out.includes(b.dataset.item)));
  $('out-now').textContent = st.out.length ? '排除：' + st.out.join('、') : '';
}

// The list with the item added, or taken away if it was there.
const flip = (list, w) => (list.includes(w) ? list.filter(x => x !== w) : [...list, w]);

// A row of item buttons (filters.js), each calling press with its item.
function row(id, press) {
  const r = $(id);
  buttons(r, 'item');
  r.addEventListener('click', e => {
    const w = e.target.closest('button')?.dataset.item;
    if (w) press(w);
  });
}

// Fills both rows. An item held changes only the next item; an item left
// out ranks the page again.
export function wire(render) {
  row('own-items', w => {
    st.own = flip(st.own, w).slice(0, OWN);
    render();
    remember(true);
  });
  row('out-items', w => {
    st.out = flip(st.out, w);
    again();
    render();
    remember(true);
  });
}
