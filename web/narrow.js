// SPDX-License-Identifier: GPL-3.0-or-later
// The page on a narrow screen. There the settings fold into one line that
// says them (the line the printed page shows too), and the item buttons
// fold away, each opened by a tap, so that a phone's first screen reaches
// the ranking. The 均伤 column stays beside the names while a table
// scrolls sideways (tables.css), told here how wide the names are, and a
// table wider than its box says that it scrolls. The page's build writes
// the start-up line into the page (prefill.js), through parts.
import { FIELDS } from './engine.js';

// The settings' names in their line, shorter than the form's labels.
const SHORT = { ad: '攻击力', aps: '攻速', gain: '攻速收益', armor: '护甲', pb: '破败', mq: '魔切', sx: '三项', n: '组合数' };
export const GAP = '　';      // between two settings in the line
// The tables that may scroll sideways: the ranking's, the pinned builds',
// the next item's and the builds that complete it.
const TABLES = '#ranking, #pinned, #upgrades, #complete';

// Each setting of the line, as its short name and value ({ field: text }),
// in the engine's order.
export function parts(v) {
  return FIELDS.map(f => SHORT[f] + ' ' + v[f]);
}

// Marks the box of each table wider than it (.wide), which holds the
// names and 均伤 in view as the table scrolls sideways (tables.css), and
// gives that table the width of its names' column, for the 均伤 column
// held beside it. Every size is read before anything is written, so that
// the page is laid out once for them all, and a table that fits its box is
// left alone, since a new width on it restyles every cell for nothing.
function measure() {
  const seen = [...document.querySelectorAll(TABLES)].map(t => {
    const head = t.tHead.rows[0], th = head?.cells[0], box = t.closest('.scroll');
    const up = box.parentElement, cs = getComputedStyle(up);
    const room = up.clientWidth - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight);
    const edge = box.offsetWidth - box.clientWidth;
    const wide = t.offsetWidth + edge > room + 0.5;
    return { t, box, wide, lead: th && wide ? th.getBoundingClientRect().width + 'px' : '', fit: wide ? fit(head, room, edge) : '' };
  });
  for (const { t, box, wide, lead, fit: w } of seen) {
    if (t.style.getPropertyValue('--lead') !== lead) {
      if (lead) t.style.setProperty('--lead', lead);
      else t.style.removeProperty('--lead');
    }
    if (box.classList.contains('wide') !== wide) box.classList.toggle('wide', wide);
    if (box.style.getPropertyValue('--fit') !== w) {
      if (w) box.style.setProperty('--fit', w);
      else box.style.removeProperty('--fit');
    }
  }
}

// The width for a box whose table holds 均伤 (its seventh column) at the
// box's right edge, within room: the names, as many of the columns
// before 均伤 as fit whole, and 均伤, so that on the first screen the held
// column covers no other's text (edge: the box's borders, which its
// width includes). '' for a table without that column.
function fit(head, room, edge) {
  const w = head && head.cells.length > 6 ? [...head.cells].map(c => c.getBoundingClientRect().width) : null;
  if (!w) return '';
  let sum = w[0] + w[6];
  for (let k = 1; k < 6 && sum + w[k] + edge <= room + 0.5; k++) sum += w[k];
  return Math.floor(sum + edge) + 'px';
}

// Connects the folds (a tap opens or closes one) and measures the tables
// again whenever they or the ranking's box change size.
export function wire() {
  for (const b of document.querySelectorAll('button.fold')) {
    b.addEventListener('click', () => b.setAttribute('aria-expanded', String(b.getAttribute('aria-expanded') !== 'true')));
  }
  const ro = new ResizeObserver(measure);
  for (const e of document.querySelectorAll('#box, ' + TABLES)) ro.observe(e);
}
