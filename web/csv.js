// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking as CSV: every build of the current view, as the engine
// writes it (the column labels, then the console's twelve fields a build),
// in UTF-8 with a byte-order mark so that spreadsheets read the Chinese.
// The file is made when the link is about to be used, and made again only
// for another view.
import { $ } from './dom.js';
import { st } from './state.js';

// The file's address, and the view it holds.
let url = '', held = null;

// Puts a file of the current view on the link, unless it holds it already.
function make() {
  if (held === st.view) return;
  if (url) URL.revokeObjectURL(url);
  url = URL.createObjectURL(new Blob(['\ufeff' + st.kv.csv()], { type: 'text/csv;charset=utf-8' }));
  $('csv').href = url;
  held = st.view;
}

// The link gets its file before anything follows it: a pointer on it, the
// focus, a click or the menu to save it.
export function wire() {
  for (const ev of ['pointerdown', 'focus', 'click', 'contextmenu']) $('csv').addEventListener(ev, make);
}
