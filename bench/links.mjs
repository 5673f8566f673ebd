#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// How long a megabyte link takes the page to open against a plain one, in
// one run of headless Chromium (Debian's) on the built
// build-web/kelvora.html: the page opened RUNS times on each link,
// interleaved, from navigation to its first rows, and the page's own
// start (its script's first line to the first rows) apart from the
// browser's loading of the address. The megabyte link holds five
// parameters of 200,000 characters each (a setting, two filter words, a
// pin and an item left out), as a hostile link may. Prints a Markdown
// table of the medians and their ratio.
// usage: node bench/links.mjs [RUNS]    (after cd web && npm ci; default 7, at least 3)
import { launch, pageURL, settled } from '../web/test/harness.mjs';

const runs = Math.max(3, Number(process.argv[2] || 7));
const long = 200000;
const links = [
  ['a plain link (n=5)', { n: '5' }],
  ['five parameters of 200,000 characters (n=5)', {
    n: '5', ad: '1'.repeat(long), f: ['无尽 '.repeat(long / 3).slice(0, long), 'a'.repeat(long)],
    pin: '无'.repeat(long), x: 'x'.repeat(long),
  }],
];

function median(xs) {
  const s = xs.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

// Opens the page on the link in a fresh tab: { load, own }, the time from
// navigation to the first rows, and the page's own part of it.
async function once(browser, query) {
  const p = await browser.newPage();
  await p.setViewport({ width: 1280, height: 900 });
  await p.evaluateOnNewDocument(() => {
    new MutationObserver((_, o) => {
      if (!document.querySelector('#ranking tbody tr')) return;
      window.kvRows = performance.now();
      o.disconnect();
    }).observe(document, { childList: true, subtree: true });
  });
  const url = pageURL(query);
  await p.goto(url, { timeout: 300000 });
  await settled(p);
  const t = await p.evaluate(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    return { load: window.kvRows, own: window.kvRows - nav.domInteractive, len: location.href.length };
  });
  await p.close();
  return t;
}

const browser = await launch();
try {
  const got = links.map(() => ({ load: [], own: [], len: 0 }));
  for (let r = 0; r < runs; r++) {
    for (const [k, [, q]] of links.entries()) {
      const t = await once(browser, q);
      got[k].load.push(t.load);
      got[k].own.push(t.own);
      got[k].len = t.len;
    }
  }
  console.log(`| link (${runs} runs, medians) | address | to the first rows | the page's own start |`);
  console.log('|---|---:|---:|---:|');
  for (const [k, [name]] of links.entries()) {
    console.log(`| ${name} | ${(got[k].len / 1e6).toFixed(2)} MB | ${median(got[k].load).toFixed(0)} ms | ${median(got[k].own).toFixed(0)} ms |`);
  }
  const ratio = median(got[1].load) / median(got[0].load);
  const own = median(got[1].own) / median(got[0].own);
  console.log(`| ratio | | ${ratio.toFixed(2)}× | ${own.toFixed(2)}× |`);
} finally {
  await browser.close();
}
