// SPDX-License-Identifier: GPL-3.0-or-later
// The page opened from file:// with a link shows the native console's rows,
// byte for byte as text: for every build size, with filters, at the
// extreme values the console accepts; refused values are marked and not
// applied; paging and the whole list give the console's rows; links
// round-trip; nothing is requested from the network.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { FIELDS, address, chromium, consoleListings, pageHead, pageRows, settled } from './harness.mjs';

const { tab } = chromium();

// The console's column labels against the page's: the same eleven, each
// said in full where the console's two 暴击 and two 特效 read alike, all
// twelve distinct, then the position's.
async function sameHead(page, listing) {
  const [head] = await pageHead(page);
  assert.equal(head.length, 12);
  assert.equal(new Set(head).size, 12, head.join());
  head.slice(0, 11).forEach((h, k) => assert.ok(h.includes(listing.head[k]), `${h} is the console's ${listing.head[k]}`));
  assert.equal(head[11], 'NO');
}

// Type into a field as a player does, one event for the whole text.
async function type(page, name, text) {
  await page.$eval(`#settings [name="${name}"]`, (e, v) => {
    e.value = v;
    e.dispatchEvent(new Event('input', { bubbles: true }));
  }, text);
  await settled(page);
}

// The first page of a link against the console's listing after the same
// settings and filter words.
describe('first rows of a link equal the console\'s', () => {
  const maxima = { ad: '100000000', aps: '5', gain: '5', armor: '100000000', pb: '400', mq: '100000000', sx: '100000000' };
  const minima = { ad: '1', aps: '0', gain: '0', armor: '0', pb: '1', mq: '0', sx: '0' };
  const cases = [
    ['one item', { n: '1' }],
    ['two items', { n: '2' }],
    ['three items', { n: '3' }],
    ['four items', { n: '4' }],
    ['five items', { n: '5' }],
    ['a filter', { n: '2', f: '无尽' }],
    ['two filters', { n: '3', f: ['无尽', '饮血'] }],
    ['a filter matching across two characters (夺 in 羊刀岚切)', { n: '5', f: '夺' }],
    ['幽 in 鞋子魔切, after a filter', { n: '4', f: ['魔切', '幽'] }],
    ['a filter of one byte pair across items, five items', { n: '5', f: ['刀', '切'] }],
    ['the largest values', { ...maxima, n: '5' }],
    ['the smallest values', { ...minima, n: '3' }],
    ['the largest values with a filter', { ...maxima, n: '4', f: '无尽' }],
    ['texts the console reads as numbers', { ad: '+90', aps: '2.', gain: '0.6186770498752594', armor: '-0', pb: '+400', mq: '007', sx: '1', n: '5' }],
    ['exponents and signs', { ad: '120', aps: '1e0', gain: '.7', armor: '50', pb: '55', mq: '+0', sx: '45', n: '3' }],
  ];
  for (const [name, q] of cases) {
    test(name, async t => {
      const page = await tab(t, q);
      const words = [].concat(q.f ?? []);
      const want = consoleListings(q, words, [])[words.length];
      assert.ok(want.rows.length > 0, 'the console lists builds');
      await sameHead(page, want);
      assert.deepEqual(await pageRows(page), want.rows);
      assert.equal(await page.$$eval('#settings [aria-invalid="true"]', es => es.length), 0);
    });
  }
});

describe('refused values', () => {
  test('a link\'s refused values are shown, marked and not applied', async t => {
    const q = { ad: '0', aps: '5.5', gain: 'abc', armor: '-1', pb: '401', mq: '1.5', sx: '1e2', n: '6' };
    const page = await tab(t, q);
    const marks = await page.$$eval('#settings input', es => es.map(e => [e.name, e.value, e.getAttribute('aria-invalid')]));
    assert.deepEqual(marks, FIELDS.map(f => [f, q[f], 'true']));
    assert.deepEqual(await pageRows(page), consoleListings({}, [], [])[0].rows);
  });

  test('one refused field among accepted ones keeps its earlier value', async t => {
    const q = { ad: '120', aps: '0.7', gain: '0.7', armor: '50', pb: '55', mq: '-5', sx: '45', n: '2' };
    const page = await tab(t, q);
    const marked = await page.$$eval('#settings [aria-invalid="true"]', es => es.map(e => e.name));
    assert.deepEqual(marked, ['mq']);
    assert.deepEqual(await pageRows(page), consoleListings({ ...q, mq: '50' }, [], [])[0].rows);
  });

  test('a refused typed value leaves the ranking; an accepted one re-ranks', async t => {
    const page = await tab(t, { n: '3' });
    const before = await pageRows(page);
    for (const [name, text] of [['armor', '1e2'], ['aps', '5.01'], ['n', '0'], ['ad', '100000001'], ['pb', '']]) {
      await type(page, name, text);
      assert.equal(await page.$eval(`[name="${name}"]`, e => e.getAttribute('aria-invalid')), 'true', name);
      assert.deepEqual(await pageRows(page), before, `${name} = ${text}`);
    }
    await type(page, 'pb', '55');
    await type(page, 'armor', '250');
    assert.equal(await page.$$eval('#settings [aria-invalid="true"]', es => es.length), 3);
    assert.deepEqual(await pageRows(page), consoleListings({ ad: '100', aps: '0.8', gain: '0.625', armor: '250', n: '3' }, [], [])[0].rows);
  });
});

