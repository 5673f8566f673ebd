#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's speed, measured in headless Chromium (Debian's) on the
// built build-web/kelvora.html, as medians of several runs:
//   - first rows of a five-item ranking, from navigation;
//   - the chart, from those first rows;
//   - the leader at every armour drawn, from those first rows;
//   - a new five-item pass after a setting changes, to the next frame;
//   - the engine alone under node: a five-item pass and its first page,
//     and the leader at every armour 0 to 300 of that pass;
//   - "show all" on that ranking, while its 15,504 rows load and while the
//     list is scrolled a screen every frame from top to bottom: the longest
//     task of the page's main thread, from a trace of Chromium's top-level
//     tasks, and the long tasks (over 50 ms) the page itself is told of;
// and the page's size, raw and gzipped. Prints a Markdown table.
// usage: node bench/web.mjs [RUNS]    (after cd web && npm ci; default 9 runs)
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { engine, launch, pagePath, pageURL } from '../web/test/harness.mjs';

const runs = Number(process.argv[2] || 9);

function median(xs) {
  const s = xs.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

// Set before the page's own scripts run: note when the first ranking row,
// the first chart line and the leader at every armour appear, in
// milliseconds from navigation, and keep every long task the page reports.
function watch() {
  window.kvLong = [];
  new PerformanceObserver(l => { window.kvLong.push(...l.getEntries().map(e => [e.startTime, e.duration])); })
    .observe({ type: 'longtask', buffered: true });
  new MutationObserver((_, obs) => {
    if (!window.kvRows && document.querySelector('#ranking tbody tr')) window.kvRows = performance.now();
    if (!window.kvChart && document.querySelector('#chart path[data-name]')) window.kvChart = performance.now();
    if (!window.kvLeaders && document.querySelector('#leaders[aria-busy="false"] li')) window.kvLeaders = performance.now();
    if (window.kvRows && window.kvChart && window.kvLeaders) obs.disconnect();
  }).observe(document, { childList: true, subtree: true });
}

// A change of armour typed into the form, to the frame after it: the new
// pass, its table and the chart's scheduling all happen in between.
function rerank(armor) {
  return new Promise(done => {
    const input = document.querySelector('#settings [name="armor"]');
    const t0 = performance.now();
    input.value = String(armor);
    input.dispatchEvent(new Event('input', { bubbles: true }));
    requestAnimationFrame(() => done(performance.now() - t0));
  });
}

// The longest task reported from time t on, 0 for none (none over 50 ms).
function longest(t) {
  return Math.max(0, ...window.kvLong.filter(e => e[0] >= t).map(e => e[1]));
}

// "Show all" pressed: resolves, once every row is fetched, with [the time
// it was pressed].
function showAll() {
  return new Promise(done => {
    const t0 = performance.now();
    performance.mark('kv-from');
    document.getElementById('all').click();
    const wait = () => {
      if (document.getElementById('ranking').getAttribute('aria-busy') !== 'false') return requestAnimationFrame(wait);
      performance.mark('kv-to');
      done([t0]);
    };
    requestAnimationFrame(wait);
  });
}

// The whole list scrolled a screen every frame from top to bottom, as fast
// as a fling: resolves with the start time and the widest gap between
// frames. Its sizes are read once, before, so that the steps add no layout
// of their own.
function scrollAll() {
  return new Promise(done => {
    const box = document.getElementById('box');
    const screen = box.clientHeight, end = box.scrollHeight - screen;
    const t0 = performance.now();
    performance.mark('kv-from');
    let last = t0, gap = 0, y = 0;
    const step = now => {
      gap = Math.max(gap, now - last);
      last = now;
      if (y >= end) {
        performance.mark('kv-to');
        return done([t0, gap]);
      }
      box.scrollTop = y = Math.min(end, y + screen);
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  });
}

// Long tasks are reported a little after they end.
const quiet = () => new Promise(r => setTimeout(r, 300));

// Runs the page function f, which marks 'kv-from' and 'kv-to' around its
// work and resolves with [the page's time when it began, ...]. Returns the
// longest task of the page's main thread between the marks, in ms, as
// traced (the marks leave out the tracing's own work at its start and
// stop); the longest long task the page was told of (0 for none); and what
// f resolved with.
async function tasks(page, f) {
  await page.tracing.start({ categories: ['toplevel', 'blink.user_timing'] });
  const got = await page.evaluate(f);
  await quiet();
  const ev = JSON.parse(Buffer.from(await page.tracing.stop()).toString()).traceEvents;
  const at = name => ev.find(e => e.name === name);
  const from = at('kv-from'), to = at('kv-to');
  let max = 0;
  for (const e of ev) {
    if (e.pid === from.pid && e.tid === from.tid && e.ph === 'X' && e.name === 'ThreadControllerImpl::RunTask'
      && e.ts + e.dur >= from.ts && e.ts <= to.ts) max = Math.max(max, e.dur);
  }
  return [max / 1000, await page.evaluate(longest, got[0]), got];
}

const browser = await launch();
const first = [], chart = [], leaders = [], change = [], loading = [], scrolling = [], gaps = [];
try {
  for (let r = 0; r < runs; r++) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 900 });
    await page.evaluateOnNewDocument(watch);
    await page.goto(pageURL({ n: '5' }));
    await page.waitForFunction(() => window.kvRows && window.kvChart && window.kvLeaders, { timeout: 20000 });
    const t = await page.evaluate(() => [window.kvRows, window.kvChart, window.kvLeaders]);
    first.push(t[0]);
    chart.push(t[1] - t[0]);
    leaders.push(t[2] - t[0]);
    change.push(await page.evaluate(rerank, 101 + r));
    await page.waitForSelector('#chart[aria-busy="false"]');
    await quiet();
    loading.push(await tasks(page, showAll));
    scrolling.push(await tasks(page, scrollAll));
    gaps.push(scrolling.at(-1)[2][1]);
    await page.close();
  }
} finally {
  await browser.close();
}

const kv = await engine();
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

const html = readFileSync(pagePath);
const ms = xs => median(xs).toFixed(1) + ' ms';
console.log(`| measure (five-item ranking, median of ${runs}) | result |`);
console.log('|---|---|');
console.log(`| first rows, from navigation | ${ms(first)} |`);
console.log(`| chart, after the first rows | ${ms(chart)} |`);
console.log(`| the leader at every armour, after the first rows | ${ms(leaders)} |`);
console.log(`| new pass after a change, to the next frame | ${ms(change)} |`);
console.log(`| engine alone (node): pass and first page | ${ms(pass)} |`);
console.log(`| engine alone (node): the leader at every armour 0-300 | ${ms(lead)} |`);
// The longest traced task of all runs, its median, and the long tasks the
// page was told of: the longest, and in how many runs.
const worst = xs => {
  const traced = xs.map(x => x[0]), told = xs.map(x => x[1]);
  return `longest ${Math.max(...traced).toFixed(1)} ms, median ${ms(traced)}; over 50 ms: `
    + (Math.max(...told) ? `${Math.max(...told).toFixed(0)} ms in ${told.filter(x => x).length} of ${runs} runs` : 'none');
};
console.log(`| show all: tasks while its rows load | ${worst(loading)} |`);
console.log(`| show all: tasks while scrolled a screen a frame to the end | ${worst(scrolling)} |`);
console.log(`| show all: widest gap between frames while scrolled | ${ms(gaps)} |`);
console.log(`| page size, raw / gzipped | ${(html.length / 1024).toFixed(0)} KiB / ${(gzipSync(html, { level: 9 }).length / 1024).toFixed(0)} KiB |`);
