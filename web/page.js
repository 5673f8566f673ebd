// SPDX-License-Identifier: GPL-3.0-or-later
// The page a player sees: the settings form, the ranking table with its
// pages and the whole list, filters, pinned builds, the chart against armour
// and the link that holds all of it. Every figure comes from the engine
// compiled to WebAssembly (createKelvora); this file only lays it out.
'use strict';

(function () {

/* ============================ engine ============================ */

// The eight settings in the engine's order; the same names are the form
// fields' names and the link's keys.
const FIELDS = ['ad', 'aps', 'gain', 'armor', 'pb', 'mq', 'sx', 'n'];

// What each field takes, said when a typed value is refused.
const RANGE = {
  ad: '1 到 100000000 的整数',
  aps: '0 到 5 的数',
  gain: '0 到 5 的数',
  armor: '0 到 100000000 的整数',
  pb: '1 到 400 的整数',
  mq: '0 到 100000000 的整数',
  sx: '0 到 100000000 的整数',
  n: '1 到 5 的整数',
};

const PAGE = 20;        // rows a page, as the console lists them
const CHART_TOP = 5;    // builds of the current view drawn in the chart
const SAMPLES = 60;     // intervals of armour along the chart

let kv = null;          // the engine's calls, bound once the module is ready

// Binds the engine's exported calls by name, once.
function bind(M) {
  const s = 'string', n = 'number';
  return {
    settings: M.cwrap('kv_settings', n, [s, s, s, s, s, s, s, s]),
    rank: M.cwrap('kv_rank', n, []),
    filter: M.cwrap('kv_filter', n, [s]),
    show: M.cwrap('kv_show', s, [n, n]),
    slots: M.cwrap('kv_slots', n, []),
    curve: M.cwrap('kv_curve', s, [s, n, n, n]),
    row: M.cwrap('kv_row', s, [s]),
    items: M.cwrap('kv_items', s, []),
    values: M.cwrap('kv_values', s, []),
  };
}

// Splits the text `show` writes into its column labels and row lines:
// settings line, empty line, column line, one line a build, empty line.
function listing(text) {
  const lines = text.split('\n');
  const c = lines.findIndex(l => l.startsWith('组合'));
  const head = lines[c].split('\t').map(f => f.trim());
  head[head.length - 1] = 'NO';
  const rows = [];
  for (let i = c + 1; i < lines.length && lines[i] !== ''; i++) rows.push(lines[i]);
  return { head, rows };
}

/* ============================ state ============================ */

// Everything a link holds, and what the engine was last given.
const st = {
  vals: {},     // field texts as typed or linked
  eff: {},      // last accepted text of each field (what the engine holds)
  words: [],    // filter words in force, in order
  pins: [],     // pinned build names
  starts: [0],  // slot where each page so far begins; the last is the page shown
  all: false,   // the whole ranking is listed
};

let start = {};         // the program's start-up values
let view = null;        // the current pass: { rows, total, visible }
let curves = [];        // chart lines: { name, ys, pinned }
let pinLines = [];      // names of the pinned builds this pass holds
let xs = [];            // armour of each chart sample
let hot = '';           // name of the highlighted build
let armorNow = 0;       // the enemy's armour in force, as the engine holds it

// Reads settings, filters and pins from a link's query string.
function fromLink(search) {
  const q = new URLSearchParams(search);
  const vals = {};
  for (const f of FIELDS) vals[f] = q.has(f) ? q.get(f) : start[f];
  return {
    vals,
    eff: { ...start },
    words: q.getAll('f').flatMap(w => w.split(/\s+/)).filter(w => w !== ''),
    pins: [...new Set(q.getAll('pin').filter(p => p !== ''))],
  };
}

// The query string of the current state.
function toLink() {
  const q = new URLSearchParams();
  for (const f of FIELDS) q.append(f, st.vals[f]);
  for (const w of st.words) q.append('f', w);
  for (const p of st.pins) q.append('pin', p);
  return '?' + q.toString();
}

// Records the state in the browser's history: a new entry, or the same one
// rewritten while a field is being typed.
function remember(push) {
  const rec = { vals: { ...st.vals }, eff: { ...st.eff }, words: [...st.words], pins: [...st.pins] };
  if (push) history.pushState(rec, '', toLink());
  else history.replaceState(rec, '', toLink());
}

/* ============================ pass ============================ */

const $ = id => document.getElementById(id);

// Gives the engine the typed settings and marks the refused ones; the
// engine keeps the earlier value of a refused field.
function applySettings() {
  kv.settings(...FIELDS.map(f => st.eff[f]));
  const bad = kv.settings(...FIELDS.map(f => st.vals[f]));
  FIELDS.forEach((f, i) => {
    const input = $('f-' + f), msg = $('m-' + f);
    if (input.value !== st.vals[f]) input.value = st.vals[f];
    if (bad & (1 << i)) {
      input.setAttribute('aria-invalid', 'true');
      msg.textContent = '应为 ' + RANGE[f];
    } else {
      input.removeAttribute('aria-invalid');
      msg.textContent = '';
      st.eff[f] = st.vals[f];
    }
  });
  armorNow = Number(kv.values().trim().split(/\s+/)[FIELDS.indexOf('armor')]);
}

// One whole pass: settings, ranking, pins, filters, then the table and the
// chart. Every change of the page comes through here.
function run() {
  applySettings();
  const total = kv.rank();
  let visible = total;
  for (const w of st.words) {
    visible = kv.filter(w);
    if (visible === 0) break;
  }
  st.starts = [0];
  view = { total, visible };
  drawPinned();
  drawRanking();
  refreshChart();
  drawFilters();
}

/* ============================ table ============================ */

// Fills one table row from a line of `show`, reusing the row's cells: a
// header cell with the pin control and the name, then eleven data cells.
function fillRow(tr, line) {
  const f = line.split('\t');
  if (tr.cells.length !== 12) {
    tr.textContent = '';
    const th = document.createElement('th');
    th.scope = 'row';
    const pin = document.createElement('button');
    pin.type = 'button';
    pin.className = 'pin';
    th.append(pin, document.createTextNode(''));
    tr.append(th);
    for (let i = 1; i < 12; i++) tr.append(document.createElement('td'));
  }
  const name = f[0];
  tr.line = line;                   // the row's whole line, its key in the whole list
  tr.dataset.name = name;
  const th = tr.cells[0];
  th.lastChild.nodeValue = name;
  pinState(th.firstChild, name);
  for (let i = 1; i < 12; i++) tr.cells[i].textContent = (f[i] || '').trim();
  tr.classList.toggle('hot', name === hot);
  tr.style.setProperty('--c', colorOf.get(name) || 'transparent');
}

// Shows on a row's pin button whether its build is pinned.
function pinState(pin, name) {
  const on = st.pins.includes(name);
  pin.setAttribute('aria-pressed', on ? 'true' : 'false');
  pin.setAttribute('aria-label', (on ? '取消固定 ' : '固定 ') + name);
}

// Writes the column labels into a table's head, once per shape.
function fillHead(table, head) {
  const key = head.join('\t');
  if (table.tHead.dataset.key === key) return;
  table.tHead.dataset.key = key;
  const tr = document.createElement('tr');
  for (const h of head) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = h;
    tr.append(th);
  }
  table.tHead.replaceChildren(tr);
}

// Sets a table body to exactly `lines.length` rows showing those lines.
function fillBody(tbody, lines) {
  while (tbody.rows.length > lines.length) tbody.lastChild.remove();
  while (tbody.rows.length < lines.length) tbody.append(document.createElement('tr'));
  lines.forEach((l, i) => fillRow(tbody.rows[i], l));
}

// The pinned builds above the table, with those this pass lacks named apart.
function drawPinned() {
  const pinned = st.pins.map(p => ({ name: p, line: kv.row(p) }));
  const here = pinned.filter(p => p.line);
  pinLines = here.map(p => p.name);
  $('pins').hidden = pinned.length === 0;
  const table = $('pinned');
  if (here.length) fillHead(table, listing(kv.show(0, 0)).head);
  fillBody(table.tBodies[0], here.map(p => p.line));
  table.parentNode.hidden = here.length === 0;
  $('absent').replaceChildren(...pinned.filter(p => !p.line).map(p => chip(p.name, '不在本次组合中', () => togglePin(p.name))));
}

// Pins a build, or unpins it. The pass stays as it is, and so do the page
// or the scrolled whole list: only the pinned builds, the pin buttons and
// the chart follow. A focused pin button whose row went away (unpinned from
// the pinned table) hands the focus to that build's pin in the ranking, or
// to the ranking's box.
function togglePin(name) {
  const had = document.activeElement?.closest?.('tr')?.dataset.name === name;
  st.pins = st.pins.includes(name) ? st.pins.filter(p => p !== name) : [...st.pins, name];
  drawPinned();
  for (const pin of document.querySelectorAll('tbody button.pin')) pinState(pin, pin.closest('tr').dataset.name);
  if (had && document.activeElement?.closest?.('tr')?.dataset.name !== name) {
    const row = $('ranking').querySelector(`tbody tr[data-name="${CSS.escape(name)}"] button.pin`);
    (row || $('box')).focus({ preventScroll: true });
  }
  refreshChart();
  remember(true);
}

// A word with a button that takes it away.
function chip(text, note, drop) {
  const li = document.createElement('li');
  li.append(text + (note ? '（' + note + '）' : ''));
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = '×';
  b.setAttribute('aria-label', '去掉 ' + text);
  b.addEventListener('click', drop);
  li.append(b);
  return li;
}

// The current page, or the whole ranking, of the current pass. The whole
// list's sizes are read in one place (layoutAll); its box goes back to the
// top here, before anything on the page changes, where that costs no layout.
function drawRanking() {
  const box = $('box'), table = $('ranking');
  if (st.all) box.scrollTop = 0;
  const { head, rows } = listing(kv.show(st.all ? 0 : st.starts[st.starts.length - 1], st.all ? FIRST : PAGE));
  view.rows = rows;
  fillHead(table, head);
  box.classList.toggle('all', st.all);
  $('all').setAttribute('aria-pressed', String(st.all));
  filling++;
  held = '';
  if (st.all) {
    fillBody(table.tBodies[0], rows.slice(0, 1));
    layoutAll();
    more(filling);
  } else {
    $('sizer').style.height = $('pane').style.height = '';
    table.tBodies[0].style.transform = '';
    table.removeAttribute('aria-busy');
    fillBody(table.tBodies[0], rows);
  }
  const first = st.all ? 1 : 1 + PAGE * (st.starts.length - 1);
  const none = view.visible === 0;
  $('status').className = none ? 'none' : '';
  $('status').textContent = none ? '没有找到'
    : (st.words.length ? '筛选后 ' + view.visible + ' 个组合，共 ' : '共 ') + view.total + ' 个组合';
  $('where').textContent = st.all || !rows.length ? '' : first + '–' + (first + rows.length - 1) + ' / ' + view.visible;
  $('prev').disabled = st.all || st.starts.length === 1;
  $('next').disabled = st.all || first + rows.length - 1 >= view.visible;
}

/* ===================== the whole ranking, scrolled ===================== */

// In the whole list only the rows in the box's view exist; the sizer gives
// the box the full list's height, and the pane, as tall as the box's view,
// stays at its top with the table in it, clipped at its foot. The lines
// come from the engine a chunk at a time, each chunk its own task, so that
// the page never stalls on the whole ranking at once.
const FIRST = 100;      // lines fetched with the list's first screen
const CHUNK = 250;      // lines fetched in each later task
let rowH = 32, fit = 0;
let filling = 0;        // which listing the chunks being fetched belong to
let held = '';          // build whose focused pin scrolled out of view

// Fetches the next chunk of the whole list, unless the list was redrawn since.
function more(token) {
  const table = $('ranking');
  const last = view.rows[view.rows.length - 1];
  if (token !== filling) return;
  if (!last || view.rows.length >= view.visible) {
    table.setAttribute('aria-busy', 'false');
    return;
  }
  table.setAttribute('aria-busy', 'true');
  setTimeout(() => {
    if (token !== filling) return;
    const had = view.rows.length;
    view.rows.push(...listing(kv.show(slotAfter(last), CHUNK)).rows);
    // Repainted only when rows in view were waiting for this chunk.
    if (firstInView() + fit + 1 > had) paintAll();
    more(token);
  }, 0);
}

// The slot after a listed build: its position, counted from 1.
function slotAfter(line) {
  return Number(line.slice(line.lastIndexOf('：') + 1));
}

// Sizes the box for the whole list, from the height of its first row
// drawn, and draws the rows in view. Every size is read before anything is
// written, so that the page is laid out once here and once for the frame.
function layoutAll() {
  const box = $('box'), table = $('ranking'), tbody = table.tBodies[0];
  rowH = tbody.rows.length ? tbody.rows[0].getBoundingClientRect().height : rowH;
  const headH = table.tHead.getBoundingClientRect().height;
  const boxH = box.clientHeight, top = box.scrollTop;
  fit = Math.max(1, Math.floor((boxH - headH) / rowH));
  $('sizer').style.height = Math.max(0, view.visible - fit) * rowH + boxH + 'px';
  $('pane').style.height = boxH + 'px';
  paintAll(top);
}

// Redraws the rows that the box's scroll position brings into view, one
// more than fit, shifted up by the part of a row scrolled past so that the
// rows glide under the header rather than jump a row at a time.
function paintAll(top = $('box').scrollTop) {
  const at = firstInView(top);
  const tbody = $('ranking').tBodies[0];
  keyBody(tbody, view.rows.slice(at, at + fit + 1));
  tbody.style.transform = `translateY(${-Math.max(0, top - at * rowH).toFixed(1)}px)`;
}

// Index of the first row in view, the box scrolled to top (by default,
// where it is).
function firstInView(top = $('box').scrollTop) {
  return Math.max(0, Math.min(Math.floor(top / rowH), view.visible - fit));
}

// Sets the whole list's body to rows showing these lines, keeping the row
// of each line still in view as it is, so that the row under the focus goes
// on showing the same build. Rows that left the view are moved and refilled
// for the lines coming in. A focused pin whose build leaves the view hands
// the focus to the box, which keeps the keys scrolling; it comes back to
// that build's pin when the build is in view again. When no row stays (a
// jump of a screen or more) the rows are refilled where they are, which
// costs the table less than moving them.
function keyBody(tbody, lines) {
  const want = new Set(lines), box = $('box');
  const gone = [...tbody.rows].filter(tr => !want.has(tr.line));
  const lost = gone.find(tr => tr.contains(document.activeElement));
  if (lost) {
    held = lost.dataset.name;
    box.focus({ preventScroll: true });
  }
  if (gone.length === tbody.rows.length) {
    fillBody(tbody, lines);
  } else {
    for (const tr of gone) tr.remove();
    const kept = new Map([...tbody.rows].map(tr => [tr.line, tr]));
    let at = tbody.firstChild;
    for (const line of lines) {
      const tr = kept.get(line);
      if (tr) {
        at = tr.nextSibling;
        continue;
      }
      const fresh = gone.pop() || document.createElement('tr');
      fillRow(fresh, line);
      tbody.insertBefore(fresh, at);
    }
  }
  if (held && document.activeElement === box) {
    const back = [...tbody.rows].find(tr => tr.dataset.name === held);
    if (back) {
      held = '';
      back.cells[0].firstChild.focus({ preventScroll: true });
    }
  }
}

/* ============================ chart ============================ */

let chartWidth = 0;         // the chart box's width, kept by an observer
let colorOf = new Map();    // build name → colour of its line

// The average damage of a build at each armour of the chart, from the engine.
function curveOf(name) {
  const { to, step } = span();
  const t = kv.curve(name, 0, to, step);
  return t ? t.trim().split(/\s+/).map(Number) : [];
}

// The armour range of the chart: 0 to at least 300, past the current armour.
function span() {
  const step = Math.max(5, Math.ceil(Math.max(300, armorNow * 1.25) / SAMPLES));
  return { to: step * SAMPLES, step };
}

// Draws the chart's lines in their colours, and marks each row with its
// line's colour.
function drawChart() {
  const { step } = span();
  xs = [];
  for (let i = 0; i <= SAMPLES; i++) xs.push(i * step);
  colorOf = new Map(curves.map((c, i) => [c.name, chart.COLORS[i % chart.COLORS.length]]));
  for (const tr of document.querySelectorAll('tbody tr')) tr.style.setProperty('--c', colorOf.get(tr.dataset.name) || 'transparent');
  chart.draw($('chart'), $('legend'), curves.map(c => ({ ...c, color: colorOf.get(c.name) })), xs, armorNow, chartWidth);
  mark(hot);
}

// Shows one build at one chart sample: its line, point, row and figures.
function point(name, j) {
  const v = chart.dot(name, j);
  if (v === null) return false;
  mark(name);
  $('tip').textContent = name + '　敌方护甲 ' + xs[j] + '　均伤 ' + v.toFixed(2);
  return true;
}

// Highlights one build everywhere it is drawn: chart line, legend, rows.
function mark(name) {
  hot = name;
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
  return Math.round(armorNow / (xs[1] - xs[0] || 1));
}

/* ============================ filters ============================ */

// The item buttons, each pressed while its name is a word in force, and the
// list of words with their remove buttons.
function drawFilters() {
  for (const b of $('items').children) b.setAttribute('aria-pressed', String(st.words.includes(b.dataset.word)));
  $('words').replaceChildren(...st.words.map(w => chip(w, '', () => dropWord(w))));
}

// Adds filter words (typed text may hold several, as at the console's prompt).
function addWords(text) {
  const fresh = text.split(/\s+/).filter(w => w && !st.words.includes(w));
  if (!fresh.length) return;
  st.words.push(...fresh);
  change();
}

function dropWord(w) {
  st.words = st.words.filter(x => x !== w);
  change();
}

// A change that is its own step in the history: re-rank, then push.
function change() {
  st.all = false;
  run();
  remember(true);
}

/* ============================ wiring ============================ */

let typing = false;     // a field is being typed: its history entry is rewritten

// Connects the page's controls, once the engine is there.
function wire() {
  const form = $('settings');
  form.addEventListener('submit', e => e.preventDefault());
  form.addEventListener('input', e => {
    if (!FIELDS.includes(e.target.name)) return;
    st.vals[e.target.name] = e.target.value;
    st.all = false;
    run();
    remember(!typing);
    typing = true;
  });
  form.addEventListener('change', () => { typing = false; });

  $('filter-form').addEventListener('submit', e => {
    e.preventDefault();
    addWords($('f-word').value);
    $('f-word').value = '';
  });
  const items = kv.items().trim().split(/\s+/);
  $('items').replaceChildren(...items.map(w => {
    const b = document.createElement('button');
    b.type = 'button';
    b.dataset.word = w;
    b.textContent = w;
    b.addEventListener('click', () => (st.words.includes(w) ? dropWord(w) : addWords(w)));
    return b;
  }));

  $('prev').addEventListener('click', () => {
    if (st.starts.length > 1) st.starts.pop();
    drawRanking();
    refreshChart();
  });
  $('next').addEventListener('click', () => {
    const last = view.rows[view.rows.length - 1];
    if (!last) return;
    st.starts.push(slotAfter(last));
    drawRanking();
    refreshChart();
  });
  $('all').addEventListener('click', () => {
    st.all = !st.all;
    st.starts = [0];
    drawRanking();
    refreshChart();
  });
  $('box').addEventListener('scroll', () => { if (st.all) paintAll(); }, { passive: true });
  // Focus gone from the list elsewhere is no longer owed to a pin.
  $('box').addEventListener('focusout', e => { if (!$('box').contains(e.relatedTarget)) held = ''; });
  window.addEventListener('resize', () => { if (st.all) layoutAll(); });
  chartWidth = $('chart').clientWidth;
  new ResizeObserver(en => {
    const w = Math.round(en[0].contentRect.width);
    if (w === chartWidth) return;
    chartWidth = w;
    if (curves.length) drawChart();
  }).observe($('chart'));

  document.addEventListener('click', e => {
    const pin = e.target.closest('button.pin');
    if (!pin) return;
    togglePin(pin.closest('tr').dataset.name);
  });
  for (const id of ['ranking', 'pinned']) {
    const tb = $(id).tBodies[0];
    tb.addEventListener('pointerover', e => {
      const tr = e.target.closest('tr');
      if (tr && !point(tr.dataset.name, nowIndex())) mark(tr.dataset.name);
    });
    tb.addEventListener('pointerleave', e => { if (e.pointerType !== 'touch') mark(''); });
  }

  const box = $('chart');
  const hover = e => {
    const n = chart.nearest(e);
    if (n) point(n.name, n.j);
    else mark('');
  };
  box.addEventListener('pointermove', hover);
  box.addEventListener('pointerdown', hover);
  // A finger lifted leaves the tapped line shown; a mouse moving off clears it.
  box.addEventListener('pointerleave', e => { if (e.pointerType !== 'touch') mark(''); });
  const legend = $('legend');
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

  window.addEventListener('popstate', e => {
    load(e.state || fromLink(location.search));
  });
}

// The chart follows the rows on screen: the top of the current view and the
// pinned builds. It is drawn in a task of its own once the table is painted,
// so a new ranking shows without waiting for the curves; a newer ranking
// drops a chart still waiting.
let charting = 0;
function refreshChart() {
  const token = ++charting;
  $('chart').setAttribute('aria-busy', 'true');
  afterPaint(() => {
    if (token !== charting) return;
    const top = view.rows.slice(0, CHART_TOP).map(l => l.slice(0, l.indexOf('\t')));
    curves = top.concat(pinLines.filter(n => !top.includes(n)))
      .map(name => ({ name, ys: curveOf(name), pinned: st.pins.includes(name) }));
    drawChart();
    $('chart').setAttribute('aria-busy', 'false');
  });
}

// Runs f after the next frame is painted (at once in a hidden page, which
// paints no frames).
function afterPaint(f) {
  if (document.hidden) setTimeout(f, 0);
  else requestAnimationFrame(() => setTimeout(f, 0));
}

// Puts a recorded or linked state on the page and ranks it.
function load(rec) {
  st.vals = { ...rec.vals };
  st.eff = { ...rec.eff };
  st.words = [...rec.words];
  st.pins = [...rec.pins];
  st.all = false;
  typing = false;
  run();
}

/* ============================ start ============================ */

// Starts the engine, reads the start-up values and the link, and draws the
// first ranking with every setting and filter of the link already applied.
createKelvora().then(M => {
  kv = bind(M);
  const v = kv.values().trim().split(/\s+/);
  FIELDS.forEach((f, i) => { start[f] = v[i]; });
  wire();
  const rec = fromLink(location.search);
  load(rec);
  remember(false);
  document.documentElement.dataset.ready = 'true';
});

})();
