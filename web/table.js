// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking table: its rows, drawn from the engine's rows in place of
// the ones before, a page at a time with 上一页 and 下一页, or the whole
// ranking (whole.js), and the line that says how many builds there are.
// Behind it, out of sight, two more tables hold the next page, drawn
// ahead, and the pass's first page. The pinned builds' table is drawn with
// the same rows.
'use strict';

const table = (function () {

// ===== rows and headings =====

// Fills one table row from an engine row, in place: a header cell with
// the pin control and the name, then eleven data cells (a cell after them,
// as the pinned rows have, is left to its owner). Only what differs from
// what the row shows is written, each text into its text node.
function fillRow(tr, row) {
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
  if (tr.dataset.name !== name) {
    tr.dataset.name = name;
    tr.cells[0].lastChild.nodeValue = name;
  }
  pinState(tr.cells[0].firstChild, name);
  for (let i = 1; i < 12; i++) {
    const t = tr.cells[i].firstChild, v = cells[i] ?? '';
    if (t.nodeValue !== v) t.nodeValue = v;
  }
  tint(tr);
}

// Marks a row highlighted, or not, and with its build's colour in the
// chart. The colour is given to the name's cell, which alone draws it: given
// to the row, it restyled the row's 14 elements, and the chart's colours
// move over 10 rows a page.
function tint(tr) {
  const name = tr.dataset.name, c = st.chart.colors.get(name) || 'transparent';
  if (tr.classList.contains('hot') !== (name === st.hot)) tr.classList.toggle('hot');
  const th = tr.cells[0];
  if (th.kvColor !== c) {
    th.kvColor = c;                 // the colour this cell was last given
    th.style.setProperty('--c', c);
  }
}

// Shows on a row's pin button whether its build is pinned.
function pinState(pin, name) {
  const on = st.pins.includes(name), label = (on ? '取消固定 ' : '固定 ') + name;
  if (pin.getAttribute('aria-label') === label) return;
  pin.setAttribute('aria-pressed', String(on));
  pin.setAttribute('aria-label', label);
}

// Ties a heading to the text that explains it (in the page's help), both
// as its description and as its tooltip.
function explain(th, id) {
  th.setAttribute('aria-describedby', id);
  th.title = $(id).textContent;
}

// Writes the column labels into a table's head, once per shape; the last
// column, the position, is labelled NO. Each heading is explained.
function fillHead(t, head) {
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
function fillBody(tbody, rows) {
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

// ===== pages drawn ahead =====

// The tables behind the one shown: one holds the next page, drawn ahead,
// and one the first page of the pass, kept from when it was shown, for
// 上一页 back to it and for the whole list, which starts with it. Each
// table knows which page it holds: the pass (kvView, the st.view it was
// drawn for) and the page's first slot (kvStart); one that held the whole
// list holds no page.
function behind() {
  return [...$('pane').querySelectorAll('.ahead table')];
}

// The table to show the page that starts at `start` in: one behind,
// brought to the front, if it holds that page; else the one in front,
// unless it holds the focus, which would be lost with it.
function front(start) {
  const t = $('ranking'), b = behind().find(b => b.kvView === st.view && b.kvStart === start);
  if (!b || t.contains(document.activeElement)) return t;
  t.removeAttribute('id');
  t.removeAttribute('aria-busy');
  b.id = 'ranking';
  hide(t, true);
  hide(b, false);
  return b;
}

// Runs f when the page is idle after the next frame is painted.
function idle(f) {
  curves.afterPaint(() => (window.requestIdleCallback || setTimeout)(f));
}

// Puts a table's sheet behind, hidden from assistive technology and its
// pins from the keyboard, or in front. A sheet behind is also made inert,
// which keeps its text from the browser's find in page, but only once the
// page is idle: made inert, a sheet is styled anew in full.
function hide(t, on) {
  const sheet = t.parentNode;
  sheet.classList.toggle('ahead', on);
  if (on) sheet.setAttribute('aria-hidden', 'true');
  else sheet.removeAttribute('aria-hidden');
  if (!on) sheet.inert = false;
  else if (!sheet.inert) idle(() => { if (sheet.classList.contains('ahead')) sheet.inert = true; });
  for (const pin of t.querySelectorAll('button.pin')) {
    if (on) pin.tabIndex = -1;
    else pin.removeAttribute('tabindex');
  }
}

// Draws the page after the one shown into a table behind, not the one
// that keeps the first page, so that 下一页 finds it laid out and painted.
// What changes before it is shown (a pin, the chart's colours) is put right
// then by the rows' in-place fill.
function prepare() {
  const view = st.view, last = view.rows[view.rows.length - 1];
  if (st.all || st.recovering || !last || $('next').disabled) return;
  const tables = behind(), holds = (b, start) => b.kvView === view && b.kvStart === start;
  if (tables.some(b => holds(b, last.slot))) return;
  const b = tables.find(b => !holds(b, 0)) ?? tables[0];
  const { head, rows } = st.kv.show(last.slot, st.kv.page);
  fillHead(b, head);
  fillBody(b.tBodies[0], rows);
  hide(b, true);
  b.kvView = view;
  b.kvStart = last.slot;
}

// Prepares the next page when the page is idle after the frame that shows
// this one and the chart's frame after it, so that it delays neither.
let due = false;
function soon() {
  if (due) return;
  due = true;
  curves.afterPaint(() => idle(() => {
    due = false;
    prepare();
  }));
}

// ===== the ranking drawn =====

// The current page, or the whole ranking, of the current pass. The whole
// list is sized and drawn in one place (whole.layout), which reads the
// page's sizes before anything here changes it; its box goes back to the
// top first, which costs no layout. A page already drawn behind (or the
// first page, for the whole list) is brought to the front, and the next
// one drawn behind when the page is idle.
function draw() {
  const box = $('box'), view = st.view;
  if (st.all) box.scrollTop = 0;
  const start = st.all ? 0 : st.starts[st.starts.length - 1];
  const { head, rows } = st.kv.show(start, st.all ? whole.FIRST : st.kv.page);
  const t = front(start);
  t.kvView = st.all ? null : view;
  t.kvStart = start;
  view.rows = rows;
  view.head = head;
  st.list.token++;
  st.list.held = '';
  if (st.all) {
    whole.layout();
    fillHead(t, head);
    // The box scrolls, and the rest of the list is fetched, once its first
    // screen is painted.
    const token = st.list.token;
    t.setAttribute('aria-busy', 'true');
    curves.afterPaint(() => {
      whole.reach(token);
      whole.more(token);
    });
  } else {
    fillHead(t, head);
    box.classList.remove('all');
    box.style.height = $('sizer').style.height = $('pane').style.height = '';
    t.tBodies[0].style.transform = '';
    t.removeAttribute('aria-busy');
    fillBody(t.tBodies[0], rows);
    soon();
  }
  $('all').setAttribute('aria-pressed', String(st.all));
  const first = st.all ? 1 : 1 + st.kv.page * (st.starts.length - 1);
  const none = view.visible === 0;
  $('status').className = none ? 'none' : '';
  $('status').textContent = none ? '没有找到'
    : (st.words.length || st.out.length ? '筛选后 ' + view.visible + ' 个组合，共 ' : '共 ') + view.total + ' 个组合';
  $('where').textContent = st.all || !rows.length ? '' : first + '–' + (first + rows.length - 1) + ' / ' + view.visible;
  $('prev').disabled = st.all || st.starts.length === 1;
  $('next').disabled = st.all || first + rows.length - 1 >= view.visible;
}

// Connects the pager: each press redraws the ranking, then the chart
// follows. The skip link at the page's top leads into the ranking's box
// (without a fragment in the address, which holds the page's state).
function wire() {
  $('skip').addEventListener('click', e => {
    e.preventDefault();
    $('box').focus();
  });
  $('prev').addEventListener('click', () => {
    if (st.starts.length > 1) st.starts.pop();
    draw();
    curves.refresh();
  });
  $('next').addEventListener('click', () => {
    const last = st.view.rows[st.view.rows.length - 1];
    if (!last) return;
    st.starts.push(last.slot);
    draw();
    curves.refresh();
  });
  $('all').addEventListener('click', () => {
    st.all = !st.all;
    st.starts = [0];
    draw();
    curves.refresh();
  });
}

return { fillRow, tint, pinState, explain, fillHead, fillBody, draw, wire };
})();
