// SPDX-License-Identifier: GPL-3.0-or-later
// The page as a player uses it, in headless Chromium: a phone's width,
// labels, Back after a change, pins kept in the link, the chart's hover tied
// to the table, the whole ranking scrolled to its end with the focus kept on
// its build, and a filter that finds nothing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { address, chromium, consoleListings, pageRows, pinnedRows, settled } from './harness.mjs';

const c = chromium();

// A tab on a link at a width, a phone's with touch.
const tab = (t, query, width = 1280, touch = false) =>
  c.tab(t, query, { width, height: 800, hasTouch: touch, isMobile: touch });

// The rows of the console's last listing for these settings and words.
const consoleRows = (q, words = []) => consoleListings(q, words, []).at(-1).rows;
const chartDrawn = p => p.waitForSelector('#chart[aria-busy="false"]');
const pins = async p => (await address(p)).searchParams.getAll('pin');

test('at a phone\'s width the page never scrolls sideways, and its controls are 40 px tall', async t => {
  for (const q of [{ n: '5' }, { n: '5', f: '无尽', pin: '无尽羊刀夺萃岚切飓风' }, { n: '1', ad: 'abc' }]) {
    const p = await tab(t, q, 360);
    const widths = () => p.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
    let [doc, view] = await widths();
    assert.ok(doc <= view, `${JSON.stringify(q)}: document ${doc} px wide in a ${view} px viewport`);
    const small = await p.evaluate(() => [...document.querySelectorAll('input, button')]
      .filter(e => { const r = e.getBoundingClientRect(); return r.width && (r.height < 40 || r.width < 40); })
      .map(e => e.outerHTML));
    assert.deepEqual(small, [], 'touch targets under 40 px');
    await p.click('#all');
    await p.waitForSelector('#ranking[aria-busy="false"]');
    [doc, view] = await widths();
    assert.ok(doc <= view, `${JSON.stringify(q)}, whole list: document ${doc} px wide in a ${view} px viewport`);
  }
});

test('every field has a label, headers have scopes, refusals are tied to their fields', async t => {
  const p = await tab(t, { aps: '9', n: '0' });
  const r = await p.evaluate(() => {
    const named = e => e.labels?.length || e.getAttribute('aria-label') || e.textContent.trim();
    return {
      bare: [...document.querySelectorAll('input, button')].filter(e => !named(e)).map(e => e.outerHTML),
      scopes: [...document.querySelectorAll('#ranking thead th')].map(th => th.scope),
      invalid: [...document.querySelectorAll('[aria-invalid="true"]')].map(e => e.name),
      said: [...document.querySelectorAll('[aria-invalid="true"]')]
        .map(e => document.getElementById(e.getAttribute('aria-describedby'))?.textContent),
    };
  });
  assert.deepEqual(r.bare, []);
  assert.deepEqual(r.scopes, Array(12).fill('col'));
  assert.deepEqual(r.invalid, ['aps', 'n']);
  assert.deepEqual(r.said, ['应为 0 到 5 的数', '应为 1 到 5 的整数']);
});

test('the page is worked by keyboard alone, with a visible focus', async t => {
  const p = await tab(t, { n: '2' });
  // Tab from the start reaches the armour field; typing there re-ranks.
  let guard = 0;
  do await p.keyboard.press('Tab');
  while (await p.evaluate(() => document.activeElement.id) !== 'f-armor' && ++guard < 10);
  assert.notEqual(await p.$eval('#f-armor', e => getComputedStyle(e).outlineStyle), 'none');
  await p.keyboard.down('Control'); await p.keyboard.press('a'); await p.keyboard.up('Control');
  await p.keyboard.type('30');
  await settled(p);
  assert.deepEqual(await pageRows(p), consoleRows({ ad: '100', aps: '0.8', gain: '0.625', armor: '30', n: '2' }));
  // A filter word typed and entered, then the pin of the first row by Enter.
  await p.focus('#f-word');
  await p.keyboard.type('饮血');
  await p.keyboard.press('Enter');
  assert.deepEqual(await pageRows(p), consoleRows({ ad: '100', aps: '0.8', gain: '0.625', armor: '30', n: '2' }, ['饮血']));
  await p.focus('#ranking tbody tr:first-child button.pin');
  await p.keyboard.press('Enter');
  assert.deepEqual(await pins(p), [(await pageRows(p))[0][0]]);
  // The chart's legend: a focused build shows its 均伤 at the current
  // armour, and the arrow keys move along its line.
  await chartDrawn(p);
  await p.focus('#legend li:nth-child(2) button');
  const name = await p.$eval('#legend li:nth-child(2) button', e => e.dataset.name);
  const tip = () => p.$eval('#tip', e => e.textContent);
  assert.match(await tip(), new RegExp(`^${name}　敌方护甲 30　均伤 `));
  await p.keyboard.press('ArrowRight');
  await p.keyboard.press('ArrowRight');
  assert.match(await tip(), new RegExp(`^${name}　敌方护甲 40　均伤 `));
  assert.deepEqual(await p.$$eval('#ranking tr.hot', r => r.map(e => e.dataset.name)), [name]);
});

