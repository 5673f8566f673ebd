#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's speed as a player feels it, measured in headless Chromium
// (Debian's) on the built build-web/kelvora.html, at full speed and with
// the CPU slowed 4 times (as on a mid-range phone), as medians of RUNS
// page loads, each followed by a load of the floor (bench/floor.mjs: a bare
// page that only writes the same 20 rows again on each input), so that
// the page's figures and what any input costs at the least on this
// machine at this moment come from the same minutes:
//   - first rows of a five-item ranking, from navigation, and the layout
//     shift of the whole start (until the chart is drawn);
//   - for each kind of input, made with real input events (keys typed,
//     buttons clicked, each first scrolled into view and pointed at): the
//     interaction's duration from Event Timing, from the input to the next
//     frame painted, which shows the new rows (the page draws them before
//     that frame); Event Timing reports nothing under 16 ms, counted here
//     as 16 and shown as "< 16";
//   - the main thread's CPU time for that input, from its first event's
//     task to the end of the frame after its last, from a trace of the
//     page's top-level tasks (their thread time, which other work on the
//     machine does not lengthen as it does the wall time; measured in runs
//     of their own, since tracing costs time);
//   - the chart after that input, to the frame after it is drawn;
//   - the leader at every armour listed, from the first rows;
//   - 全部显示 scrolled a screen a frame for 120 screens: the median gap
//     between frames;
//   - the engine alone under node: a five-item pass and its first page,
//     and the leader at every armour 0 to 300 of that pass;
// and the page's size, raw and gzipped. Prints a Markdown table.
// usage: node bench/web.mjs [RUNS]    (after cd web && npm ci; default 9, at least 3)
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { engine, launch, pagePath, pageURL } from '../web/test/harness.mjs';
import { floorURL } from './floor.mjs';

const runs = Math.max(3, Number(process.argv[2] || 9));
const rates = [1, 4];

