// SPDX-License-Identifier: GPL-3.0-or-later
// The chart of 均伤 against the enemy's armour, in plain SVG: axes, the
// current armour, one line a build, a legend of buttons, and the point of a
// line under a pointer. It draws what it is given; the figures come from the
// engine through curves.js.

const SVG = 'http://www.w3.org/2000/svg';
// The lines' colours, set in page.css for the light and the dark page; in
// high contrast each line has its own dashes instead (data-k).
export const COLORS = Array.from({ length: 10 }, (_, k) => `var(--k${k})`);
const L = 58, R = 14, T = 14, B = 40;   // margins inside the chart

// What was drawn last: the box, size, samples, lines and the two scales.
const g = { box: null, legend: null, W: 720, H: 320, xs: [], lines: [], sx: null, sy: null };

// Round steps for an axis over [lo, hi] in about `k` ticks.
function ticks(lo, hi, k) {
  const raw = (hi - lo) / k || 1;
  const p = Math.pow(10, Math.floor(Math.log10(raw)));
  const step = [1, 2, 2.5, 5, 10].map(m => m * p).find(s => s >= raw);
  const out = [];
  for (let v = Math.ceil(lo / step) * step; v <= hi + 1e-9; v += step) out.push(+v.toPrecision(12));
  return out;
}

// An SVG element with its attributes.
function el(tag, attrs, text) {
  const e = document.createElementNS(SVG, tag);
  for (const k in attrs) e.setAttribute(k, attrs[k]);
  if (text !== undefined) e.textContent = text;
  return e;
}

// Draws into box the lines ({ name, ys, pinned, color }) over the armours
// xs, with the current armour marked, and one legend button a line. The
// drawing is `width` pixels wide (between 320 and 720), taller when narrow.
export function draw(box, legend, lines, xs, armor, width) {
  const W = Math.max(320, Math.min(720, width || 720));
  const H = Math.round(W < 560 ? W * 0.8 : W * 0.5);
  const to = xs[xs.length - 1];
  Object.assign(g, { box, legend, W, H, xs, lines, sx: null, sy: null });
  const svg = el('svg', { viewBox: `0 0 ${W} ${H}`, role: 'img', 'aria-label': '均伤随敌方护甲变化' });
  box.replaceChildren(svg);
  legend.replaceChildren();
  const all = lines.flatMap(c => c.ys);
  if (!all.length) return;
  let lo = Math.min(...all), hi = Math.max(...all);
  const pad = (hi - lo) * 0.06 || Math.abs(hi) * 0.05 || 1;
  lo -= pad; hi += pad;
  const sx = g.sx = a => L + (a / to) * (W - L - R);
  const sy = g.sy = v => T + (1 - (v - lo) / (hi - lo)) * (H - T - B);
  for (const v of ticks(lo, hi, 5)) {
    svg.append(el('line', { class: 'grid', x1: L, x2: W - R, y1: sy(v), y2: sy(v) }));
    svg.append(el('text', { x: L - 6, y: sy(v) + 4, 'text-anchor': 'end' }, String(v)));
  }
  for (const a of ticks(0, to, 6)) {
    svg.append(el('line', { class: 'axis', x1: sx(a), x2: sx(a), y1: H - B, y2: H - B + 5 }));
    svg.append(el('text', { x: sx(a), y: H - B + 18, 'text-anchor': 'middle' }, String(a)));
  }
  svg.append(el('line', { class: 'axis', x1: L, x2: W - R, y1: H - B, y2: H - B }));
  svg.append(el('text', { x: W - R, y: H - 4, 'text-anchor': 'end' }, '敌方护甲'));
  svg.append(el('line', { class: 'now', x1: sx(armor), x2: sx(armor), y1: T, y2: H - B }));
  svg.append(el('text', { x: sx(armor) + 4, y: T + 10 }, '当前 ' + armor));
  lines.forEach((c, k) => {
    const d = c.ys.map((v, j) => (j ? 'L' : 'M') + sx(xs[j]).toFixed(1) + ' ' + sy(v).toFixed(1)).join('');
    const look = { class: c.pinned ? 'pinned' : '', style: 'stroke:' + c.color, 'data-k': k % COLORS.length };
    svg.append(el('path', { ...look, class: c.pinned ? 'curve pinned' : 'curve', d, 'data-name': c.name }));
    const b = document.createElement('button');
    b.type = 'button';
    b.dataset.name = c.name;
    // The legend's mark: a piece of the line as it is drawn.
    const sw = el('svg', { class: 'sw', width: 32, height: 8, 'aria-hidden': 'true' });
    sw.append(el('line', { ...look, x1: 0, y1: 4, x2: 32, y2: 4 }));
    b.append(sw, c.name + (c.pinned ? ' ★' : ''));
    const li = document.createElement('li');
    li.append(b);
    legend.append(li);
  });
  svg.append(el('circle', { class: 'dot', r: 5, cx: -10, cy: -10, visibility: 'hidden' }));
}

