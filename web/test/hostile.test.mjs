// SPDX-License-Identifier: GPL-3.0-or-later
// The page against what a hostile address, a careless paste or an input
// method gives it: texts far longer than any word, NUL bytes, repeated
// words and pins, a refused field then a reload, a composition, an engine
// that fails; and, served over http, that it asks for nothing but itself
// and says so when WebAssembly or scripts cannot run.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { after, before, describe, test } from 'node:test';
import { address, chromium, consoleListings, faulty, open, pagePath, pageRows, pageURL, paste, settled } from './harness.mjs';

const c = chromium();
const { tab } = c;

const huge = c => c.repeat(1400000);
const start = { ad: '100', aps: '0.8', gain: '0.625', armor: '100' };
const rows = (q, words = []) => consoleListings(q, words, []).at(-1).rows;
const marked = p => p.$$eval('#settings [aria-invalid="true"]', es => es.map(e => [e.name, document.getElementById('m-' + e.name).textContent]));
const words = p => p.$$eval('#words li', l => l.map(e => e.firstChild.textContent));

describe('texts longer than any word', () => {
  test('a 1.4-million-character field, in the link or pasted, is refused as too long, and ranking goes on', async t => {
    // So long an address takes the browser itself many seconds to open.
    const p = await c.browser.newPage();
    p.errors = [];
    p.on('pageerror', e => p.errors.push(String(e)));
    t.after(async () => {
      assert.deepEqual(p.errors, [], 'script errors');
      await p.close();
    });
    await p.goto(pageURL({ ad: huge('1'), n: '2' }), { timeout: 300000 });
    await p.waitForSelector('html[data-ready]', { timeout: 300000 });
    assert.deepEqual(await marked(p), [['ad', '过长：最多 4096 字节']]);
    assert.deepEqual(await pageRows(p), rows({ n: '2' }));
    assert.equal((await address(p)).searchParams.get('ad'), '100', 'the link holds the value in force');
    await paste(p, '#f-armor', huge('9'));
    assert.deepEqual((await marked(p)).map(m => m[0]), ['ad', 'armor']);
    await paste(p, '#f-armor', '180');
    assert.deepEqual(await pageRows(p), rows({ ...start, armor: '180', n: '2' }));
  });

  test('a megabyte link, five values of 200,000 characters, opens with the state and the words of a plain one', async t => {
    const long = ch => ch.repeat(200000);
    const p = await tab(t, { n: '3', ad: long('1'), armor: long('9'), f: [long('a'), '饮血 ' + long('c')], pin: long('b'), x: long('x'), sort: long('-') });
    assert.deepEqual(await marked(p), [['ad', '过长：最多 4096 字节'], ['armor', '过长：最多 4096 字节']]);
    assert.match(await p.$eval('#m-word', e => e.textContent), /3 个筛选词或固定的组合过长/);
    assert.deepEqual(await words(p), ['饮血']);
    assert.deepEqual(await pageRows(p), rows({ n: '3' }, ['饮血']).slice(0, 20));
    const link = await address(p);
    assert.deepEqual([...link.searchParams.keys()].filter(k => !['ad', 'aps', 'gain', 'armor', 'pb', 'mq', 'sx', 'n'].includes(k)), ['f']);
  });

  test('a 1.4-million-character filter word and pin, linked or typed, are left out with a word why', async t => {
    const p = await tab(t, { n: '3' });
    // A link is read as at start when Back reaches an entry the page did not write.
    await p.evaluate(search => {
      history.pushState(null, '', search);
      dispatchEvent(new PopStateEvent('popstate', { state: null }));
    }, '?' + new URLSearchParams([['n', '3'], ['f', huge('a')], ['f', '饮血'], ['pin', huge('b')]]));
    await settled(p);
    assert.match(await p.$eval('#m-word', e => e.textContent), /2 个筛选词或固定的组合过长/);
    assert.deepEqual(await words(p), ['饮血']);
    assert.equal(await p.$eval('#pins', e => e.hidden), true);
    assert.deepEqual(await pageRows(p), rows({ n: '3' }, ['饮血']));
    await p.click('#items button[data-word="无尽"]');
    const link = await address(p);
    assert.deepEqual([link.searchParams.getAll('f'), link.searchParams.getAll('pin')], [['饮血', '无尽'], []]);

    await p.$eval('#f-word', (e, v) => { e.value = v; }, huge('无') + ' 羊刀');
    await p.$eval('#filter-form', f => f.requestSubmit());
    await settled(p);
    assert.match(await p.$eval('#m-word', e => e.textContent), /筛选词过长/);
    assert.deepEqual(await words(p), ['饮血', '无尽', '羊刀'], 'the words that fit are taken');
    assert.deepEqual(await pageRows(p), rows({ n: '3' }, ['饮血', '无尽', '羊刀']));
  });
});

describe('NUL bytes and repeats', () => {
  test('a NUL is a byte like any other: refused in a number, matched as itself in a word or pin', async t => {
    const p = await tab(t, { ad: '100\0', n: '2', pin: ['无尽饮血', '无尽饮血\0xyz'] });
    assert.deepEqual((await marked(p)).map(m => m[0]), ['ad']);
    assert.deepEqual(await p.$$eval('#pinned tbody tr', r => r.map(e => e.dataset.name)), ['无尽饮血']);
    assert.deepEqual(await p.$$eval('#absent li', l => l.map(e => e.firstChild.textContent)), ['无尽饮血\0xyz（不在本次组合中）']);
    const q = await tab(t, { n: '2', f: '无\0zzz' });
    assert.equal(await q.$eval('#status', e => e.textContent), '没有找到：名称含有 无\0zzz 的组合');
    assert.equal(consoleListings({ n: '2' }, ['无\0zzz'], []).length, 1, 'the console finds nothing either');
  });

  test('a filter word or pin given twice counts once', async t => {
    const p = await tab(t, { n: '2', f: ['无尽', '无尽 饮血', '无尽'], pin: ['无尽饮血', '无尽饮血'] });
    assert.deepEqual(await words(p), ['无尽', '饮血']);
    const link = await address(p);
    assert.deepEqual([link.searchParams.getAll('f'), link.searchParams.getAll('pin')], [['无尽', '饮血'], ['无尽饮血']]);
  });
});