function median(xs) {
  const s = xs.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

// ===== in the page =====

// Set before the page's own scripts run: when the first ranking row, the
// first chart line and the leader at every armour appear, the layout shifts, every Event Timing entry
// of an interaction, the time of the last key pressed or button clicked,
// and the frame after each drawing of the chart.
function watch() {
  window.kv = { shift: 0, events: [], input: 0, charted: 0 };
  new PerformanceObserver(l => {
    for (const e of l.getEntries()) if (!e.hadRecentInput) window.kv.shift += e.value;
  }).observe({ type: 'layout-shift', buffered: true });
  new PerformanceObserver(l => {
    for (const e of l.getEntries()) if (e.interactionId) window.kv.events.push([e.startTime, e.duration, e.name]);
  }).observe({ type: 'event', durationThreshold: 16, buffered: true });
  for (const type of ['keydown', 'mousedown']) {
    addEventListener(type, e => { window.kv.input = e.timeStamp; }, true);
  }
  // The first rows, by an observer that stops there, so that watching the
  // page's start costs it no more than a look at each change; then the
  // leaders and each drawing of the chart.
  const later = () => new MutationObserver(() => {
    if (!window.kv.leaders && document.querySelector('#leaders[aria-busy="false"] li')) window.kv.leaders = performance.now();
    const c = document.getElementById('chart');
    if (c && c.getAttribute('aria-busy') === 'false' && c.dataset.seen !== String(window.kv.input)) {
      c.dataset.seen = String(window.kv.input);
      requestAnimationFrame(() => { window.kv.charted = performance.now(); });
    }
  }).observe(document, { childList: true, subtree: true, attributes: true, attributeFilter: ['aria-busy'] });
  new MutationObserver((_, o) => {
    if (!document.querySelector('#ranking tbody tr')) return;
    window.kv.rows = performance.now();
    o.disconnect();
    later();
  }).observe(document, { childList: true, subtree: true });
}

// The page is quiet: the chart drawn, and its frame painted, and Event
// Timing had time to report.
async function quiet(page) {
  await page.waitForSelector('#chart[aria-busy="false"]');
  await page.evaluate(() => new Promise(r => requestAnimationFrame(() => setTimeout(r, 300))));
}

// The whole list scrolled a screen every frame, 120 screens down, as fast
// as a fling: the gaps between frames. Its sizes are read once, before.
function scrollAll() {
  return new Promise(done => {
    const box = document.getElementById('box');
    const screen = box.clientHeight, end = Math.min(box.scrollHeight - screen, 120 * screen);
    const gaps = [];
    let last = 0, y = 0;
    const step = now => {
      if (last) gaps.push(now - last);
      last = now;
      if (y >= end) return done(gaps);
      box.scrollTop = y = Math.min(end, y + screen);
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  });
}

// ===== the inputs =====

// Each kind of input, made as a player makes it, on a page that the ones
// before left: a five-item ranking, until the build size changes. A control
// is first brought into view, as a player scrolls to it before pressing it:
// left to the click, the scroll came in the click's own frame, and with it
// the layout and paint of whatever it brought into view (the next item's
// table, under 下一页). The pointer then rests on it, as a mouse comes to a
// button before it is pressed: a click alone moved the pointer there in the
// press's own frame, and with it the hover that a pointer passing over the
// rows sets off (at 4×, the press waited 10 to 15 ms for it, 3 to 4 ms
// with the pointer there first).
const press = sel => async p => {
  await p.$eval(sel, e => e.scrollIntoView({ block: 'nearest' }));
  await p.hover(sel);
  return () => p.click(sel);
};
const inputs = [
  ['a key typed in 敌方护甲', async p => {
    await p.focus('#f-armor');
    await p.keyboard.press('End');
    return () => p.keyboard.press('1');
  }],
  ['下一页', press('#next')],
  ['全部显示 opened', press('#all')],
  ['全部显示 closed', press('#all')],
  ['the build size (组合数 5 to 4)', async p => {
    await p.click('#f-n', { clickCount: 3 });
    return () => p.keyboard.press('4');
  }],
  ['a filter word typed (无尽, Enter)', async p => {
    await p.focus('#f-word');
    await p.keyboard.type('无尽');
    return () => p.keyboard.press('Enter');
  }],
  ['an item button (饮血)', press('#items button[data-word="饮血"]')],
  ['a pin (the first row\'s ☆)', press('#ranking tbody tr:first-child button.pin')],
];

// One input: its interaction's duration (16 when Event Timing reported
// nothing, which it does under 16 ms), and the chart's time to its frame;
// traced, the main thread's CPU time instead.
async function measure(page, prepare, traced) {
  const act = await prepare(page);
  await quiet(page);
  if (traced) return cpu(page, act);
  const t0 = await page.evaluate(() => performance.now());
  await act();
  await quiet(page);
  return page.evaluate(t0 => {
    const own = window.kv.events.filter(e => e[0] >= t0);
    return [Math.max(16, ...own.map(e => e[1])), window.kv.charted - window.kv.input];
  }, t0);
}

// The main thread's CPU time, in ms, from the task of the input's first
// event to the end of the frame after its last (the events that change
// the page: input, click, submit), from a trace.
async function cpu(page, act) {
  await page.tracing.start({ categories: ['devtools.timeline', 'toplevel'] });
  await act();
  await quiet(page);
  const ev = JSON.parse(Buffer.from(await page.tracing.stop()).toString()).traceEvents;
  const sent = ev.filter(e => e.name === 'EventDispatch' && /^(keydown|mousedown|input|click|submit)$/.test(e.args?.data?.type));
  if (!sent.length) return [NaN];
  const { pid, tid } = sent[0];
  const main = ev.filter(e => e.pid === pid && e.tid === tid && e.ph === 'X');
  const tasks = main.filter(e => e.name === 'ThreadControllerImpl::RunTask');
  const task = t => tasks.find(e => e.ts <= t.ts && t.ts <= e.ts + e.dur);
  const from = task(sent[0]).ts, last = sent.filter(e => e.args.data.type !== 'mousedown' && e.args.data.type !== 'keydown').at(-1) || sent.at(-1);
  // The next frame: the task that paints first after the last event.
  const paint = main.find(e => e.name === 'Paint' && e.ts > last.ts), frame = paint && task(paint);
  const to = frame ? frame.ts : last.ts;
  return [tasks.filter(e => e.ts >= from && e.ts <= to).reduce((a, e) => a + (e.tdur ?? e.dur), 0) / 1000];
}

// ===== runs =====

// The floor's rows: the first page of the five-item ranking.
const kv = await engine();
kv.settings({ ...kv.start, n: '5' });
kv.rank();
const floor = floorURL(kv.show(0, kv.page).rows.map(r => r.cells));

// rate → { first, shift, leaders, inputs: name → [[duration, chart]], cpu:
// name → [ms], gaps }, for the page (at) and the floor (low).
const at = {}, low = {};
const browser = await launch();
try {
  for (const rate of rates) {
    const sets = [at, low].map(a => {
      const m = a[rate] = { first: [], shift: [], leaders: [], gaps: [], inputs: {}, cpu: {} };
      for (const [name] of inputs) m.inputs[name] = [], m.cpu[name] = [];
      return m;
    });
    for (let r = 0; r < 4 * runs; r++) {
      const traced = r >= 2 * runs, bare = r % 2 === 1, m = sets[Number(bare)];
      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 900 });
      await page.emulateCPUThrottling(rate);
      await page.evaluateOnNewDocument(watch);
      await page.goto(bare ? floor : pageURL({ n: '5' }));
      await page.waitForFunction(() => window.kv.rows, { timeout: 60000 });
      await quiet(page);
      if (!bare) await page.waitForFunction(() => window.kv.leaders, { timeout: 60000 });
      if (!traced) {
        m.first.push(await page.evaluate(() => window.kv.rows));
        m.shift.push(await page.evaluate(() => window.kv.shift));
        m.leaders.push(await page.evaluate(() => window.kv.leaders - window.kv.rows));
      }
      for (const [name, prepare] of inputs) {
        const got = await measure(page, prepare, traced);
        (traced ? m.cpu : m.inputs)[name].push(traced ? got[0] : got);
        if (name === '全部显示 opened' && !traced && !bare) {
          await page.waitForSelector('#ranking[aria-busy="false"]', { timeout: 120000 });
          m.gaps.push(median(await page.evaluate(scrollAll)));
        }
      }
      await page.close();
    }
  }
} finally {
  await browser.close();
}