// Puts the marker on a line's sample j; its value, or null if there is none.
export function dot(name, j) {
  const c = g.lines.find(k => k.name === name);
  const d = g.box && g.box.querySelector('.dot');
  if (!c || !d || !g.sx || j < 0 || j >= c.ys.length) return null;
  d.setAttribute('cx', g.sx(g.xs[j]));
  d.setAttribute('cy', g.sy(c.ys[j]));
  d.style.fill = c.color;
  d.setAttribute('visibility', 'visible');
  d.dataset.j = j;
  return c.ys[j];
}

// Hides the marker.
export function undot() {
  const d = g.box && g.box.querySelector('.dot');
  if (d) d.setAttribute('visibility', 'hidden');
}

// Marks one build's line and legend button highlighted ('' for none).
export function hot(name) {
  if (!g.box) return;
  for (const e of g.box.querySelectorAll('.hot')) e.classList.remove('hot');
  for (const e of g.legend.querySelectorAll('.hot')) e.classList.remove('hot');
  if (!name) return;
  const q = `[data-name="${CSS.escape(name)}"]`;
  for (const e of g.box.querySelectorAll('path' + q)) e.classList.add('hot');
  for (const e of g.legend.querySelectorAll('button' + q)) e.classList.add('hot');
}

// The line nearest a pointer event, measured vertically at the pointer's
// armour (between two samples, on the straight piece drawn between them),
// within reach of the line; and the sample nearest the pointer.
export function nearest(ev) {
  const svg = g.box && g.box.querySelector('svg');
  if (!svg || !g.sx) return null;
  const r = svg.getBoundingClientRect();
  const x = (ev.clientX - r.left) * g.W / r.width, y = (ev.clientY - r.top) * g.H / r.height;
  const n = g.xs.length - 1;
  const at = (x - L) / (g.W - L - R) * n;     // the pointer's armour, in samples
  const j = Math.round(at);
  if (j < 0 || j > n) return null;
  const i = Math.min(Math.max(Math.floor(at), 0), n - 1), f = Math.min(Math.max(at - i, 0), 1);
  let best = null, gap = 24;
  for (const c of g.lines) {
    if (i + 1 >= c.ys.length) continue;
    const d = Math.abs(g.sy(c.ys[i] + (c.ys[i + 1] - c.ys[i]) * f) - y);
    if (d < gap) { gap = d; best = c.name; }
  }
  return best && { name: best, j };
}

// Marks the armours where another build takes the lead ({ at, name }):
// a line across the chart, under the builds' lines, with a notch at its top
// and its armour beside it, and a tooltip naming the new leader. A mark is
// a stop of its own: the focus or a tap on it names the build that leads
// from there, beside it.
export function marks(list) {
  const svg = g.box && g.box.querySelector('svg');
  if (!svg || !g.sx) return;
  svg.querySelector('g.passes')?.remove();
  const to = g.xs[g.xs.length - 1], group = el('g', { class: 'passes' });
  let labelled = -Infinity;   // where the last armour written stands: one closer is left to the mark's name
  for (const { at, name } of list.filter(m => m.at <= to)) {
    const x = g.sx(at), said = '敌方护甲 ' + at + ' 起领先：' + name, right = x > g.W * 0.6;
    const room = x - labelled >= 30;
    if (room) labelled = x;
    const mark = el('g', { class: 'pass', 'data-at': at, tabindex: '0', role: 'img', 'aria-label': said });
    mark.append(el('title', {}, said),
      el('line', { x1: x, x2: x, y1: T, y2: g.H - B }),
      el('rect', { class: 'hit', x: x - 9, y: 0, width: 18, height: g.H - B }),
      el('polygon', { points: `${x - 5},${T - 10} ${x + 5},${T - 10} ${x},${T}` }),
      el('text', { class: 'at', x: x + (right ? -7 : 7), y: T - 2, 'text-anchor': right ? 'end' : 'start', visibility: room ? 'visible' : 'hidden' }, String(at)),
      el('text', { class: 'who', x: x + (right ? -7 : 7), y: T + 14, 'text-anchor': right ? 'end' : 'start' }, name + ' 起领先'));
    group.append(mark);
  }
  svg.insertBefore(group, svg.querySelector('path.curve'));
}
