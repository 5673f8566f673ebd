// SPDX-License-Identifier: GPL-3.0-or-later
// Filters and pins: the filter box and the 20 item buttons, the words in
// force with their remove buttons, and the pinned builds above the
// ranking, with those the pass lacks named apart.
'use strict';

const filters = (function () {

// ===== filter words =====

// The item buttons, each pressed while its name is a word in force, the
// list of words with their remove buttons, and what the box has to say of
// words not taken.
function draw() {
  for (const b of $('items').children) b.setAttribute('aria-pressed', String(st.words.includes(b.dataset.word)));
  $('words').replaceChildren(...st.words.map(w => chip(w, '', () => drop(w), 'f-word')));
  $('m-word').textContent = st.note;
}

// Adds filter words (typed text may hold several, as at the console's
// prompt). A word too long to be any name is not taken, and the box says so.
function add(text) {
  const words = st.kv.words(text), fresh = [];
  for (const w of words) if (st.kv.fits(w) && !st.words.includes(w) && !fresh.includes(w)) fresh.push(w);
  const long = words.some(w => !st.kv.fits(w));
  st.note = long ? `筛选词过长（最多 ${st.kv.cap} 字节），未采用` : '';
  if (!fresh.length) {
    $('m-word').textContent = st.note;
    return;
  }
  st.words.push(...fresh);
  page.change(true);
}

function drop(w) {
  st.words = st.words.filter(x => x !== w);
  st.note = '';
  page.change(true);
}

// A word with a button that takes it away. The focus on that button moves
// to the next word's, or with none to the element of id `after`.
function chip(text, note, remove, after) {
  const li = document.createElement('li');
  li.append(text + (note ? '（' + note + '）' : ''));
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = '×';
  b.setAttribute('aria-label', '去掉 ' + text);
  b.addEventListener('click', () => {
    const list = li.parentNode, at = [...list.children].indexOf(li), had = document.activeElement === b;
    remove();
    if (had) (list.children[at]?.querySelector('button') || $(after)).focus();
  });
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
  if (here.length) table.fillHead(t, st.view.head);
  table.fillBody(t.tBodies[0], here.map(p => p.row));
  gaps.draw();
  t.parentNode.hidden = here.length === 0;
  $('absent').replaceChildren(...pinned.filter(p => !p.row).map(p => chip(p.name, '不在本次组合中', () => toggle(p.name), 'box')));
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

// A row of the 20 item buttons, each naming its item in data-<key>. The
// page comes with the rows (written in when it is built); they are made
// again only if the engine's items differ.
function buttons(row, key) {
  if ([...row.children].map(b => b.dataset[key]).join(' ') === st.kv.items.join(' ')) return;
  row.replaceChildren(...st.kv.items.map(w => {
    const b = document.createElement('button');
    b.type = 'button';
    b.dataset[key] = b.textContent = w;
    return b;
  }));
}

// Connects the filter box, the item buttons and every row's pin.
function wire() {
  // The Enter that ends an input method's composition submits nothing.
  const box = $('f-word');
  box.addEventListener('compositionstart', () => { st.composing = true; });
  box.addEventListener('compositionend', () => { st.composing = false; });
  box.addEventListener('keydown', e => {
    if (e.key === 'Enter' && (e.isComposing || e.keyCode === 229)) e.preventDefault();
  });
  $('filter-form').addEventListener('submit', e => {
    e.preventDefault();
    if (st.composing) return;
    add(box.value);
    box.value = '';
  });
  const items = $('items');
  buttons(items, 'word');
  items.addEventListener('click', e => {
    const w = e.target.closest('button')?.dataset.word;
    if (w) (st.words.includes(w) ? drop(w) : add(w));
  });
  document.addEventListener('click', e => {
    const pin = e.target.closest('button.pin');
    if (pin) toggle(pin.closest('tr').dataset.name);
  });
}

return { draw, drawPinned, buttons, wire };
})();