test('after a refused value the address and a reload show the ranking that was on screen', async t => {
  const p = await tab(t, { n: '3' });
  await p.click('#f-armor', { clickCount: 3 });
  await p.keyboard.type('200x');
  await settled(p);
  const shown = await pageRows(p);
  assert.deepEqual(shown, rows({ ...start, armor: '200', n: '3' }));
  assert.equal((await address(p)).searchParams.get('armor'), '200');
  await p.reload();
  await settled(p);
  assert.equal(await p.$eval('#f-armor', e => e.value), '200');
  assert.deepEqual(await pageRows(p), shown);
  // Keys typed faster than a frame: the last text taken is in force.
  await p.$eval('#f-armor', e => {
    for (const v of ['15', '150', '150x']) {
      e.value = v;
      e.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText' }));
    }
  });
  await settled(p);
  assert.deepEqual(await pageRows(p), rows({ ...start, armor: '150', n: '3' }));
  assert.equal((await address(p)).searchParams.get('armor'), '150');
});

test('a composition re-ranks nothing and leaves the address; its end is typing', async t => {
  const p = await tab(t, { n: '2' });
  const cdp = await p.target().createCDPSession();
  const before = [await pageRows(p), (await address(p)).href, await p.evaluate(() => history.length)];
  await p.focus('#f-armor');
  await p.keyboard.press('End');
  await cdp.send('Input.imeSetComposition', { text: 'er', selectionStart: 2, selectionEnd: 2 });
  assert.equal(await p.$eval('#f-armor', e => e.value), '100er', 'the composition is in the field');
  assert.deepEqual([await pageRows(p), (await address(p)).href, await p.evaluate(() => history.length)], before);
  assert.deepEqual(await marked(p), []);
  await cdp.send('Input.insertText', { text: '5' });
  await settled(p);
  assert.equal(await p.$eval('#f-armor', e => e.value), '1005');
  assert.deepEqual(await pageRows(p), rows({ ...start, armor: '1005', n: '2' }));

  // The Enter that ends a composition in the filter box adds no word.
  await p.focus('#f-word');
  await cdp.send('Input.imeSetComposition', { text: 'wujin', selectionStart: 5, selectionEnd: 5 });
  await p.keyboard.press('Enter');
  assert.deepEqual(await words(p), []);
  assert.equal((await address(p)).searchParams.getAll('f').length, 0);
});

test('an engine that fails is said, replaced, and given the player\'s settings, words and pins again', async t => {
  // The engine faults, as a WebAssembly trap does, on the pass the typed
  // armour asks for, or on reading the typed armour itself.
  for (const fault of ['rank', 'set']) {
    const p = await open(c.browser, { n: '3', f: '饮血', pin: '无尽羊刀饮血' });
    t.after(() => p.close());
    await faulty(p, fault);
    await paste(p, '#f-armor', '150');
    await p.waitForFunction(() => /已重新启动/.test(document.getElementById('alert').textContent));
    await settled(p);
    assert.deepEqual(await pageRows(p), rows({ ...start, armor: '150', n: '3' }, ['饮血']), fault);
    assert.deepEqual(await p.$$eval('#pinned tbody tr', r => r.map(e => e.dataset.name)), ['无尽羊刀饮血'], fault);
    assert.equal((await address(p)).searchParams.get('armor'), '150', fault);
    assert.equal(await p.evaluate(() => document.querySelector('main').inert), false, fault);
    assert.ok(p.errors.every(e => /memory access out of bounds/.test(e)), p.errors.join('\n'));
  }
});

describe('served over http', () => {
  let server, url, asked, policy;
  before(async () => {
    const html = readFileSync(pagePath);
    server = createServer((req, res) => {
      asked.push(req.url);
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', ...(policy ? { 'Content-Security-Policy': policy } : {}) });
      res.end(html);
    });
    await new Promise(r => server.listen(0, '127.0.0.1', r));
    url = `http://127.0.0.1:${server.address().port}/kelvora.html`;
  });
  after(() => server?.close());

  test('the page asks for nothing but itself', async t => {
    asked = [];
    policy = '';
    const p = await c.browser.newPage();
    t.after(() => p.close());
    await p.goto(url + '?n=2');
    await settled(p);
    await p.waitForSelector('#chart[aria-busy="false"]');
    assert.deepEqual(asked, ['/kelvora.html?n=2']);
  });

  test('where WebAssembly may not start, the page says so', async t => {
    asked = [];
    policy = "script-src 'unsafe-inline'";
    const p = await c.browser.newPage();
    t.after(() => p.close());
    await p.goto(url);
    await p.waitForFunction(() => /无法运行本页的计算引擎/.test(document.getElementById('status').textContent));
    assert.equal(await p.evaluate(() => document.querySelector('main').inert), true);
  });

  test('without scripts, the page says it needs them', async t => {
    policy = '';
    const p = await c.browser.newPage();
    t.after(() => p.close());
    await p.setJavaScriptEnabled(false);
    await p.goto(url);
    const text = await p.evaluate(() => document.body.innerText);
    assert.match(text, /请允许此页运行 JavaScript/);
    assert.doesNotMatch(text, /正在载入/);
  });
});
