// SPDX-License-Identifier: GPL-3.0-or-later
// Filters and pins: the filter box and the 20 item buttons, the words in
// force with their remove buttons, and the pinned builds above the
// ranking, with those the pass lacks named apart.
'use strict';

const filters = (function () {

// ===== filter words =====

// The item buttons, each pressed while its name is a word in force, and the
// list of words with their remove buttons.
function draw() {
  for (const b of $('items').children) b.setAttribute('aria-pressed', String(st.words.includes(b.dataset.word)));
  $('words').replaceChildren(...st.words.map(w => chip(w, '', () => drop(w))));
}

// Adds filter words (typed text may hold several, as at the console's prompt).
function add(text) {
  const fresh = text.split(/\s+/).filter(w => w && !st.words.includes(w));
  if (!fresh.length) return;
  st.words.push(...fresh);
  page.change(true);
}

function drop(w) {
  st.words = st.words.filter(x => x !== w);
  page.change(true);
}

// A word with a button that takes it away.
function chip(text, note, remove) {
  const li = document.createElement('li');
  li.append(text + (note ? '（' + note + '）' : ''));
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = '×';
  b.setAttribute('aria-label', '去掉 ' + text);
  b.addEventListener('click', remove);
  li.append(b);
  return li;
}

// ===== pins =====

// The pinned builds above the table, with those this pass lacks named apart.
function drawPinned() {
  const pinned = st.pins.map(name => ({ name, row: st.kv.row(name) }));
  const here = pinned.filter(p => p.row);
  st.pinned = here.map(p => p.name);
  $('pins').hidden = pinned.length === 0;
  const t = $('pinned');
  if (here.length) table.fillHead(t, st.kv.show(0, 0).head);
  table.fillBody(t.tBodies[0], here.map(p => p.row));
  gaps.draw();
  t.parentNode.hidden = here.length === 0;
  $('absent').replaceChildren(...pinned.filter(p => !p.row).map(p => chip(p.name, '不在本次组合中', () => toggle(p.name))));
}

// Pins a build, or unpins it. The pass stays as it is, and so do the page
// or the scrolled whole list: only the pinned builds, the pin buttons and
// the chart follow. A focused pin button whose row went away (unpinned from
// the pinned table) hands the focus to that build's pin in the ranking, or
// to the ranking's box.
function toggle(name) {
  const had = document.activeElement?.closest?.('tr')?.dataset.name === name;
  st.pins = st.pins.includes(name) ? st.pins.filter(p => p !== name) : [...st.pins, name];
  drawPinned();
  for (const pin of document.querySelectorAll('tbody button.pin')) table.pinState(pin, pin.closest('tr').dataset.name);
  if (had && document.activeElement?.closest?.('tr')?.dataset.name !== name) {
    const row = $('ranking').querySelector(`tbody tr[data-name="${CSS.escape(name)}"] button.pin`);
    (row || $('box')).focus({ preventScroll: true });
  }
  curves.refresh();
  state.remember(true);
}

// ===== wiring =====

// Connects the filter box, the item buttons (made here, from the engine's
// item names) and every row's pin.
function wire() {
  $('filter-form').addEventListener('submit', e => {
    e.preventDefault();
    add($('f-word').value);
    $('f-word').value = '';
  });
  $('items').replaceChildren(...st.kv.items.map(w => {
    const b = document.createElement('button');
    b.type = 'button';
    b.dataset.word = w;
    b.textContent = w;
    b.addEventListener('click', () => (st.words.includes(w) ? drop(w) : add(w)));
    return b;
  }));
  document.addEventListener('click', e => {
    const pin = e.target.closest('button.pin');
    if (pin) toggle(pin.closest('tr').dataset.name);
  });
}

return { draw, drawPinned, wire };
})();
