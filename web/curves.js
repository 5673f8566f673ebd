// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's content: which builds it draws (the top of the view and the
// pinned ones), their curves from the engine, their colours in the rows,
// and the one build highlighted everywhere it is drawn. chart.js draws.
'use strict';

const curves = (function () {

const TOP = 5;          // builds of the current view drawn in the chart
const SAMPLES = 60;     // intervals of armour along the chart

// The armour range of the chart: 0 to at least 300, past the current armour.
function span() {
  const step = Math.max(5, Math.ceil(Math.max(300, st.armor * 1.25) / SAMPLES));
  return { to: step * SAMPLES, step };
}

// Draws the chart's lines in their colours, and marks each row with its
// line's colour.
function draw() {
  const c = st.chart, { step } = span();
  c.xs = [];
  for (let i = 0; i <= SAMPLES; i++) c.xs.push(i * step);
  c.colors = new Map(c.curves.map((l, i) => [l.name, chart.COLORS[i % chart.COLORS.length]]));
  for (const tr of document.querySelectorAll('tbody tr')) table.tint(tr);
  chart.draw($('chart'), $('legend'), c.curves.map(l => ({ ...l, color: c.colors.get(l.name) })), c.xs, st.armor, c.width);
  chart.marks(st.lead.passes);
  mark(st.hot);
}

// Shows one build at one chart sample: its line, point, row and figures.
function point(name, j) {
  const v = chart.dot(name, j);
  if (v === null) return false;
  mark(name);
  $('tip').textContent = name + '　敌方护甲 ' + st.chart.xs[j] + '　均伤 ' + v.toFixed(2);
  return true;
}

// Highlights one build everywhere it is drawn: chart line, legend, rows.
function mark(name) {
  st.hot = name;
  document.querySelectorAll('.hot').forEach(e => e.classList.remove('hot'));
  if (!name) {
    chart.undot();
    $('tip').textContent = '';
    return;
  }
  const q = `[data-name="${CSS.escape(name)}"]`;
  document.querySelectorAll(`#chart path${q}, #legend button${q}, tbody tr${q}`).forEach(e => e.classList.add('hot'));
}

// The sample at the current armour, for a build chosen from table or legend.
function nowIndex() {
  const xs = st.chart.xs;
  return Math.round(st.armor / (xs[1] - xs[0] || 1));
}

// The builds the chart draws: the top of the rows on screen (the page, or
// those at the top of the whole list's box) and the pinned ones.
function drawn() {
  const at = st.all ? whole.firstInView() : 0;
  const top = st.view.rows.slice(at, at + TOP).map(r => r.name);
  return top.concat(st.pinned.filter(n => !top.includes(n)));
}

// The chart follows the rows on screen. It is drawn in a task of its own
// once the table is painted, so a new ranking shows without waiting for the
// curves; a newer ranking drops a chart still waiting.
function refresh() {
  const token = ++st.chart.token;
  $('chart').setAttribute('aria-busy', 'true');
  afterPaint(() => {
    if (token !== st.chart.token) return;
    const { to, step } = span();
    const lines = drawn()
      .map(name => ({ name, ys: st.kv.curve(name, 0, to, step), pinned: st.pins.includes(name) }));
    // Drawn again only when a line, or the current armour, differs.
    const key = JSON.stringify([st.armor, lines]);
    if (key !== st.chart.key) {
      st.chart.key = key;
      st.chart.curves = lines;
      draw();
    }
    $('chart').setAttribute('aria-busy', 'false');
  });
}

// Runs f after the next frame is painted (at once in a hidden page, which
// paints no frames).
function afterPaint(f) {
  if (document.hidden) setTimeout(f, 0);
  else requestAnimationFrame(() => setTimeout(f, 0));
}

// Connects the chart, its legend and the tables' rows: pointing at a line
// or a row, or focusing a legend button, highlights that build; ← and →
// move along a focused line. The chart is redrawn when its box's width
// changes, and when the whole list, scrolled, comes to rest on other rows.
function wire() {
  const box = $('chart'), legend = $('legend');
  let rest = 0;
  $('box').addEventListener('scroll', () => {
    clearTimeout(rest);
    if (st.all) rest = setTimeout(() => {
      if (drawn().join('\n') !== st.chart.curves.map(l => l.name).join('\n')) refresh();
    }, 150);
  }, { passive: true });
  // A new width is drawn after the frame, once however often it changes
  // before: drawn at once, it cost 15 ms of a 4×-slowed frame whenever a
  // change of build size widened the table beside it.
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
      if (st.chart.curves.length) draw();
    });
  }).observe(box);

  // The ranking's tables (any may be the one in front) and the pinned builds'.
  for (const tb of document.querySelectorAll('#pane tbody, #pinned tbody')) {
    tb.addEventListener('pointerover', e => {
      const tr = e.target.closest('tr');
      if (tr && !point(tr.dataset.name, nowIndex())) mark(tr.dataset.name);
    });
    tb.addEventListener('pointerleave', e => { if (e.pointerType !== 'touch') mark(''); });
  }

  const hover = e => {
    const n = chart.nearest(e);
    if (n) point(n.name, n.j);
    else mark('');
  };
  box.addEventListener('pointermove', hover);
  box.addEventListener('pointerdown', hover);
  // A finger lifted leaves the tapped line shown; a mouse moving off clears it.
  box.addEventListener('pointerleave', e => { if (e.pointerType !== 'touch') mark(''); });
  legend.addEventListener('focusin', e => { if (e.target.dataset.name) point(e.target.dataset.name, nowIndex()); });
  legend.addEventListener('pointerover', e => {
    const b = e.target.closest('button');
    if (b) point(b.dataset.name, nowIndex());
  });
  legend.addEventListener('focusout', () => mark(''));
  legend.addEventListener('keydown', e => {
    const b = e.target.closest('button');
    if (!b || (e.key !== 'ArrowLeft' && e.key !== 'ArrowRight')) return;
    e.preventDefault();
    const j = chart.dotted();
    const at = j < 0 ? nowIndex() : j;
    point(b.dataset.name, Math.max(0, Math.min(SAMPLES, at + (e.key === 'ArrowRight' ? 1 : -1))));
  });
}

return { refresh, mark, afterPaint, wire };
})();
