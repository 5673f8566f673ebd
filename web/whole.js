// SPDX-License-Identifier: GPL-3.0-or-later
// The whole ranking, scrolled. Only the rows in the box's view exist; the
// sizer gives the box the full list's height, and the pane, as tall as the
// box's view, stays at its top with the table in it, clipped at its foot.
// The rows come from the engine a chunk at a time, each chunk its own
// task, so that the page never stalls on the whole ranking at once.
import { $ } from './dom.js';
import { fillBody, fillRow } from './rows.js';
import { st } from './state.js';

export const FIRST = 40;       // rows fetched with the list's first screen, more than it shows
const CHUNK = 250;      // rows fetched in each later task

// Fetches the next chunk of the whole list, unless the list was redrawn since.
export function more(token) {
  const t = $('ranking'), view = st.view;
  const last = view.rows[view.rows.length - 1];
  if (token !== st.list.token) return;
  if (!last || view.rows.length >= view.visible) {
    t.setAttribute('aria-busy', 'false');
    return;
  }
  t.setAttribute('aria-busy', 'true');
  setTimeout(() => {
    if (token !== st.list.token) return;
    const had = view.rows.length;
    view.rows.push(...st.kv.rows(had, CHUNK));
    // Repainted only when rows in view were waiting for this chunk.
    if (firstInView() + st.list.fit + 1 > had) paint();
    more(token);
  }, 0);
}

// Sizes the box for the whole list and draws the rows in view. Every size
// is read before anything is written: opened from the page view, from its
// rows while the page is still laid out from the last frame, so that the
// frame that shows the list lays the page out once. The box keeps the
// height of a page of rows, at most 85% of the window: opened on a wide
// screen, it moves nothing below it, and 全部显示 stays under the pointer.
// A list already open gets its new length at once; one being opened,
// after its first frame (reach).
export function layout() {
  const box = $('box'), t = $('ranking'), tbody = t.tBodies[0], l = st.list;
  l.rowH = tbody.rows.length ? tbody.rows[0].getBoundingClientRect().height : l.rowH;
  const headH = t.tHead.getBoundingClientRect().height;
  const edge = box.offsetHeight - box.clientHeight;   // its border, and a sideways scroll bar
  const top = box.scrollTop;
  l.inner = Math.min(headH + Math.min(st.kv.page, st.view.visible) * l.rowH, Math.round(innerHeight * 0.85) - edge);
  l.fit = Math.max(1, Math.floor((l.inner - headH) / l.rowH));
  box.style.height = l.inner + edge + 'px';
  $('pane').style.height = l.inner + 'px';
  if (box.classList.contains('all')) reach(l.token);
  paint(top);
}

// Gives the box the whole list's length to scroll through, unless the list
// was redrawn since. Opening the list, this waits for the frame that shows
// its first rows: the box, turned into a scroller, is painted anew over
// its whole area.
export function reach(token) {
  const l = st.list;
  if (token !== l.token) return;
  $('box').classList.add('all');
  $('sizer').style.height = Math.max(0, st.view.visible - l.fit) * l.rowH + l.inner + 'px';
}

// Redraws the rows that the box's scroll position brings into view, one
// more than fit, shifted up by the part of a row scrolled past so that the
// rows glide under the header rather than jump a row at a time.
export function paint(top = $('box').scrollTop) {
  const at = firstInView(top);
  const tbody = $('ranking').tBodies[0];
  keyBody(tbody, st.view.rows.slice(at, at + st.list.fit + 1));
  tbody.style.transform = `translateY(${-Math.max(0, top - at * st.list.rowH).toFixed(1)}px)`;
}

// Index of the first row in view, the box scrolled to top (by default,
// where it is).
export function firstInView(top = $('box').scrollTop) {
  return Math.max(0, Math.min(Math.floor(top / st.list.rowH), st.view.visible - st.list.fit));
}

// Sets the whole list's body to rows showing these rows, keeping the row
// of each still in view as it is, so that the row under the focus goes on
// showing the same build. Rows that left the view are moved and refilled
// for the rows coming in. A focused pin whose build leaves the view hands
// the focus to the box, which keeps the keys scrolling; it comes back to
// that build's pin when the build is in view again. When fewer rows stay
// than come in (a jump of most of a screen or more, or 全部显示 opened on a
// later page) and none of them holds the focus, the rows are refilled where
// they are, which costs the table less than moving them: new rows are
// styled anew, refilled ones only laid out.
function keyBody(tbody, rows) {
  const want = new Set(rows.map(r => r.line)), box = $('box'), l = st.list;
  const gone = [...tbody.rows].filter(tr => !want.has(tr.line));
  const lost = gone.find(tr => tr.contains(document.activeElement));
  if (lost) {
    l.held = lost.dataset.name;
    box.focus({ preventScroll: true });
  }
  const stay = tbody.rows.length - gone.length;
  const focused = tbody.contains(document.activeElement);   // a row that stays holds the focus (a lost one gave it to the box)
  if (!focused && 2 * stay < rows.length) {
    fillBody(tbody, rows);
  } else {
    for (const tr of gone) tr.remove();
    const kept = new Map([...tbody.rows].map(tr => [tr.line, tr]));
    let at = tbody.firstChild;
    for (const r of rows) {
      const tr = kept.get(r.line);
      if (tr) {
        at = tr.nextSibling;
        continue;
      }
      const fresh = gone.pop() || document.createElement('tr');
      fillRow(fresh, r);
      tbody.insertBefore(fresh, at);
    }
  }
  if (l.held && document.activeElement === box) {
    const back = [...tbody.rows].find(tr => tr.dataset.name === l.held);
    if (back) {
      l.held = '';
      back.cells[0].firstChild.focus({ preventScroll: true });
    }
  }
}

// Connects the box: scrolling asks for the rows in view, and once the list
// comes to rest for what follows where it rests (the chart); a new size
// lays the list out again, and focus gone elsewhere is no longer owed to a
// pin.
export function wire(render) {
  const box = $('box');
  let rest = 0;
  box.addEventListener('scroll', () => {
    clearTimeout(rest);
    if (!st.all) return;
    render();
    rest = setTimeout(() => {
      st.list.rest = firstInView();
      render();
    }, 150);
  }, { passive: true });
  box.addEventListener('focusout', e => { if (!box.contains(e.relatedTarget)) st.list.held = ''; });
  window.addEventListener('resize', () => { if (st.all) layout(); });
}