test('a change in the form moves the address, and Back and Forward restore the rows', async t => {
  const p = await tab(t, { n: '3' });
  const before = await pageRows(p);
  await p.click('#f-armor', { clickCount: 3 });
  await p.keyboard.type('250');
  await p.keyboard.press('Tab');
  assert.equal((await address(p)).searchParams.get('armor'), '250');
  const changed = await pageRows(p);
  assert.deepEqual(changed, consoleRows({ ad: '100', aps: '0.8', gain: '0.625', armor: '250', n: '3' }));
  await p.goBack();
  await p.waitForFunction(() => document.getElementById('f-armor').value === '100');
  assert.deepEqual(await pageRows(p), before);
  await p.goForward();
  await p.waitForFunction(() => document.getElementById('f-armor').value === '250');
  assert.deepEqual(await pageRows(p), changed);
});

test('a pin lives in the link, survives a reload, and stays while its build exists', async t => {
  const p = await tab(t, { n: '2' });
  const row = (await pageRows(p))[2];
  await p.click('#ranking tbody tr:nth-child(3) button.pin');
  assert.deepEqual(await pins(p), [row[0]]);
  await p.reload();
  await settled(p);
  assert.deepEqual(await pinnedRows(p), [row]);
  assert.deepEqual(await pageRows(p), consoleRows({ n: '2' }), 'the pin adds no cell or text to the ranking');
  await chartDrawn(p);
  assert.ok(await p.$(`#chart path[data-name="${row[0]}"]`), 'its line in the chart');
  // Another filter keeps it above the table, and in the chart beside the top 5.
  await p.click('#items button[data-word="饮血"]');
  await chartDrawn(p);
  assert.deepEqual(await pinnedRows(p), [row]);
  assert.equal(await p.$$eval('#chart path[data-name]', l => l.length), 6);
  // A pass of another size keeps it, with its row among builds of its size,
  // and it stays in the link.
  await p.click('#f-n', { clickCount: 3 });
  await p.keyboard.type('4');
  await settled(p);
  assert.deepEqual(await pinnedRows(p), [row]);
  assert.equal(await p.$eval('#absent', e => e.textContent), '');
  assert.deepEqual(await pins(p), [row[0]]);
});

test('hovering a chart line highlights its row, and a row its line', async t => {
  const p = await tab(t, { n: '1' });
  await chartDrawn(p);
  const names = await p.$$eval('#chart path', ps => ps.map(e => e.dataset.name));
  assert.equal(names.length, 5);
  for (const name of names) {
    const at = await alone(p, name);
    await p.mouse.move(at[0], at[1]);
    assert.deepEqual(await p.$$eval('#ranking tr.hot', r => r.map(e => e.dataset.name)), [name]);
    assert.match(await p.$eval('#tip', e => e.textContent), new RegExp(`^${name}　敌方护甲 \\d+　均伤 \\d+\\.\\d\\d$`));
  }
  await p.hover('#ranking tbody tr:nth-child(2) td:nth-child(7)');
  assert.deepEqual(await p.$$eval('#chart path.hot', r => r.map(e => e.dataset.name)), [names[1]]);

  // On a phone a tap does the same, and the line stays shown after it.
  const phone = await tab(t, { n: '1' }, 360, true);
  await chartDrawn(phone);
  await phone.$eval('#chart', e => e.scrollIntoView());
  const at = await alone(phone, names[3]);
  await phone.touchscreen.tap(at[0], at[1]);
  assert.deepEqual(await phone.$$eval('#ranking tr.hot', r => r.map(e => e.dataset.name)), [names[3]]);
  assert.match(await phone.$eval('#tip', e => e.textContent), new RegExp(`^${names[3]}　`));
});

test('a row drawn in the chart bears its line\'s colour, and only such a row, page after page', async t => {
  const p = await tab(t, { n: '2' });
  // Each row's name and the colour of its mark; each line's name and colour.
  const seen = () => p.evaluate(() => ({
    rows: [...document.querySelectorAll('#ranking tbody tr')].map(tr => [tr.dataset.name, getComputedStyle(tr.cells[0]).boxShadow]),
    lines: Object.fromEntries([...document.querySelectorAll('#chart path[data-name]')].map(e => [e.dataset.name, getComputedStyle(e).stroke])),
  }));
  for (const step of ['first page', '#next', '#next', '#prev']) {
    if (step !== 'first page') await p.click(step);
    await chartDrawn(p);
    const { rows, lines } = await seen();
    assert.equal(Object.keys(lines).length, 5, step);
    for (const [name, mark] of rows) {
      if (lines[name]) assert.ok(mark.includes(lines[name]), `${step}: ${name} marked ${mark}, its line ${lines[name]}`);
      else assert.match(mark, /rgba\(0, 0, 0, 0\)|none/, `${step}: ${name} is not in the chart`);
    }
  }
});

