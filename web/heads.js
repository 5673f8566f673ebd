// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking's headings: each a button that sorts the view by its column
// (a press highest first, a second lowest first, a third back to the
// console's order) and that explains its column while it has the focus or
// the pointer, in a tooltip that Escape or a tap elsewhere closes. The
// explanation is the page's help's (#col-k), which is also each button's
// description for screen readers.
import { $ } from './dom.js';
import { remember, st } from './state.js';

// The sort a press on column key gives after the sort in force.
function pressed(key) {
  if (st.sort === '-' + key) return key;
  if (st.sort === key) return '';
  return '-' + key;
}

// Writes the headings into the ranking's head, the buttons once per
// engine (a redraw keeps the one with the focus), and says on each
// heading which way the view is sorted by it.
export function draw(t) {
  const cols = st.kv.columns, key = cols.map(c => c.head).join('\t');
  if (t.tHead.dataset.key !== key) {
    t.tHead.dataset.key = key;
    const tr = document.createElement('tr');
    cols.forEach((c, k) => {
      const th = document.createElement('th');
      th.scope = 'col';
      const b = document.createElement('button');
      b.type = 'button';
      b.className = 'sort';
      b.dataset.col = c.key;
      b.setAttribute('aria-describedby', 'col-' + k);
      b.textContent = c.head;
      th.append(b);
      tr.append(th);
    });
    t.tHead.replaceChildren(tr);
  }
  for (const b of t.tHead.querySelectorAll('button.sort')) {
    const th = b.parentNode, way = st.sort === b.dataset.col ? 'ascending' : st.sort === '-' + b.dataset.col ? 'descending' : '';
    if ((th.getAttribute('aria-sort') || '') === way) continue;
    if (way) th.setAttribute('aria-sort', way);
    else th.removeAttribute('aria-sort');
  }
}

// ===== the tooltip =====

let shownFor = null;   // the button whose explanation the tooltip shows

// Shows the explanation of button b under it, within the window.
function show(b) {
  const tip = $('coltip'), k = [...b.closest('tr').cells].indexOf(b.parentNode);
  tip.textContent = $('col-' + k).textContent;
  tip.hidden = false;
  shownFor = b;
  const r = b.getBoundingClientRect(), w = tip.offsetWidth;
  const left = Math.max(4, Math.min(r.left, document.documentElement.clientWidth - w - 4));
  tip.style.left = left + scrollX + 'px';
  tip.style.top = r.bottom + scrollY + 4 + 'px';
}

function hide() {
  $('coltip').hidden = true;
  shownFor = null;
}

// Connects the headings: a press sorts (a new view, from its first page
// or the whole list's top, an entry in the history); the focus, the
// pointer or a touch explains.
export function wire(render) {
  const head = $('ranking').tHead;
  head.addEventListener('click', e => {
    const b = e.target.closest('button.sort');
    if (!b) return;
    st.sort = pressed(b.dataset.col);
    st.at = 0;
    remember(true);
    render();
    show(b);
  });
  head.addEventListener('focusin', e => { if (e.target.matches('button.sort')) show(e.target); });
  head.addEventListener('focusout', e => { if (e.target === shownFor) hide(); });
  head.addEventListener('pointerover', e => {
    const b = e.target.closest('button.sort');
    if (b && b !== shownFor) show(b);
  });
  head.addEventListener('pointerout', e => {
    const b = e.target.closest('button.sort');
    if (b && e.pointerType === 'mouse' && !b.contains(e.relatedTarget) && document.activeElement !== b) hide();
  });
  document.addEventListener('keydown', e => { if (e.key === 'Escape' && shownFor) hide(); });
  document.addEventListener('pointerdown', e => {
    if (shownFor && !e.target.closest?.('button.sort')) hide();
  });
  // The heading scrolls with the box: the tooltip follows it while the box
  // shows it whole (the focus on a heading out of sight scrolls it in, and
  // the tooltip it showed, placed before, goes under it), and goes once the
  // heading leaves.
  $('box').addEventListener('scroll', () => {
    if (!shownFor) return;
    const r = shownFor.getBoundingClientRect(), box = $('box').getBoundingClientRect();
    if (r.left >= box.left - 1 && r.right <= box.right + 1) show(shownFor);
    else hide();
  }, { passive: true });
}
