#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's start against its floor, in headless Chromium (Debian's) on a
// phone's viewport. The floor is the page as it stands once started (its
// rows, chart, leaders and styles) saved without its scripts: a page
// cannot start faster than that. Both are served from this machine over
// http, and loaded in turn (the floor first every other run), at full
// speed and with the CPU slowed 4 times (a mid-range phone), RUNS times
// each; the medians of:
//   - the first rows painted: the render time of the first ranking row's
//     name, by Element Timing (the frame that shows it);
//   - the blocking time until 3 s after load: every task's time over 50 ms
//     on the page's main thread, from the start, by a trace (in loads of
//     their own);
// and each file's size; each as a ratio to the floor's (the blocking time
// as a difference too); then Lighthouse's mobile performance score of
// each, LH_RUNS times in turn (its own simulated phone). A second page,
// opened on a link that asks for other values (?n=5), whose written-in
// rows give way to the engine's, is measured beside it. Prints a Markdown
// table.
// usage: node bench/start.mjs [RUNS] [LH_RUNS]
//        (after cd web && npm ci; default 9 and 3; LH_RUNS 0: no Lighthouse)
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch, pagePath, root } from '../web/test/harness.mjs';

const runs = Math.max(1, Number(process.argv[2] || 9));
const lhRuns = Math.max(0, Number(process.argv[3] ?? 3));
const rates = [1, 4];
const PHONE = { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const AFTER = 3000;     // ms after load that blocking time is counted to

function median(xs) {
  const s = xs.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

// ===== in the page =====

// Set before the page's scripts: the render time of the first ranking
// row's name (its header cell, marked for Element Timing as soon as it is
// in the document, written in or drawn).
function watch() {
  window.kvStart = { rows: 0 };
  new PerformanceObserver(l => {
    for (const e of l.getEntries()) if (e.identifier === 'rows' && !window.kvStart.rows) window.kvStart.rows = e.renderTime || e.loadTime;
  }).observe({ type: 'element', buffered: true });
  new MutationObserver(() => {
    for (const th of document.querySelectorAll('#ranking tbody th:not([elementtiming])')) th.setAttribute('elementtiming', 'rows');
  }).observe(document, { childList: true, subtree: true });
}

// A new tab on a phone at this CPU rate, given to f, then closed.
async function tab(browser, rate, f) {
  const p = await browser.newPage();
  try {
    await p.setViewport(PHONE);
    await (await p.createCDPSession()).send('Emulation.setCPUThrottlingRate', { rate });
    return await f(p);
  } finally {
    await p.close();
  }
}

// One load of url at this CPU rate: when its first rows were painted, in
// ms from the start.
const rows = (browser, url, rate) => tab(browser, rate, async p => {
  await p.evaluateOnNewDocument(watch);
  await p.goto(url, { waitUntil: 'load' });
  await p.waitForFunction(() => window.kvStart.rows, { polling: 100, timeout: 60000 });
  return p.evaluate(() => window.kvStart.rows);
});

// One load of url at this CPU rate, traced (in a load of its own, since
// tracing costs time): the blocking time of the page's main thread, from
// the start until AFTER ms after load, in ms. (The page's own long-task
// entries would miss the first task, which parses the page and runs any
// observer set before it.)
const blocking = (browser, url, rate) => tab(browser, rate, async p => {
  await p.tracing.start({ categories: ['devtools.timeline', 'toplevel'] });
  await p.goto(url, { waitUntil: 'load' });
  await new Promise(r => setTimeout(r, AFTER));
  const ev = JSON.parse(Buffer.from(await p.tracing.stop()).toString()).traceEvents;
  const parse = ev.find(e => e.name === 'ParseHTML' && url.startsWith(e.args?.beginData?.url?.split('?')[0] || '-'));
  if (!parse) throw new Error(`no parse of ${url} in the trace`);
  return ev.filter(e => e.pid === parse.pid && e.tid === parse.tid && e.ph === 'X' && e.name === 'ThreadControllerImpl::RunTask')
    .reduce((a, e) => a + Math.max(0, e.dur / 1000 - 50), 0);
});

// ===== the floor =====

// The page once started on a phone (the ranking, the chart and the leaders
// in), saved without its scripts.
async function floor(browser, url) {
  const p = await browser.newPage();
  await p.setViewport(PHONE);
  await p.goto(url);
  await p.waitForSelector('html[data-ready] #ranking:not([aria-busy="true"]) tbody tr');
  await p.waitForSelector('#chart[aria-busy="false"]');
  await p.waitForSelector('#leaders[aria-busy="false"]');
  await p.evaluate(() => new Promise(r => requestAnimationFrame(() => setTimeout(r, 200))));
  const html = await p.evaluate(() => {
    const d = document.documentElement.cloneNode(true);
    for (const s of d.querySelectorAll('script')) s.remove();
    return '<!doctype html>\n' + d.outerHTML;
  });
  await p.close();
  return html;
}

// ===== the run =====

const page = readFileSync(pagePath);
const files = { '/kelvora.html': page };
const server = createServer((req, res) => {
  const body = files[new URL(req.url, 'http://x').pathname];
  res.writeHead(body ? 200 : 404, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
  res.end(body || '');
});
await new Promise(r => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await launch();
try {
  const pages = { page: '/kelvora.html', link: '/kelvora.html?n=5' };
  files['/floor.html'] = Buffer.from(await floor(browser, base + pages.page));
  files['/floor-n5.html'] = Buffer.from(await floor(browser, base + pages.link));
  const floors = { page: '/floor.html', link: '/floor-n5.html' };

  // Each page and its floor in turn, at each rate.
  const got = {};
  for (let i = 0; i < runs; i++) {
    for (const rate of rates) {
      for (const which of Object.keys(pages)) {
        const order = i % 2 ? ['floor', 'page'] : ['page', 'floor'];
        for (const side of order) {
          const url = base + (side === 'page' ? pages : floors)[which];
          for (const [k, f] of [['rows', rows], ['blocking', blocking]]) (got[[which, side, rate, k]] ??= []).push(await f(browser, url, rate));
        }
      }
    }
  }
  const m = (which, side, rate, k) => median(got[[which, side, rate, k]]);

  // Lighthouse's mobile performance score, page and floor in turn (the
  // page's tests' node packages hold it).
  const scores = { page: [], floor: [] };
  const lighthouse = lhRuns && (await import(pathToFileURL(createRequire(join(root, 'web/package.json')).resolve('lighthouse')))).default;
  for (let i = 0; i < lhRuns; i++) {
    for (const side of i % 2 ? ['floor', 'page'] : ['page', 'floor']) {
      const tab = await browser.newPage();
      const r = await lighthouse(base + (side === 'page' ? pages.page : floors.page),
        { output: 'json', logLevel: 'error', onlyCategories: ['performance'] }, undefined, tab);
      scores[side].push(Math.round(r.lhr.categories.performance.score * 100));
      await tab.close();
    }
  }

  const ms = x => x.toFixed(0) + ' ms';
  const ratio = (a, b) => (a / b).toFixed(2) + '×';
  const out = [
    `Medians of ${runs} loads each, interleaved with the floor, ${PHONE.width}×${PHONE.height} at ${PHONE.deviceScaleFactor}×, over http from this machine.`,
    '',
    '| measure | CPU | page | floor | page against floor | target at 4× |',
    '|---|---|---|---|---|---|',
  ];
  for (const [which, what] of [['page', 'no address'], ['link', '?n=5']]) {
    for (const rate of rates) {
      const [a, b] = [m(which, 'page', rate, 'rows'), m(which, 'floor', rate, 'rows')];
      out.push(`| first rows painted, ${what} | ${rate}× | ${ms(a)} | ${ms(b)} | ${ratio(a, b)} | ${rate === 4 && which === 'page' ? '≤ 1.30×' : ''} |`);
    }
    for (const rate of rates) {
      const [a, b] = [m(which, 'page', rate, 'blocking'), m(which, 'floor', rate, 'blocking')];
      out.push(`| blocking time to load + 3 s, ${what} | ${rate}× | ${ms(a)} | ${ms(b)} | ${b ? ratio(a, b) + ', ' : ''}${a - b >= 0 ? '+' : ''}${ms(a - b)} | ${rate === 4 && which === 'page' ? '≤ floor + 100 ms' : ''} |`);
    }
  }
  const [fa, fb] = [page.length, files['/floor.html'].length];
  out.push(`| file size | | ${fa} B | ${fb} B | ${ratio(fa, fb)} | page ≤ 230 KB |`);
  if (lhRuns) {
    const [la, lb] = [median(scores.page), median(scores.floor)];
    out.push(`| Lighthouse mobile performance (median of ${lhRuns}: ${scores.page.join(', ')} / ${scores.floor.join(', ')}) | simulated | ${la} | ${lb} | ${la - lb >= 0 ? '+' : ''}${la - lb} points | within 5 points |`);
  }
  console.log(out.join('\n'));
} finally {
  await browser.close();
  server.close();
}