// The vertex of a build's chart line farthest from every other line, in
// page pixels: where a pointer there can only mean that line.
function alone(p, name) {
  return p.evaluate(n => {
    const pts = e => e.getAttribute('d').slice(1).split('L').map(s => s.split(' ').map(Number));
    const paths = [...document.querySelectorAll('#chart path')];
    const me = paths.find(e => e.dataset.name === n), them = paths.filter(e => e !== me).map(pts);
    let best = null, gap = -1;
    pts(me).forEach(([x, y], j) => {
      const g = Math.min(...them.map(o => Math.abs(o[j][1] - y)));
      if (g > gap) { gap = g; best = [x, y]; }
    });
    const m = me.ownerSVGElement.getScreenCTM();
    return [m.a * best[0] + m.e, m.d * best[1] + m.f];
  }, name);
}

test('下一页 shows the next page, in its own pass, and leaves the focus in the ranking; 上一页 and 全部显示 start again from the first', async t => {
  const start = { ad: '100', aps: '0.8', gain: '0.625', n: '2' };
  const p = await tab(t, { n: '2' });

  // A new pass, and 下一页 in the frame after it: the new pass's second page.
  const later = consoleListings({ ...start, armor: '150' }).at(-1).rows;
  await p.evaluate(() => new Promise(done => {
    const f = document.getElementById('f-armor');
    f.value = '150';
    f.dispatchEvent(new Event('input', { bubbles: true }));
    requestAnimationFrame(() => requestAnimationFrame(() => { document.getElementById('next').click(); done(); }));
  }));
  assert.deepEqual(await pageRows(p), later.slice(20, 40), 'the page of the new pass');

  // The next page: its rows, highlighted under the pointer.
  await p.click('#next');
  assert.deepEqual(await pageRows(p), later.slice(40, 60));
  await p.hover('#ranking tbody tr:nth-child(2) td:nth-child(5)');
  assert.deepEqual(await p.$$eval('#ranking tr.hot', r => r.map(e => e.dataset.name)), [later[41][0]]);

  // A press that leaves the focus on a pin in the ranking (as a click does
  // in browsers that focus no button): the page is drawn where the focus is.
  await p.focus('#ranking tbody tr:nth-child(3) button.pin');
  await p.evaluate(() => document.getElementById('next').click());
  assert.deepEqual(await pageRows(p), later.slice(60, 80));
  assert.equal(await p.evaluate(() => document.activeElement.closest('table')?.id), 'ranking', 'the focus stays in the ranking');
  assert.equal(await p.evaluate(() => document.activeElement.closest('tr').dataset.name), later[62][0]);

  // 上一页 back to the first page, and the whole list from a later page,
  // start with the first page's rows.
  await p.click('#all');
  await p.waitForSelector('#ranking[aria-busy="false"]');
  await p.click('#all');
  await p.click('#next');
  await p.click('#prev');
  assert.deepEqual(await pageRows(p), later.slice(0, 20));
  await p.click('#next');
  assert.deepEqual(await pageRows(p), later.slice(20, 40));
  await p.click('#all');
  const listed = await pageRows(p);
  assert.deepEqual(listed, later.slice(0, listed.length));
});

test('show-all reaches the last build, as the console lists it', async t => {
  const p = await tab(t, { n: '5' });
  await p.click('#all');
  await p.waitForSelector('#ranking[aria-busy="false"]');
  await p.$eval('#box', e => { e.scrollTop = e.scrollHeight; });
  await p.waitForFunction(() => /：15504$/.test(document.querySelector('#ranking tbody tr:last-child td:last-child')?.textContent));
  const shown = await pageRows(p);
  const all = consoleListings({ n: '5' }).at(-1).rows;
  assert.equal(all.length, 15504);
  assert.deepEqual(shown, all.slice(all.length - shown.length));
});

test('the chart follows the whole list where it comes to rest, and its top when the list opens again', async t => {
  const p = await tab(t, { n: '3' });
  const all = consoleListings({ n: '3' }).at(-1).rows.map(r => r[0]);
  const legend = () => p.$$eval('#legend button', l => l.map(b => b.dataset.name));
  const charted = async () => {
    await p.waitForSelector('#chart[aria-busy="false"]');
    return legend();
  };
  await p.click('#all');
  await p.waitForSelector('#ranking[aria-busy="false"]');
  assert.deepEqual(await charted(), all.slice(0, 5));
  await p.$eval('#box', b => { b.scrollTop = 100.5 * b.querySelector('tbody tr').getBoundingClientRect().height; });
  await p.waitForFunction(n => document.querySelector('#legend button')?.dataset.name === n, {}, all[100]);
  assert.deepEqual(await legend(), all.slice(100, 105));
  await p.click('#all');
  assert.deepEqual(await charted(), all.slice(0, 5), 'the first page');
  await p.click('#all');
  await p.waitForSelector('#ranking[aria-busy="false"]');
  assert.deepEqual(await charted(), all.slice(0, 5), 'the list opened again, at its top');
});

