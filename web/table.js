// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking table: its rows, drawn from the engine's rows in place of
// the ones before, a page at a time with 上一页 and 下一页, or the whole
// ranking (whole.js), and the line that says how many builds there are.
import { $, afterPaint } from './dom.js';
import { fillBody, fillHead, refresh } from './rows.js';
import { st } from './state.js';
import * as whole from './whole.js';

// What the table was last drawn for: the pass, the list or the page.
let drawn = [];

// Marks the ranking busy: a change is coming that will draw it anew.
export function busy() {
  $('ranking').setAttribute('aria-busy', 'true');
}

// Draws the current page, or the whole ranking, of the current pass, when
// the pass, the list or the page differ from those drawn; else puts the
// rows' pins and highlights right, and the whole list's rows in view. The
// whole list is sized and drawn in one place (whole.layout), which reads
// the page's sizes before anything here changes it; its box goes back to
// the top first.
export function draw() {
  const view = st.view, start = st.all ? 0 : st.starts[st.starts.length - 1];
  const t = $('ranking'), tbody = t.tBodies[0];
  if (drawn[0] === view && drawn[1] === st.all && drawn[2] === start && drawn[3] === st.kv) {
    if (st.all) whole.paint();
    else t.removeAttribute('aria-busy');
    refresh(tbody);
    return;
  }
  drawn = [view, st.all, start, st.kv];
  const box = $('box');
  if (st.all) box.scrollTop = 0;
  const { head, rows } = st.kv.show(start, st.all ? whole.FIRST : st.kv.page);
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
    afterPaint(() => {
      whole.reach(token);
      whole.more(token);
    });
  } else {
    fillHead(t, head);
    box.classList.remove('all');
    box.style.height = $('sizer').style.height = $('pane').style.height = '';
    tbody.style.transform = '';
    t.removeAttribute('aria-busy');
    fillBody(tbody, rows);
  }
  prices(t, !st.all && st.kv.priced());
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

// The two price columns after the console's twelve, where items have
// prices and a page is shown: a build's total and its 均伤 per 1,000 gold,
// as the engine gives them (empty where an item of it has none); taken
// away otherwise.
const PRICES = [['总价', '组合里各件装备的价格之和（装备文件或链接给出的价格）。'],
  ['每千金均伤', '每 1000 金的均伤：均伤乘以 1000，除以总价。']];
function prices(t, on) {
  const head = t.tHead.rows[0];
  for (const tr of [head, ...t.tBodies[0].rows]) {
    if (!tr) continue;
    while (tr.cells.length > 12) tr.lastChild.remove();
    if (!on) continue;
    const p = tr === head ? null : st.kv.price(tr.dataset.name);
    PRICES.forEach(([label, title], k) => {
      const c = document.createElement(tr === head ? 'th' : 'td');
      c.className = 'price';
      if (tr === head) {
        c.scope = 'col';
        c.title = title;
        c.textContent = label;
      } else {
        c.textContent = p ? (k ? p.perK : p.total) : '';
      }
      tr.append(c);
    });
  }
}

// Connects the pager: each press changes the page shown, or opens or
// closes the whole list. The skip link at the page's top leads into the
// ranking's box (without a fragment in the address, which holds the
// page's state).
export function wire(render) {
  $('skip').addEventListener('click', e => {
    e.preventDefault();
    $('box').focus();
  });
  $('prev').addEventListener('click', () => {
    if (st.starts.length > 1) st.starts = st.starts.slice(0, -1);
    render();
  });
  $('next').addEventListener('click', () => {
    const last = st.view.rows[st.view.rows.length - 1];
    if (!last) return;
    st.starts = [...st.starts, last.slot];
    render();
  });
  $('all').addEventListener('click', () => {
    st.all = !st.all;
    st.starts = [0];
    st.list.rest = 0;
    render();
  });
}
