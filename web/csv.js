// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking as CSV: every row of the current view, sorted and folded as
// shown, as the engine writes it (the page's headings, then a row's twelve
// figures as numbers a spreadsheet reads, NO the plain position), in UTF-8
// with a byte-order mark so that spreadsheets read the Chinese.
// The file is made when the link is about to be used, and made again only
// for another view.
import { $ } from './dom.js';
import { st } from './state.js';

// The file's address, and the view it holds.
let url = '', held = null;

// Puts a file of the current view on the link, unless it holds it already.
function make() {
  if (held === st.view || st.view.visible === 0) return;
  if (url) URL.revokeObjectURL(url);
  url = URL.createObjectURL(new Blob(['\ufeff' + st.kv.csv()], { type: 'text/csv;charset=utf-8' }));
  $('csv').href = url;
  $('csv').download = fileName();
  held = st.view;
}

// A name for the file that says what it holds: the build size and the
// armour, then the filter words, the items left out, the sort and the
// folding where there are any, e.g. kelvora-n2-armor150-f无尽-by-aps-desc.csv.
// A character no file name may hold becomes _.
export function fileName() {
  const v = st.kv.values(), part = [`kelvora-n${v.n}-armor${v.armor}`];
  for (const w of st.words) part.push('f' + w);
  for (const w of st.out) part.push('x' + w);
  if (st.sort) part.push('by-' + st.sort.replace(/^-/, '') + (st.sort.startsWith('-') ? '-desc' : ''));
  if (st.same) part.push('same');
  return part.join('-').replace(/[\\/:*?"<>|\s\p{Cc}]/gu, '_').slice(0, 120) + '.csv';
}

// The link gets its file before anything follows it: a pointer on it, the
// focus, a click or the menu to save it.
export function wire() {
  for (const ev of ['pointerdown', 'focus', 'click', 'contextmenu']) $('csv').addEventListener(ev, make);
}
