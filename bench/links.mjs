#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// How long a megabyte link takes the page to open against a plain one, in
// one run of headless Chromium (Debian's) on the built
// build-web/kelvora.html. The megabyte link holds five parameters of
// 200,000 characters each (two settings, a filter word, a pin and an item
// left out), as a hostile link may. Each link is opened RUNS times,
// interleaved, in a fresh tab, timed from the navigation to the page
// being whole (its rows, its chart and the leader at every armour shown);
// and so is a floor, an empty page on the same link, for what such an
// address costs the browser itself, which no page can lessen. Prints a
// Markdown table of the medians, and the megabyte link's time against the
// plain one's, each less its floor.
// usage: node bench/links.mjs [RUNS]    (after cd web && npm ci; default 7, at least 3)
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch, pageURL } from '../web/test/harness.mjs';

const runs = Math.max(3, Number(process.argv[2] || 7));
const long = 200000;
const links = [
  ['a plain link', { n: '5' }],
  ['five parameters of 200,000 characters', {
    n: '5', ad: '1'.repeat(long), armor: '9'.repeat(long), f: 'a'.repeat(long), pin: 'b'.repeat(long), x: 'x'.repeat(long),
  }],
];
const floor = join(mkdtempSync(join(tmpdir(), 'kelvora-links-')), 'floor.html');
writeFileSync(floor, '<!doctype html><meta charset="utf-8"><title>floor</title><p>floor</p>\n');

function median(xs) {
  const s = xs.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

// Opens the address in a fresh tab; the milliseconds until whole (for the
// floor, until loaded).
async function once(browser, url, page) {
  const p = await browser.newPage();
  await p.setViewport({ width: 1280, height: 900 });
  const t0 = performance.now();
  await p.goto(url, { timeout: 300000 });
  if (page) {
    await p.waitForFunction(() => document.querySelector('#ranking tbody tr')
      && !document.querySelector('#ranking[aria-busy="true"]')
      && document.querySelector('#chart[aria-busy="false"]')
      && document.querySelector('#leaders[aria-busy="false"] li'), { polling: 'mutation', timeout: 300000 });
  }
  const ms = performance.now() - t0;
  await p.close();
  return ms;
}

const browser = await launch();
try {
  const got = links.map(() => ({ page: [], floor: [] }));
  for (let r = 0; r < runs; r++) {
    for (const [k, [, q]] of links.entries()) {
      const url = pageURL(q);
      got[k].page.push(await once(browser, url, true));
      got[k].floor.push(await once(browser, pathToFileURL(floor).href + url.slice(url.indexOf('?')), false));
    }
  }
  const m = got.map(g => ({ page: median(g.page), floor: median(g.floor) }));
  console.log(`| link, n=5 (${runs} runs, medians) | address | page whole | empty page loaded | page less empty |`);
  console.log('|---|---:|---:|---:|---:|');
  for (const [k, [name, q]] of links.entries()) {
    const len = pageURL(q).length;
    console.log(`| ${name} | ${len > 1e4 ? (len / 1e6).toFixed(2) + ' MB' : len + ' B'} | ${m[k].page.toFixed(0)} ms | ${m[k].floor.toFixed(0)} ms | ${(m[k].page - m[k].floor).toFixed(0)} ms |`);
  }
  console.log(`| megabyte against plain | | ${(m[1].page / m[0].page).toFixed(2)}× | | ${((m[1].page - m[1].floor) / (m[0].page - m[0].floor)).toFixed(2)}× |`);
} finally {
  await browser.close();
}
