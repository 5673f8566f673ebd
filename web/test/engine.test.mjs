// SPDX-License-Identifier: GPL-3.0-or-later
// The page's entry into the engine, under node: settings read as the
// console reads its answers, filters on GBK bytes counted as the console
// lists them, rows and curves of the pass.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import { FIELDS, consoleListings, engine } from './harness.mjs';

const START = { ad: '100', aps: '0.8', gain: '0.625', armor: '100', pb: '55', mq: '50', sx: '45', n: '1' };

let kv;
before(async () => { kv = await engine(); });

// A listing's rows, each as its 12 cells.
const rows = listing => listing.rows.map(r => r.cells);

describe('settings', () => {
  // [field, text, accepted]
  const cases = [
    ['ad', '1', true], ['ad', '0', false], ['ad', '-5', false], ['ad', '+90', true], ['ad', ' 90\t', true],
    ['ad', '9 0', false], ['ad', '', false], ['ad', '1.0', false], ['ad', '100000000', true],
    ['ad', '100000001', false], ['ad', '９０', false],
    ['aps', '0', true], ['aps', '-0', true], ['aps', '5', true], ['aps', '5.0000001', true],
    ['aps', '5.000001', false], ['aps', '2.', true], ['aps', '.5', true], ['aps', '1e0', true],
    ['aps', 'e1', false], ['aps', '1e', false], ['aps', '.', false], ['aps', 'nan', false],
    ['aps', 'inf', false], ['aps', '0x1', false], ['aps', '1e39', false], ['aps', '-0.1', false],
    ['gain', '5', true], ['gain', '5.5', false],
    ['armor', '0', true], ['armor', '-1', false], ['armor', '100000000', true], ['armor', '1e2', false],
    ['pb', '1', true], ['pb', '400', true], ['pb', '401', false], ['pb', '0', false],
    ['mq', '0', true], ['mq', '-1', false], ['sx', '0', true], ['sx', '-1', false],
    ['n', '1', true], ['n', '5', true], ['n', '0', false], ['n', '6', false],
  ];
  test('each field takes what the console\'s question takes, and keeps its value otherwise', () => {
    for (const [field, text, ok] of cases) {
      assert.deepEqual(kv.settings(START), []);
      assert.deepEqual(kv.settings({ ...START, [field]: text }), ok ? [] : [field], `${field} = ${JSON.stringify(text)}`);
      const kept = kv.values()[field];
      if (!ok) assert.equal(kept, START[field], `${field} = ${JSON.stringify(text)} kept`);
    }
    const wrong = { ad: '0', aps: 'x', gain: '9', armor: '-1', pb: '401', mq: '-1', sx: '-1', n: '6' };
    assert.deepEqual(kv.settings(wrong), FIELDS);
    assert.deepEqual(kv.values(), START);
  });

  test('a single-precision value is read directly, not through a double', () => {
    kv.settings({ ...START, gain: '0.6186770498752594' });
    const f = new DataView(new ArrayBuffer(4));
    f.setUint32(0, 0x3f1e619f);  // the float nearest to 0.6186770498752594
    const got = Math.fround(Number(kv.values().gain));
    assert.equal(got, f.getFloat32(0));
    assert.notEqual(got, Math.fround(0.6186770498752594));
    kv.settings(START);
  });
});

describe('filters', () => {
  // The builds left by successive words, against the console's whole list.
  const cases = [
    ['5', ['夺']], ['4', ['幽']], ['3', ['无']], ['2', ['无尽', '饮血']], ['5', ['刀岚']],
    ['2', ['abc']], ['2', ['7']], ['3', ['€']], ['3', ['无尽', '7']],
  ];
  for (const [n, words] of cases) {
    test(`${words.join(' ')} among builds of ${n}`, () => {
      kv.settings({ ...START, n });
      kv.rank();
      let left;
      for (const w of words) left = kv.filter(w);
      const listings = consoleListings({ n }, words);
      // A word that matches nothing ends the console's pass before "/".
      const want = listings.length > words.length + 1 ? listings.at(-1).rows : [];
      assert.equal(left, want.length);
      assert.deepEqual(rows(kv.all()), want);
    });
  }
});

describe('rows and curves of a pass', () => {
  test('a build\'s row is its line of the pass, whatever the filter hides', () => {
    kv.settings({ ...START, n: '3' });
    kv.rank();
    const all = rows(kv.all());
    kv.filter('饮血');
    for (const r of [all[0], all[500], all.at(-1)]) assert.deepEqual(kv.row(r[0]).cells, r);
    assert.equal(kv.row('无尽无尽'), null);
    assert.equal(kv.row(''), null);
  });

  test('a curve gives, at each armour, the 均伤 that a pass at that armour gives', () => {
    kv.settings({ ...START, n: '4' });
    kv.rank();
    const names = rows(kv.show(0, 20)).map(r => r[0]).concat(rows(kv.show(3000, 3)).map(r => r[0]));
    const armours = [0, 50, 250, 100000];
    const curves = names.map(nm => kv.curve(nm, 0, 100000, 50));
    assert.equal(kv.values().armor, '100', 'the armour is restored');
    for (const a of armours) {
      kv.settings({ ...START, armor: String(a), n: '4' });
      kv.rank();
      const da = new Map(rows(kv.all()).map(r => [r[0], r[6]]));
      names.forEach((nm, i) => assert.equal(kv.fixed(curves[i][a / 50], 2), da.get(nm), `${nm} at ${a}`));
    }
    assert.deepEqual(kv.curve('无尽无尽', 0, 300, 10), []);
    assert.deepEqual(kv.curve(names[0], 300, 0, 10), []);
    assert.deepEqual(kv.curve(names[0], 0, 300, 0), []);
  });

  test('the item names are the one-item builds\'', () => {
    kv.settings(START);
    kv.rank();
    assert.deepEqual(kv.items.slice().sort(), rows(kv.show(0, 20)).map(r => r[0]).sort());
  });

  test('a listing from a position past the builds, or of no rows, has none', () => {
    kv.settings({ ...START, n: '2' });
    kv.rank();
    assert.deepEqual(rows(kv.show(190, 20)), []);
    assert.deepEqual(rows(kv.show(0, 0)), []);
    assert.deepEqual(rows(kv.show(-5, 1)), rows(kv.show(0, 1)));
  });
});
