// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking table: its rows, drawn from the engine's rows in place of
// the ones before, a page at a time with 上一页 and 下一页, or the whole
// ranking (whole.js), and the line that says how many builds there are.
import { $, afterPaint } from './dom.js';
import { fillBody, refresh } from './rows.js';
import * as heads from './heads.js';
import { remember, st } from './state.js';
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
  const view = st.view, page = st.kv.page;
  // A place past the end of the view opens its last page.
  if (st.at >= view.visible) st.at = Math.max(0, Math.floor((view.visible - 1) / page) * page);
  const start = st.all ? 0 : st.at;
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
  const head = st.kv.columns.map(c => c.head), rows = st.kv.rows(start, st.all ? whole.FIRST : page);
  view.rows = rows;
  view.head = head;
  st.list.token++;
  st.list.held = '';
  if (st.all) {
    whole.layout();
    heads.draw(t);
    // The box scrolls, and the rest of the list is fetched, once its first
    // screen is painted.
    const token = st.list.token;
    t.setAttribute('aria-busy', 'true');
    afterPaint(() => {
      whole.reach(token);
      whole.more(token);
    });
  } else {
    heads.draw(t);
    box.classList.remove('all');
    box.style.height = $('sizer').style.height = $('pane').style.height = '';
    tbody.style.transform = '';
    t.removeAttribute('aria-busy');
    fillBody(tbody, rows);
  }
  $('all').setAttribute('aria-pressed', String(st.all));
  const first = start + 1;
  const none = view.visible === 0;
  $('status').className = none ? 'none' : '';
  $('status').textContent = none ? nothing()
    : st.same ? '合并同值装备后 ' + view.visible + ' 行，共 ' + view.total + ' 个组合'
      : (st.words.length || st.out.length ? '筛选后 ' + view.visible + ' 个组合，共 ' : '共 ') + view.total + ' 个组合';
  $('where').textContent = st.all || !rows.length ? '' : first + '–' + (first + rows.length - 1) + ' / ' + view.visible;
  $('prev').disabled = st.all || start === 0;
  $('next').disabled = st.all || first + rows.length - 1 >= view.visible;
  // Nothing to list: one line says so, in place of an empty box, and
  // there is nothing to show whole or to save.
  box.hidden = none;
  $('all').disabled = none;
  const csv = $('csv');
  if (none) {
    csv.removeAttribute('href');
    csv.setAttribute('aria-disabled', 'true');
  } else if (!csv.hasAttribute('href')) {
    csv.href = '#';
    csv.removeAttribute('aria-disabled');
  }
}

// What a view without a build says: 没有找到, and the words and the items
// left out that leave none.
function nothing() {
  const words = st.words.length ? '：名称含有 ' + st.words.join('、') + ' 的组合' : '';
  return '没有找到' + words + (st.out.length ? '（排除了 ' + st.out.join('、') + '）' : '');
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
  // Each step is an entry of its own in the history.
  const step = f => () => {
    f();
    remember(true);
    render();
  };
  $('prev').addEventListener('click', step(() => { st.at = Math.max(0, st.at - st.kv.page); }));
  $('next').addEventListener('click', step(() => {
    if (st.at + st.kv.page < st.view.visible) st.at += st.kv.page;
  }));
  $('all').addEventListener('click', step(() => {
    st.all = !st.all;
    st.at = 0;
    st.list.rest = 0;
  }));
  heads.wire(render);
}
