// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of buttons that are one Tab stop each (a roving tabindex): the
// item rows (filters, 排除, held items) and the ranking's headings. In a
// row, only one button is reached by Tab, the one last focused; the arrow
// keys, Home and End move the focus within the row, and Space or Enter
// presses, as on any button. A button disabled or taken away hands its
// stop on.
import { $ } from './dom.js';

// The buttons of a row that can take the focus.
const live = (row, sel) => [...row.querySelectorAll(sel)].filter(b => !b.disabled);

// Gives the row's stop to button b, or keeps the one it has if it can
// still take the focus (else gives it to the first that can).
function stop(row, sel, b = null) {
  const all = [...row.querySelectorAll(sel)], ok = all.filter(x => !x.disabled);
  const keep = b || ok.find(x => x.tabIndex === 0) || ok[0];
  for (const x of all) {
    const want = x === keep ? 0 : -1;
    if (x.tabIndex !== want) x.tabIndex = want;
  }
}

// Makes the buttons of row that sel picks one Tab stop.
export function rove(row, sel = 'button') {
  stop(row, sel);
  row.addEventListener('focusin', e => {
    const b = e.target.closest(sel);
    if (b && row.contains(b)) stop(row, sel, b);
  });
  row.addEventListener('keydown', e => {
    const b = e.target.closest(sel);
    if (!b || e.altKey || e.ctrlKey || e.metaKey) return;
    const ok = live(row, sel), at = ok.indexOf(b);
    const to = { ArrowRight: at + 1, ArrowDown: at + 1, ArrowLeft: at - 1, ArrowUp: at - 1, Home: 0, End: ok.length - 1 }[e.key];
    if (to === undefined) return;
    e.preventDefault();
    const next = ok[Math.max(0, Math.min(ok.length - 1, to))];
    if (next) next.focus();
  });
  new MutationObserver(() => stop(row, sel)).observe(row, { childList: true, subtree: true, attributes: true, attributeFilter: ['disabled'] });
}

// The page's rows of buttons.
export function wire() {
  for (const id of ['items', 'out-items', 'own-items']) rove($(id));
  rove($('ranking').tHead, 'button.sort');
}
