// SPDX-License-Identifier: GPL-3.0-or-later
// The page's start: the first rows the build writes into the file, which
// the engine takes over unchanged, and which a link asking for other
// values never shows; the leaders' worker on the module the page compiled;
// and the page's content-security policy, under which it starts with no
// violation, from file:// and over http, in Chromium and Firefox ESR.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { after, before, describe, test } from 'node:test';
import { constants, gunzipSync, gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { gunzip } from '../inflate.js';
import { cells, chromium, consoleListings, open, pagePath, pageRows, pageURL, settled } from './harness.mjs';

const c = chromium();
const START = { ad: '100', aps: '0.8', gain: '0.625', armor: '100' };
const html = readFileSync(pagePath, 'utf8');

// The console's first page, and its count, for these settings.
const consoleFirst = (q, words = []) => consoleListings(q, words, []).at(-1).rows;
const leadersText = p => p.$$eval('#leaders li', l => l.map(e => e.textContent));

// ===== the rows in the file =====

describe('the first rows in the file', () => {
  test('with no address they are the console\'s first page for the start-up values, and the engine changes none of them', async t => {
    // As written in the file: the page without its scripts.
    const bare = await c.browser.newPage();
    t.after(() => bare.close());
    await bare.setJavaScriptEnabled(false);
    await bare.goto(pageURL());
    const want = consoleFirst({});
    assert.deepEqual(await pageRows(bare), want);
    assert.deepEqual((await cells(bare, '#ranking thead tr'))[0], consoleListings({}, [], [])[0].head.slice(0, 11).concat('NO'));
    // Started: from the moment the body is parsed, nothing in the table's
    // rows or its count changes when the engine draws them.
    const p = await c.tab(t, {}, undefined, () => {
      window.changed = [];
      document.addEventListener('DOMContentLoaded', () => {
        window.before = [document.querySelector('#status .pre').textContent, document.getElementById('where').textContent];
        new MutationObserver(l => window.changed.push(...l.map(m => m.type + ' ' + m.target.nodeName)))
          .observe(document.querySelector('#ranking tbody'), { childList: true, characterData: true, subtree: true });
      });
    });
    assert.deepEqual(await pageRows(p), want);
    assert.deepEqual(await p.evaluate(() => window.changed), []);
    const now = await p.evaluate(() => [document.getElementById('status').textContent, document.getElementById('where').textContent]);
    assert.deepEqual(now, await p.evaluate(() => window.before));
    assert.deepEqual(now, [`共 ${consoleListings({}).at(-1).rows.length} 个组合`, `1–${want.length} / ${consoleListings({}).at(-1).rows.length}`]);
  });

  // Each frame painted once the ranking is parsed, before the engine's rows
  // are in, and the first after: the rows it shows (those of a body not
  // hidden), and whether the ranking is busy. Set before the page's own
  // scripts.
  function frames() {
    window.seen = [];
    const look = () => {
      const t = document.getElementById('ranking'), body = t?.tBodies[0];
      const shown = body && getComputedStyle(body).visibility !== 'hidden' ? [...body.rows].map(r => r.textContent) : [];
      if (t) window.seen.push({ shown, busy: t.getAttribute('aria-busy') === 'true', ready: document.documentElement.dataset.ready === 'true' });
      if (!window.seen.at(-1)?.ready) requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }

  // Links whose rows differ from the start-up values' (a setting, a filter
  // word, an item left out), and one that asks for the start-up values.
  const cases = [
    ['?armor=150', { armor: '150' }, { ...START, armor: '150' }, []],
    ['a filter word', { f: '羊刀' }, {}, ['羊刀']],
    ['a build size', { n: '2' }, { n: '2' }, []],
  ];
  for (const [what, q, settings, words] of cases) {
    test(`opened with ${what}, no start-up row is shown before the engine's`, async t => {
      const want = consoleFirst(settings, words).map(r => r.join(''));
      const startUp = consoleFirst({}).map(r => r.join(''));
      assert.notDeepEqual(want, startUp, 'the link asks for other rows');
      const p = await c.tab(t, q, undefined, frames);
      assert.deepEqual((await pageRows(p)).map(r => r.join('')), want);
      const seen = await p.evaluate(() => window.seen);
      const before = seen.filter(f => !f.ready), first = seen.at(-1);
      assert.ok(before.length > 0, 'frames painted before the engine');
      assert.deepEqual(before.filter(f => f.shown.length || !f.busy), [], 'frames before the engine\'s rows');
      assert.deepEqual(first.shown, want);
      assert.equal(first.busy, false);
    });
  }

  test('opened with the start-up values asked, the rows are shown from the first frame', async t => {
    const p = await c.tab(t, { ad: '100', n: '1' }, undefined, frames);
    const seen = await p.evaluate(() => window.seen);
    const want = consoleFirst({}).map(r => r.join(''));
    assert.ok(seen.length > 0);
    assert.deepEqual(seen.map(f => f.shown), seen.map(() => want));
  });
});

// ===== the engine, gzipped =====

describe('the WebAssembly gzipped in the page', () => {
  const carried = Buffer.from(html.match(/var kelvoraWasm = "([A-Za-z0-9+/=]+)";/)[1], 'base64');

  test('inflate.js reads back what zlib wrote: the page\'s engine, and blocks of each kind', () => {
    const wasm = gunzipSync(carried);
    assert.equal(wasm.subarray(0, 4).toString('latin1'), '\0asm');
    const text = Buffer.from('均伤 '.repeat(5000) + 'abcdefghij'.repeat(300));
    const cases = [
      ['the page\'s', carried, wasm],
      ['stored blocks', gzipSync(wasm, { level: 0 }), wasm],
      ['fixed codes', gzipSync(text, { strategy: constants.Z_FIXED }), text],
      ['dynamic codes, long runs', gzipSync(text, { level: 9 }), text],
      ['nothing', gzipSync(Buffer.alloc(0)), Buffer.alloc(0)],
    ];
    for (const [what, gz, want] of cases) assert.deepEqual(Buffer.from(gunzip(gz)), want, what);
    assert.throws(() => gunzip(carried.subarray(0, carried.length >> 1)), /cut short|bad/);
    assert.throws(() => gunzip(wasm), /not gzip/);
  });

  test('a browser without DecompressionStream starts the page through inflate.js', async t => {
    const p = await c.tab(t, { n: '2' }, undefined, () => { delete window.DecompressionStream; });
    assert.equal(await p.evaluate(() => typeof DecompressionStream), 'undefined');
    assert.deepEqual(await pageRows(p), consoleFirst({ n: '2' }));
  });
});

// ===== the leaders' worker =====

// Set before the page's scripts: what the page posts its worker (a
// compiled module, bytes, or a pass), and how many passes it answered.
function posts() {
  window.posted = [];
  window.answered = 0;
  const post = Worker.prototype.postMessage;
  Worker.prototype.postMessage = function (m, ...rest) {
    const w = m && m.wasm;
    window.posted.push(w instanceof WebAssembly.Module ? 'module' : w instanceof Uint8Array ? 'bytes' : 'pass');
    if (!this.counted) {
      this.counted = true;
      this.addEventListener('message', e => { if (e.data.runs) window.answered++; });
    }
    return post.call(this, m, ...rest);
  };
}

// A browser that cannot post a compiled module; with posts, as one
// script (what a tab runs first is one).
function unposted() {
  const post = Worker.prototype.postMessage;
  Worker.prototype.postMessage = function (m, ...rest) {
    if (m && m.wasm instanceof WebAssembly.Module) throw new DOMException('no modules here', 'DataCloneError');
    return post.call(this, m, ...rest);
  };
}
const noModules = `(${posts})(); (${unposted})();`;

// No worker can start.
function noWorker() {
  window.Worker = function () { throw new Error('no workers here'); };
}

test('the leaders on the posted module equal a worker\'s that compiles its own, and the page\'s own', async t => {
  const q = { n: '4', f: '岚切', x: '鞋子', armor: '60' };
  const got = {};
  for (const [how, first] of [['posted', posts], ['own', noModules], ['page', noWorker]]) {
    const p = await c.tab(t, q, undefined, first);
    await p.waitForSelector('#leaders[aria-busy="false"]');
    got[how] = await leadersText(p);
    if (how !== 'page') {
      const [wasm] = await p.evaluate(() => window.posted);
      assert.equal(wasm, how === 'posted' ? 'module' : 'bytes', how);
      assert.ok(await p.evaluate(() => window.answered) > 0, `${how}: the worker answered`);
    }
  }
  assert.ok(got.posted.length > 1, JSON.stringify(got.posted));
  assert.deepEqual(got.own, got.posted);
  assert.deepEqual(got.page, got.posted);
});

// ===== the policy =====

// The policy the page carries, as { directive: [sources] }.
function policy(text) {
  const m = text.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/);
  assert.ok(m, 'the page carries a policy');
  return Object.fromEntries(m[1].split(';').map(d => d.trim().split(/\s+/)).map(([k, ...v]) => [k, v]));
}

test('the policy lets run only the page\'s own scripts, by their hashes, and reaches nothing but blob: and data:', () => {
  const p = policy(html);
  const hashes = [...html.matchAll(/<script>([\s\S]*?)<\/script>/g)]
    .map(m => `'sha256-${createHash('sha256').update(m[1], 'utf8').digest('base64')}'`);
  assert.ok(hashes.length >= 2);
  assert.deepEqual(p['script-src'], [...hashes, "'wasm-unsafe-eval'"]);
  assert.equal(/<script\s/.test(html), false, 'no script of another kind');
  assert.deepEqual(p['default-src'], ["'none'"]);
  assert.deepEqual(p['connect-src'], ['blob:', 'data:']);
  assert.deepEqual(p['worker-src'], ['blob:']);
  assert.deepEqual(p['img-src'], ['data:']);
  assert.deepEqual(p['style-src'], ["'unsafe-inline'"]);
  // The head holds it before any script.
  assert.ok(html.indexOf('Content-Security-Policy') < html.indexOf('<script>'));
});

// Set before the page's scripts: every violation of the policy reported.
function violations() {
  window.violations = [];
  document.addEventListener('securitypolicyviolation', e => window.violations.push(`${e.violatedDirective} ${e.blockedURI}`));
}

// Opens the page on a link in a browser's new tab, watching for violations
// and the worker's answers; waits until the engine's rows, the chart and
// the leaders are in. Returns the tab.
async function started(browser, url) {
  const p = await browser.newPage();
  p.errors = [];
  p.on('pageerror', e => p.errors.push(String(e)));
  p.on('console', m => { if (m.type() === 'error') p.errors.push(m.text()); });
  await p.evaluateOnNewDocument(violations);
  await p.evaluateOnNewDocument(posts);
  await p.goto(url);
  await settled(p);
  await p.waitForSelector('#chart[aria-busy="false"]');
  await p.waitForSelector('#leaders[aria-busy="false"]');
  return p;
}

// Under the policy: the engine's rows, the worker's leaders, and the CSV
// read back from its blob: link; no violation and no script error.
async function underPolicy(p, q) {
  assert.deepEqual(await pageRows(p), consoleFirst(q));
  assert.ok(await p.evaluate(() => window.answered) > 0, 'the worker answered');
  await p.focus('#csv');
  const csv = await p.$eval('#csv', async a => (await (await fetch(a.href)).text()).split('\n').length);
  assert.equal(csv, consoleListings(q).at(-1).rows.length + 2);
  assert.deepEqual(await p.evaluate(() => window.violations), []);
  assert.deepEqual(p.errors, []);
}

describe('the page under its policy', () => {
  let server, http;
  before(async () => {
    server = createServer((req, res) => {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      res.end(html);
    });
    await new Promise(r => server.listen(0, '127.0.0.1', r));
    http = `http://127.0.0.1:${server.address().port}/kelvora.html`;
  });
  after(() => server?.close());

  const firefox = { browser: null };
  before(async () => {
    firefox.browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.KV_FIREFOX || '/usr/bin/firefox-esr',
      headless: true,
      extraPrefsFirefox: { 'network.proxy.type': 0, 'app.update.enabled': false, 'browser.safebrowsing.malware.enabled': false },
    });
  });
  after(async () => { await firefox.browser?.close(); });

  const q = { n: '3' };
  const where = () => [['from file://', pageURL(q)], ['over http', http + '?n=3']];
  for (const [name, browser] of [['Chromium', () => c.browser], ['Firefox ESR', () => firefox.browser]]) {
    test(`${name} starts the page under it with no violation, from file:// and over http`, async t => {
      for (const [how, url] of where()) {
        const p = await started(browser(), url);
        t.after(() => p.close());
        await t.test(how, () => underPolicy(p, q));
      }
    });
  }

  test('Chromium reports what the policy forbids (a script not the page\'s own)', async t => {
    const p = await open(c.browser, q, undefined, violations);
    t.after(() => p.close());
    await p.evaluate(() => {
      const s = document.createElement('script');
      s.textContent = 'window.ran = true;';
      document.body.append(s);
      return new Promise(r => setTimeout(r, 100));
    });
    assert.equal(await p.evaluate(() => window.ran), undefined);
    assert.deepEqual(await p.evaluate(() => window.violations.map(v => v.split(' ')[0])), ['script-src-elem']);
  });
});
