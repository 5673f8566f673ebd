// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's content: which builds it draws (the top of the view and the
// pinned ones), their curves from the engine, their colours (which the
// rows take too, rows.js), and the one build highlighted, with its point
// under the pointer. chart.js draws.
import * as chart from './chart.js';
import { $, afterPaint } from './dom.js';
import { st } from './state.js';

const TOP = 5;          // builds of the current view drawn in the chart
const SAMPLES = 60;     // intervals of armour along the chart

// The armour range of the chart: 0 to at least 300, past the current armour.
function span() {
  const step = Math.max(5, Math.ceil(Math.max(300, st.armor * 1.25) / SAMPLES));
  return { to: step * SAMPLES, step };
}

// The builds the chart draws: the top of the rows on screen (the page, or
// those at the top of the whole list's box where it last came to rest) and
// the pinned ones.
function drawn() {
  const at = st.all ? st.list.rest : 0;
  const top = st.view.rows.slice(at, at + TOP).map(r => r.name);
  return top.concat(st.pinned.filter(n => !top.includes(n)));
}

// What the chart's lines were last worked out for, which of those
// workings-out is awaited (a newer one drops an older), what they gave,
// and what was last drawn.
let asked = [], token = 0, lines = '';
const shown = { curves: st.chart.curves, width: -1, passes: null, hot: null, dot: null };

// Draws the chart from the state. When the builds it follows, their pins,
// the pass or the armour differ from those its lines were worked out for,
// they are worked out again in a task of their own once the table is
// painted, so a new ranking shows without waiting for the curves, and the
// page is rendered again (render) if any line differs.
export function draw(render) {
  const names = drawn(), flags = names.map(n => st.pins.includes(n)).join();
  const inputs = [st.kv, st.view, names.join('\n'), flags, st.armor];
  if (inputs.some((x, i) => x !== asked[i])) {
    asked = inputs;
    const mine = ++token;
    $('chart').setAttribute('aria-busy', 'true');
    afterPaint(() => {
      if (mine !== token) return;
      const { to, step } = span();
      const got = names.map(name => ({ name, ys: st.kv.curve(name, 0, to, step), pinned: st.pins.includes(name) }));
      const key = JSON.stringify([st.armor, got]);
      if (key !== lines) {
        lines = key;
        const c = st.chart;
        c.curves = got;
        c.xs = Array.from({ length: SAMPLES + 1 }, (_, i) => i * step);
        c.colors = new Map(got.map((l, i) => [l.name, chart.COLORS[i % chart.COLORS.length]]));
        render();
      }
      $('chart').setAttribute('aria-busy', 'false');
    });
  }
  paint();
}

// Draws the lines in their colours when they, the box's width or the
// armours where the lead changes differ from those drawn; then the
// highlighted build and the point shown.
function paint() {
  const c = st.chart, s = shown;
  const fresh = c.curves !== s.curves || (s.width >= 0 && c.width !== s.width);
  if (fresh) {
    chart.draw($('chart'), $('legend'), c.curves.map(l => ({ ...l, color: c.colors.get(l.name) })), c.xs, st.armor, c.width);
    Object.assign(s, { curves: c.curves, width: c.width });
  }
  if (fresh || st.lead.passes !== s.passes) chart.marks(s.passes = st.lead.passes);
  if (fresh || st.hot !== s.hot) chart.hot(s.hot = st.hot);
  if (!fresh && st.dot === s.dot) return;
  s.dot = st.dot;
  const v = st.dot ? chart.dot(st.dot.name, st.dot.j) : null;
  if (v === null) chart.undot();
  $('tip').textContent = v === null ? '' : st.dot.name + '　敌方护甲 ' + c.xs[st.dot.j] + '　均伤 ' + v.toFixed(2);
}

// ===== pointing =====

// One build shown at one chart sample, if the chart has that point.
function point(name, j) {
  const c = st.chart.curves.find(l => l.name === name);
  if (!c || j < 0 || j >= c.ys.length) return false;
  st.dot = { name, j };
  st.hot = name;
  return true;
}

// One build highlighted everywhere it is drawn; none clears the point too.
function mark(name) {
  st.hot = name;
  if (!name) st.dot = null;
}

// The sample at the current armour, for a build chosen from table or legend.
function nowIndex() {
  const xs = st.chart.xs;
  return Math.round(st.armor / (xs[1] - xs[0] || 1));
}

// Connects the chart, its legend and the tables' rows: pointing at a line
// or a row, or focusing a legend button, highlights that build; ← and →
// move along a focused line. The chart follows the box's width.
export function wire(render) {
  const box = $('chart'), legend = $('legend');
  // A new width is drawn after the frame, once however often it changes
  // before: the table beside it may widen it in the frame of any input.
  st.chart.width = box.clientWidth;
  let resized = false;
  new ResizeObserver(en => {
    const w = Math.round(en[0].contentRect.width);
    if (w === st.chart.width) return;
    st.chart.width = w;
    if (resized) return;
    resized = true;
    afterPaint(() => {
      resized = false;
      render();
    });
  }).observe(box);

  // Any change of the highlight, the point or the lines: drawn anew.
  const show = f => e => {
    if (f(e) !== false) render();
  };
  for (const tb of document.querySelectorAll('#ranking tbody, #pinned tbody')) {
    tb.addEventListener('pointerover', show(e => {
      const tr = e.target.closest('tr');
      if (!tr) return false;
      if (!point(tr.dataset.name, nowIndex())) mark(tr.dataset.name);
    }));
    // A tap too: a finger lifted from a row (its ☆) leaves no highlight.
    tb.addEventListener('pointerleave', show(() => mark('')));
  }
  const hover = show(e => {
    const n = chart.nearest(e);
    if (!n || !point(n.name, n.j)) mark('');
  });
  box.addEventListener('pointermove', hover);
  box.addEventListener('pointerdown', hover);
  // A finger lifted leaves the tapped line shown; a mouse moving off clears it.
  box.addEventListener('pointerleave', show(e => (e.pointerType !== 'touch' ? mark('') : false)));
  legend.addEventListener('focusin', show(e => (e.target.dataset.name ? point(e.target.dataset.name, nowIndex()) : false)));
  legend.addEventListener('pointerover', show(e => {
    const b = e.target.closest('button');
    return b ? point(b.dataset.name, nowIndex()) : false;
  }));
  legend.addEventListener('focusout', show(() => mark('')));
  legend.addEventListener('keydown', show(e => {
    const b = e.target.closest('button');
    if (!b || (e.key !== 'ArrowLeft' && e.key !== 'ArrowRight')) return false;
    e.preventDefault();
    const at = st.dot ? st.dot.j : nowIndex();
    point(b.dataset.name, Math.max(0, Math.min(SAMPLES, at + (e.key === 'ArrowRight' ? 1 : -1))));
  }));
}
