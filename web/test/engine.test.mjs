// SPDX-License-Identifier: GPL-3.0-or-later
// The page's entry into the engine, under node: settings read as the
// console reads its answers, filters on GBK bytes counted as the console
// lists them, rows and curves of the pass.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import { consoleListings, engine } from './harness.mjs';

const FIELDS = ['ad', 'aps', 'gain', 'armor', 'pb', 'mq', 'sx', 'n'];
const START = ['100', '0.8', '0.625', '100', '55', '50', '45', '1'];

let kv;
before(async () => {
  const M = await engine();
  const s = 'string', n = 'number';
  kv = {
    settings: M.cwrap('kv_settings', n, Array(8).fill(s)),
    values: () => M.ccall('kv_values', s, [], []).split(' '),
    rank: M.cwrap('kv_rank', n, []),
    filter: M.cwrap('kv_filter', n, [s]),
    show: M.cwrap('kv_show', s, [n, n]),
    slots: M.cwrap('kv_slots', n, []),
    row: M.cwrap('kv_row', s, [s]),
    curve: M.cwrap('kv_curve', s, [s, n, n, n]),
    items: M.cwrap('kv_items', s, []),
  };
});

// Rows of a listing text, each split into its 12 fields, trimmed.
function rows(text) {
  return text.split('\n').slice(3).filter(l => l).map(l => l.split('\t').map(f => f.trim()));
}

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
      const i = FIELDS.indexOf(field);
      assert.equal(kv.settings(...START), 0);
      const given = START.slice();
      given[i] = text;
      assert.equal(kv.settings(...given), ok ? 0 : 1 << i, `${field} = ${JSON.stringify(text)}`);
      const kept = kv.values()[i];
      if (!ok) assert.equal(kept, START[i], `${field} = ${JSON.stringify(text)} kept`);
    }
    assert.equal(kv.settings('0', 'x', '9', '-1', '401', '-1', '-1', '6'), 0xff);
    assert.deepEqual(kv.values(), START);
  });

  test('a single-precision value is read directly, not through a double', () => {
    kv.settings(...START.slice(0, 2), '0.6186770498752594', ...START.slice(3));
    const f = new DataView(new ArrayBuffer(4));
    f.setUint32(0, 0x3f1e619f);  // the float nearest to 0.6186770498752594
    const got = Math.fround(Number(kv.values()[2]));
    assert.equal(got, f.getFloat32(0));
    assert.notEqual(got, Math.fround(0.6186770498752594));
    kv.settings(...START);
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
      kv.settings(...START.slice(0, 7), n);
      kv.rank();
      let left;
      for (const w of words) left = kv.filter(w);
      const listings = consoleListings({ n }, words);
      // A word that matches nothing ends the console's pass before "/".
      const want = listings.length > words.length + 1 ? listings.at(-1).rows : [];
      assert.equal(left, want.length);
      assert.deepEqual(rows(kv.show(0, kv.slots())), want);
    });
  }
});

describe('rows and curves of a pass', () => {
  test('a build\'s row is its line of the pass, whatever the filter hides', () => {
    kv.settings(...START.slice(0, 7), '3');
    kv.rank();
    const all = rows(kv.show(0, kv.slots()));
    kv.filter('饮血');
    for (const r of [all[0], all[500], all.at(-1)]) assert.deepEqual(kv.row(r[0]).split('\t').map(f => f.trim()), r);
    assert.equal(kv.row('无尽无尽'), '');
    assert.equal(kv.row(''), '');
  });

  test('a curve gives, at each armour, the 均伤 that a pass at that armour gives', () => {
    kv.settings(...START.slice(0, 7), '4');
    kv.rank();
    const names = rows(kv.show(0, 20)).map(r => r[0]).concat(rows(kv.show(3000, 3)).map(r => r[0]));
    const armours = [0, 50, 250, 100000];
    const curves = names.map(nm => kv.curve(nm, 0, 100000, 50).split(' '));
    assert.equal(kv.values()[3], '100', 'the armour is restored');
    for (const a of armours) {
      kv.settings('100', '0.8', '0.625', String(a), '55', '50', '45', '4');
      kv.rank();
      const da = new Map(rows(kv.show(0, kv.slots())).map(r => [r[0], r[6]]));
      names.forEach((nm, i) => assert.equal(Number(curves[i][a / 50]).toFixed(2), da.get(nm), `${nm} at ${a}`));
    }
    assert.equal(kv.curve('无尽无尽', 0, 300, 10), '');
    assert.equal(kv.curve(names[0], 300, 0, 10), '');
    assert.equal(kv.curve(names[0], 0, 300, 0), '');
  });

  test('the item names are the one-item builds\'', () => {
    kv.settings(...START);
    kv.rank();
    assert.deepEqual(kv.items().split(' ').sort(), rows(kv.show(0, 20)).map(r => r[0]).sort());
  });

  test('a listing from a position past the builds, or of no rows, has none', () => {
    kv.settings(...START.slice(0, 7), '2');
    kv.rank();
    assert.deepEqual(rows(kv.show(190, 20)), []);
    assert.deepEqual(rows(kv.show(0, 0)), []);
    assert.deepEqual(rows(kv.show(-5, 1)), rows(kv.show(0, 1)));
  });
});