test('show-all opened and closed before a frame leaves the page of rows as it was, unscrolled', async t => {
  const p = await tab(t, { n: '3' });
  const before = await pageRows(p);
  // The box is made to scroll only after the list's first frame: a list
  // closed before then must not be given the whole list's length.
  await p.$eval('#all', b => { b.click(); b.click(); });
  await p.evaluate(() => new Promise(r => requestAnimationFrame(() => setTimeout(() => requestAnimationFrame(r), 0))));
  await settled(p);
  assert.equal(await p.$eval('#all', e => e.getAttribute('aria-pressed')), 'false');
  assert.deepEqual(await p.$eval('#box', b => [b.className, b.scrollHeight - b.clientHeight]), ['scroll', 0]);
  assert.deepEqual(await pageRows(p), before);
});

test('in the whole list a focused pin stays with its build as the rows scroll', async t => {
  const p = await tab(t, { n: '5' });
  await p.click('#all');
  await p.waitForSelector('#ranking[aria-busy="false"]');
  const name = await p.$eval('#ranking tbody tr:nth-child(3)', tr => tr.dataset.name);
  await p.focus('#ranking tbody tr:nth-child(3) button.pin');
  // Scrolled by some pixels, then rows, then far away and back to the top.
  const scroll = y => p.$eval('#box', (box, y) => new Promise(done => {
    box.scrollTop = y;
    requestAnimationFrame(() => requestAnimationFrame(done));
  }), y);
  const focused = () => p.evaluate(() => {
    const e = document.activeElement;
    return e.id || `${e.className} ${e.closest('tr').dataset.name}`;
  });
  for (const y of [10, 40, 70]) {
    await scroll(y);
    assert.equal(await focused(), `pin ${name}`, `scrolled to ${y} px`);
  }
  await scroll(100000);
  assert.equal(await focused(), 'box', 'its row out of view, the list holds the focus');
  await scroll(0);
  assert.equal(await focused(), `pin ${name}`, 'back in view');
  // A jump that keeps fewer rows than it brings in, the focused one among them.
  const far = await p.$eval('#ranking tbody tr:nth-child(15)', tr => tr.dataset.name);
  const rowH = await p.$eval('#ranking tbody tr', tr => tr.getBoundingClientRect().height);
  await p.focus('#ranking tbody tr:nth-child(15) button.pin');
  await scroll(Math.round(14 * rowH));
  assert.equal(await focused(), `pin ${far}`, 'a jump of 14 rows');
  await scroll(0);
  await p.focus(`#ranking tr[data-name="${name}"] button.pin`);
  // Pinned from there by keyboard: the list stays whole and in place.
  await p.keyboard.press('Enter');
  assert.deepEqual(await pins(p), [name]);
  assert.equal(await focused(), `pin ${name}`);
  assert.equal(await p.$eval('#all', e => e.getAttribute('aria-pressed')), 'true');
  assert.equal(await p.$eval(`#ranking tr[data-name="${name}"] button.pin`, e => e.getAttribute('aria-pressed')), 'true');
  assert.deepEqual((await pinnedRows(p)).map(r => r[0]), [name]);
});

test('a filter that finds nothing says so, keeps its words, and one can be removed', async t => {
  const p = await tab(t, { n: '2', f: ['无尽', '饮血', 'abc'] });
  // One line, with the words, in place of an empty box; nothing to show
  // whole or to save.
  assert.equal(await p.$eval('#status', e => e.textContent), '没有找到：名称含有 无尽、饮血、abc 的组合');
  assert.deepEqual(await pageRows(p), []);
  assert.deepEqual(await p.evaluate(() => [document.getElementById('box').getClientRects().length, document.getElementById('all').disabled,
    document.getElementById('csv').hasAttribute('href'), document.getElementById('csv').getAttribute('aria-disabled')]), [0, true, false, 'true']);
  assert.deepEqual(await p.$$eval('#words li', l => l.map(e => e.firstChild.textContent)), ['无尽', '饮血', 'abc']);
  await p.click('#words button[aria-label="去掉 abc"]');
  assert.deepEqual((await address(p)).searchParams.getAll('f'), ['无尽', '饮血']);
  assert.deepEqual(await pageRows(p), consoleRows({ n: '2' }, ['无尽', '饮血']));
});
