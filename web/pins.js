// SPDX-License-Identifier: GPL-3.0-or-later
// The pinned builds above the ranking, in a table of their own rows (a
// build of another size than the pass's with its row among builds of its
// own size), names of no build apart, and every row's pin button.
import { $ } from './dom.js';
import { chip } from './filters.js';
import { fillBody, fillHead, refresh } from './rows.js';
import { remember, st } from './state.js';

// What the pinned builds were last drawn for: the engine, the pass and
// the pins.
let drawn = [];

// The pinned builds above the table, with names of no build named apart,
// drawn again when the pass or the pins differ; a build of another size
// than the pass's is marked (data-size, its size). The names of the builds
// shown are kept (st.pinned) for the chart, which draws them too.
export function draw(render) {
  const t = $('pinned'), tbody = t.tBodies[0];
  if (drawn[0] === st.kv && drawn[1] === st.view && drawn[2] === st.pins) {
    refresh(tbody);
    return;
  }
  drawn = [st.kv, st.view, st.pins];
  const pinned = st.pins.map(name => {
    const row = st.kv.row(name);
    return row ? { name, row } : { name, ...st.kv.sized(name) };
  });
  const here = pinned.filter(p => p.row);
  st.pinned = here.map(p => p.name);
  $('pins').hidden = pinned.length === 0;
  if (here.length) fillHead(t, st.view.head);
  fillBody(tbody, here.map(p => p.row));
  here.forEach((p, i) => {
    const tr = tbody.rows[i];
    if (p.size) tr.dataset.size = p.size;
    else delete tr.dataset.size;
  });
  t.parentNode.hidden = here.length === 0;
  $('absent').replaceChildren(...pinned.filter(p => !p.row).map(p => chip(p.name, '不在本次组合中', () => toggle(p.name, render), 'box')));
}

// Pins a build, or unpins it. The pass stays as it is, and so do the page
// or the scrolled whole list: only the pinned builds, the pin buttons and
// the chart follow. A focused pin button whose row went away (unpinned from
// the pinned table) hands the focus to that build's pin in the ranking, or
// to the ranking's box.
function toggle(name, render) {
  const had = document.activeElement?.closest?.('tr')?.dataset.name === name;
  st.pins = st.pins.includes(name) ? st.pins.filter(p => p !== name) : [...st.pins, name];
  render();
  if (had && document.activeElement?.closest?.('tr')?.dataset.name !== name) {
    const row = $('ranking').querySelector(`tbody tr[data-name="${CSS.escape(name)}"] button.pin`);
    (row || $('box')).focus({ preventScroll: true });
  }
  remember(true);
}

// Connects every row's pin.
export function wire(render) {
  document.addEventListener('click', e => {
    const pin = e.target.closest('button.pin');
    if (pin) toggle(pin.closest('tr').dataset.name, render);
  });
}
