// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the page's build tables (the ranking, the whole list, the
// pinned builds, the page on paper): each row filled in place from an
// engine row, with its pin and its highlight, and the tables' headings.
import { $ } from './dom.js';
import { st } from './state.js';

// ===== rows and headings =====

// Fills one table row from an engine row, in place: a header cell with
// the pin control and the name, then eleven data cells and the row's
// price cells, if it has prices (a cell after them, as the pinned rows
// have, is left to its owner). Only what differs from what the row shows
// is written, each text into its text node.
export function fillRow(tr, row) {
  if (tr.cells.length < 12) {
    tr.textContent = '';
    const th = document.createElement('th');
    th.scope = 'row';
    const pin = document.createElement('button');
    pin.type = 'button';
    pin.className = 'pin';
    th.append(pin, document.createTextNode(''));
    tr.append(th);
    for (let i = 1; i < 12; i++) {
      const td = document.createElement('td');
      td.append('');
      tr.append(td);
    }
  }
  const { name, cells } = row;
  tr.line = row.line;               // the row's whole line, its key in the whole list
  if (tr.dataset.name !== name) tr.dataset.name = name;
  // The name as the row shows it: a folded row's has its twins (电刀/飓风).
  if (tr.cells[0].lastChild.nodeValue !== cells[0]) tr.cells[0].lastChild.nodeValue = cells[0];
  pinState(tr.cells[0].firstChild, name);
  for (let i = 1; i < 12; i++) {
    const t = tr.cells[i].firstChild, v = cells[i] ?? '';
    if (t.nodeValue !== v) t.nodeValue = v;
  }
  priceCells(tr, row.prices || []);
  tint(tr);
}

// The row's price cells (class price) after the twelve, one for each of
// the engine's prices of the row (engine.js's show); none for a row
// without them, where a cell of another owner may follow the twelve.
function priceCells(tr, texts) {
  const have = tr.querySelectorAll(':scope > td.price');
  for (let k = texts.length; k < have.length; k++) have[k].remove();
  texts.forEach((v, k) => {
    let td = have[k];
    if (!td) {
      td = document.createElement('td');
      td.className = 'price';
      td.append('');
      tr.append(td);
    }
    if (td.firstChild.nodeValue !== v) td.firstChild.nodeValue = v;
  });
}

// Marks a row highlighted, or not, and with its build's colour in the
// chart. The colour is given to the name's cell, which alone draws it: given
// to the row, it restyled the row's 14 elements, and the chart's colours
// move over 10 rows a page.
export function tint(tr) {
  const name = tr.dataset.name, c = st.chart.colors.get(name) || 'transparent';
  if (tr.classList.contains('hot') !== (name === st.hot)) tr.classList.toggle('hot');
  const th = tr.cells[0];
  if (th.kvColor !== c) {
    th.kvColor = c;                 // the colour this cell was last given
    th.style.setProperty('--c', c);
  }
}

// Shows on a row's pin button whether its build is pinned.
export function pinState(pin, name) {
  const on = st.pins.includes(name), label = (on ? '取消固定 ' : '固定 ') + name;
  if (pin.getAttribute('aria-label') === label) return;
  pin.setAttribute('aria-pressed', String(on));
  pin.setAttribute('aria-label', label);
}

// Ties a heading to the text that explains it (in the page's help), both
// as its description and as its tooltip.
export function explain(th, id) {
  th.setAttribute('aria-describedby', id);
  th.title = $(id).textContent;
}

// Writes the column labels into a table's head, once per shape; the last
// column, the position, is labelled NO. Each heading is explained.
export function fillHead(t, head) {
  const key = head.join('\t');
  if (t.tHead.dataset.key === key) return;
  t.tHead.dataset.key = key;
  const tr = document.createElement('tr');
  head.forEach((h, i) => {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = i === head.length - 1 ? 'NO' : h;
    explain(th, 'col-' + i);
    tr.append(th);
  });
  t.tHead.replaceChildren(tr);
}

// Sets a table body to exactly `rows.length` rows showing those rows. The
// body's rows are counted once and walked from one to the next: the live
// tbody.rows, read or indexed after each change, would be counted again
// each time (a whole list on paper is thousands of rows).
export function fillBody(tbody, rows) {
  let n = tbody.rows.length;
  for (; n > rows.length; n--) tbody.lastChild.remove();
  if (n < rows.length) {
    const add = document.createDocumentFragment();
    for (; n < rows.length; n++) add.append(document.createElement('tr'));
    tbody.append(add);
  }
  let tr = tbody.firstElementChild;
  for (const r of rows) {
    fillRow(tr, r);
    tr = tr.nextElementSibling;
  }
}

// Puts each row's pin and highlight right, as the state has them, for the
// rows of a table body that already show their builds.
export function refresh(tbody) {
  for (const tr of tbody.rows) {
    pinState(tr.cells[0].firstChild, tr.dataset.name);
    tint(tr);
  }
}
