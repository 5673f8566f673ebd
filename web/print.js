// SPDX-License-Identifier: GPL-3.0-or-later
// The page on paper (media.css lays it out). In 全部显示 the box holds only
// the rows in its view; on paper the list is every build of the pass. For
// printing, the table gets a second body with every row, which only paper
// shows (so the screen never lays it out), taken away after.
import { $ } from './dom.js';
import { fillBody } from './rows.js';
import { st } from './state.js';

// Fetches what the whole list still lacks, in place of the chunks still to
// come, and adds the body of every row.
function fill() {
  const t = $('ranking');
  if (!st.all || t.querySelector('tbody.paper')) return;
  const view = st.view, last = view.rows[view.rows.length - 1];
  st.list.token++;
  if (last && view.rows.length < view.visible) view.rows.push(...st.kv.rows(view.rows.length, view.visible - view.rows.length));
  t.setAttribute('aria-busy', 'false');
  const paper = document.createElement('tbody');
  paper.className = 'paper';
  fillBody(paper, view.rows);
  t.append(paper);
}

function back() {
  $('ranking').querySelector('tbody.paper')?.remove();
}

// Printing starts and ends with these events, and an emulated print medium
// with the change of the print query.
export function wire() {
  window.addEventListener('beforeprint', fill);
  window.addEventListener('afterprint', back);
  matchMedia('print').addEventListener('change', e => (e.matches ? fill() : back()));
}