describe('paging and the whole list', () => {
  test('pages without a filter are the console\'s "." pages, and back', async t => {
    const page = await tab(t, { n: '3' });
    const want = consoleListings({ n: '3' }, [], ['.', '.', '.']);
    for (let p = 1; p <= 3; p++) {
      await page.click('#next');
      assert.deepEqual(await pageRows(page), want[p].rows, `page ${p + 1}`);
    }
    await page.click('#prev');
    assert.deepEqual(await pageRows(page), want[2].rows, 'back to page 3');
  });

  test('pages of a filtered ranking go through the builds the console shows with "/"', async t => {
    const q = { n: '4', f: ['无尽', '饮血'] };
    const page = await tab(t, q);
    const all = consoleListings(q, q.f).at(-1).rows;
    for (let p = 0; p * 20 < all.length; p++) {
      if (p) await page.click('#next');
      assert.deepEqual(await pageRows(page), all.slice(p * 20, p * 20 + 20), `page ${p + 1}`);
    }
    assert.ok(await page.$eval('#next', b => b.disabled), 'no page after the last');
  });

  // The whole list draws only the rows in view: scroll the box through and
  // gather every row drawn, by position.
  for (const q of [{ n: '2' }, { n: '3', f: '饮血' }]) {
    test(`the whole list of ${JSON.stringify(q)} is the console's "/" list`, async t => {
      const page = await tab(t, q);
      const want = consoleListings(q, [].concat(q.f ?? [])).at(-1).rows;
      await page.click('#all');
      await page.waitForFunction(() => document.querySelector('#ranking').getAttribute('aria-busy') === 'false');
      const seen = new Map();
      for (let guard = 0; guard < 2000; guard++) {
        // The box redraws on its scroll event, which comes with the next frame.
        await page.evaluate(() => new Promise(r => requestAnimationFrame(() => setTimeout(r, 0))));
        for (const r of await pageRows(page)) seen.set(r[11], r);
        const end = await page.$eval('#box', b => {
          if (b.scrollTop + b.clientHeight >= b.scrollHeight - 1) return true;
          b.scrollTop += b.clientHeight / 2;
          return false;
        });
        if (end) break;
      }
      const got = [...seen.values()].sort((a, b) => Number(a[11].slice(3)) - Number(b[11].slice(3)));
      assert.deepEqual(got, want);
    });
  }
});

describe('links', () => {
  test('a changed setting moves the address, and the address reopens the same page', async t => {
    const page = await tab(t, { n: '4', f: '无尽' });
    await type(page, 'armor', '180');
    await page.$eval('#settings [name="armor"]', e => e.dispatchEvent(new Event('change', { bubbles: true })));
    const link = await address(page);
    assert.equal(link.searchParams.get('armor'), '180');
    assert.deepEqual(link.searchParams.getAll('f'), ['无尽']);
    const rows = await pageRows(page);
    const values = await page.$$eval('#settings input', es => es.map(e => e.value));

    const again = await tab(t, Object.fromEntries(FIELDS.map(f => [f, link.searchParams.get(f)]).concat([['f', link.searchParams.getAll('f')]])));
    assert.equal((await address(again)).search, link.search);
    assert.deepEqual(await again.$$eval('#settings input', es => es.map(e => e.value)), values);
    assert.deepEqual(await pageRows(again), rows);
    assert.deepEqual(rows, consoleListings({ ad: '100', aps: '0.8', gain: '0.625', armor: '180', n: '4' }, ['无尽'], [])[1].rows);
  });

});

describe('chart', () => {
  test('one line for each of the top five builds of the view', async t => {
    for (const q of [{ n: '5' }, { n: '3', f: '饮血' }]) {
      const page = await tab(t, q);
      await page.waitForFunction(() => document.querySelector('#chart').getAttribute('aria-busy') === 'false');
      const lines = await page.$$eval('#chart svg path[data-name]', es => es.map(e => e.dataset.name));
      const top = (await pageRows(page)).slice(0, 5).map(r => r[0]);
      assert.deepEqual(lines, top, JSON.stringify(q));
    }
  });
});
