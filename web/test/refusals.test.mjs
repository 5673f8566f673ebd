// SPDX-License-Identifier: GPL-3.0-or-later
// The page refuses exactly the settings the console's questions refuse,
// value by value, and ranks a value both take as the console ranks it.
// The console is asked each question with the value among the start-up
// answers: it took the answer when it asked the question once and went on
// to list the builds; it refused it when it asked again. A first answer of
// 0 or less to a question (基础的攻击力, 破败) keeps that question's
// values at the console ("0不变"): the page, whose field holds one value,
// refuses it and keeps the value as the console does. A field's text with
// a blank inside, or none at all, is no one answer and is left to
// engine.test.mjs.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { before, test } from 'node:test';
import { binding, engine, native } from './harness.mjs';

// The questions, each with its prompt and its fields in order.
const questions = [
  { prompt: '基础的攻击力,攻速,攻速收益,敌方护甲(0不变)：', fields: ['ad', 'aps', 'gain', 'armor'] },
  { prompt: '破败55魔切50三项45(0不变)：', fields: ['pb', 'mq', 'sx'] },
  { prompt: '输入组合数(1-5)：', fields: ['n'] },
];
const START = { ad: '100', aps: '0.8', gain: '0.625', armor: '100', pb: '55', mq: '50', sx: '45', n: '1' };

// Texts every field is tried with: signs, leading zeros, exponents, hex,
// infinities and NaN, the bound of 1e8, int overflow, NUL, trailing junk.
const common = ['0', '1', '-1', '+1', '-0', '+0', '+-1', '--1', '+', '-', '007', '00', '1e2', '1E0', '0x10', '0X1',
  'inf', 'nan', 'Infinity', '100000000', '100000001', '-100000000', '-100000001', '2147483647', '2147483648',
  '4294967297', '99999999999999999999', '100\0', '\0', '1\0' + '1', '100x', 'x100', ' 90\t', '1.0', '1.', '.5',
  '5', '4', '6'];
// And, by kind, what lies at the ends of its ranges.
const more = {
  int: ['399', '400', '401', '05', '+5'],
  single: ['5.0', '5.0000001', '5.0000002', '5.0000003', '5.000001', '4.99999999', '-0.0000001', '-1e-46', '1e-46',
    '2.', '.', '1e-1', '1E+0', '1e', 'e1', '1e+', '0x1p0', '-inf', 'NaN', 'infinity', '1e39', '3.4028235e38',
    '3.4028236e38', '5\0', '0.8x', '1..2', '1.2.3', '00.5', '+.5', '-.5', '1e99999999999', '.5e1'],
};

// The console on these answer lines, to its end of input: how often it
// asked each question, and the rows of its first listing (null if none).
function ask(lines) {
  const r = spawnSync(native, ['-e', 'UTF-8'], { input: Buffer.from(lines.join('\n') + '\n'), maxBuffer: 1 << 26 });
  assert.equal(r.status, 0, String(r.stderr));
  const out = r.stdout.toString('utf8');
  const asked = questions.map(q => out.split(q.prompt).length - 1);
  const listed = binding.listings(out);
  return { asked, rows: listed.length ? listed[0].rows.map(x => x.cells) : null };
}

// The answer lines of the start-up values, with one field's text put in
// (alone, for a first answer that keeps its question's values).
function lines(field, text, alone = false) {
  return questions.map(q => q.fields.includes(field)
    ? (alone ? text : q.fields.map(f => (f === field ? text : START[f])).join(' '))
    : q.fields.map(f => START[f]).join(' '));
}

// What the console does with the text in that field: 'takes' it (and the
// rows it then lists), 'keeps' the question's values, or 'refuses' it.
function atConsole(field, text) {
  const q = questions.findIndex(x => x.fields.includes(field));
  if (questions[q].fields[0] === field && field !== 'n') {
    const kept = ask(lines(field, text, true));
    if (kept.asked[q] === 1 && kept.rows) return { verdict: 'keeps' };
  }
  const r = ask(lines(field, text));
  return r.asked[q] === 1 && r.rows ? { verdict: 'takes', rows: r.rows } : { verdict: 'refuses' };
}

let kv;
before(async () => { kv = await engine(); });

test('each field refuses what the console refuses, and ranks what both take as the console does', () => {
  const seen = { takes: 0, keeps: 0, refuses: 0 };
  for (const { name, kind } of kv.fields) {
    for (const text of [...common, ...more[kind]]) {
      const want = atConsole(name, text);
      seen[want.verdict]++;
      const what = `${name} = ${JSON.stringify(text)}: the console ${want.verdict}`;
      assert.deepEqual(kv.settings(START), [], 'start-up values');
      const refused = kv.settings({ ...START, [name]: text });
      assert.deepEqual(refused, want.verdict === 'takes' ? [] : [name], what);
      if (want.verdict !== 'takes') {
        assert.equal(kv.values()[name], START[name], what + ', and the page keeps its value');
        continue;
      }
      kv.rank();
      assert.deepEqual(kv.show(0, kv.page).rows.map(r => r.cells), want.rows, what + ', with the same rows');
    }
  }
  // The table reaches every verdict, so that none of the three is vacuous.
  if (process.env.KV_SHOW) process.stderr.write(JSON.stringify(seen) + "\n");
  for (const v of ["takes", "keeps", "refuses"]) assert.ok(seen[v] > 10, `${seen[v]} values the console ${v}`);
});
