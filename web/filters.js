// SPDX-License-Identifier: GPL-3.0-or-later
// The filter: the filter box and the 20 item buttons, and the words in
// force with their remove buttons.
import { $ } from './dom.js';
import { again, remember, st } from './state.js';

// ===== drawn =====

// The words and note drawn last.
let drawn = [];

// The item buttons, each pressed while its name is a word in force, the
// list of words with their remove buttons, and what the box has to say of
// words not taken; drawn again when the words or the note differ.
export function draw(render) {
  if (drawn[0] === st.words && drawn[1] === st.note && drawn[2] === st.kv.items) return;
  drawn = [st.words, st.note, st.kv.items];
  buttons($('items'), 'word');  // the item table may have changed
  for (const b of $('items').children) b.setAttribute('aria-pressed', String(st.words.includes(b.dataset.word)));
  $('words').replaceChildren(...st.words.map(w => chip(w, '', () => {
    st.words = st.words.filter(x => x !== w);
    st.note = '';
    changed(render);
  }, 'f-word')));
  $('m-word').textContent = st.note;
}

// A word with a button that takes it away. The focus on that button moves
// to the next word's, or with none to the element of id `after`.
export function chip(text, note, remove, after) {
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

// A row of the 20 item buttons, each naming its item in data-<key>. The
// page comes with the rows (written in when it is built); they are made
// again only if the engine's items differ.
export function buttons(row, key) {
  if ([...row.children].map(b => b.dataset[key]).join(' ') === st.kv.items.join(' ')) return;
  row.replaceChildren(...st.kv.items.map(w => {
    const b = document.createElement('button');
    b.type = 'button';
    b.dataset[key] = b.textContent = w;
    return b;
  }));
}

// ===== input =====

// The words changed: ranked again from the first page, a step of its own
// in the history.
function changed(render) {
  again();
  render();
  remember(true);
}

// Adds filter words (typed text may hold several, as at the console's
// prompt). A word too long to be any name is not taken, and the box says so.
function add(text, render) {
  const words = st.kv.words(text), fresh = [];
  for (const w of words) if (st.kv.fits(w) && !st.words.includes(w) && !fresh.includes(w)) fresh.push(w);
  const long = words.some(w => !st.kv.fits(w));
  st.note = long ? `筛选词过长（最多 ${st.kv.cap} 字节），未采用` : '';
  if (!fresh.length) return render();
  st.words = [...st.words, ...fresh];
  changed(render);
}

// Connects the filter box and the item buttons.
export function wire(render) {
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
    add(box.value, render);
    box.value = '';
  });
  const items = $('items');
  buttons(items, 'word');
  items.addEventListener('click', e => {
    const w = e.target.closest('button')?.dataset.word;
    if (!w) return;
    if (!st.words.includes(w)) return add(w, render);
    st.words = st.words.filter(x => x !== w);
    st.note = '';
    changed(render);
  });
}