const pass = [], lead = [];
for (let r = 0; r < runs; r++) {
  kv.settings({ ...kv.start, armor: String(100 + r), n: '5' });
  const t0 = performance.now();
  kv.rank();
  kv.show(0, kv.page);
  const t1 = performance.now();
  kv.leaders(0, 300);
  pass.push(t1 - t0);
  lead.push(performance.now() - t1);
}

// ===== the table =====

const ms = x => x.toFixed(x < 10 ? 1 : 0) + ' ms';
const input = xs => {
  const d = median(xs.map(x => x[0]));
  return d <= 16 ? '< 16 ms' : ms(d);
};
const chart = xs => ms(median(xs.map(x => x[1])));
// Each figure for the page, then the floor's where it has one.
const row = (what, target, f, floored = true) => console.log(`| ${what} | ${target} | ${rates.map(r => f(at[r]) + ' | ' + (floored ? f(low[r]) : '—')).join(' | ')} |`);
console.log(`| measure (five-item ranking, median of ${runs}) | target (4×) | ${rates.map(r => `${r}× | ${r}× floor`).join(' | ')} |`);
console.log(`|---|---|${rates.map(() => '---|---|').join('')}`);
row('first rows, from navigation', 'at most 1 s', m => ms(median(m.first)));
row('layout shift at start', 'at most 0.01', m => median(m.shift).toFixed(3), false);
for (const [name] of inputs) {
  const target = name.startsWith('全部显示 closed') ? 'none' : 'at most 100 ms';
  row(`input to next frame: ${name}`, target, m => input(m.inputs[name]));
}
for (const [name] of inputs) row(`chart drawn after: ${name}`, 'at most 200 ms', m => chart(m.inputs[name]), false);
for (const [name] of inputs) row(`main-thread CPU, input to next frame: ${name}`, 'none', m => ms(median(m.cpu[name])));
row('the leader at every armour listed, after the first rows', 'none', m => ms(median(m.leaders)), false);
row('全部显示 scrolled a screen a frame, 120 screens: median gap between frames', 'at most 33 ms', m => ms(median(m.gaps)), false);
const html = readFileSync(pagePath);
console.log(`\nEngine alone (node), a five-item pass and its first page: ${median(pass).toFixed(1)} ms; `
  + `the leader at every armour 0-300 of that pass: ${median(lead).toFixed(1)} ms. `
  + `Page size, raw / gzipped: ${(html.length / 1024).toFixed(0)} KiB / ${(gzipSync(html, { level: 9 }).length / 1024).toFixed(0)} KiB.`);
