// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking as CSV: every build of the current view, as the engine
// writes it (the column labels, then the console's twelve fields a build),
// in UTF-8 with a byte-order mark so that spreadsheets read the Chinese.
// The file is made when the link is about to be used, and made again only
// after the view has changed.
'use strict';

const csv = (function () {

// The view changed: the file no longer holds it.
function stale() {
  st.csv.fresh = false;
}

// Puts a file of the current view on the link, unless it holds it already.
function make() {
  const c = st.csv;
  if (c.fresh) return;
  if (c.url) URL.revokeObjectURL(c.url);
  c.url = URL.createObjectURL(new Blob(['\ufeff' + st.kv.csv()], { type: 'text/csv;charset=utf-8' }));
  $('csv').href = c.url;
  c.fresh = true;
}

// The link gets its file before anything follows it: a pointer on it, the
// focus, a click or the menu to save it.
function wire() {
  for (const ev of ['pointerdown', 'focus', 'click', 'contextmenu']) $('csv').addEventListener(ev, make);
}

return { stale, make, wire };
})();
