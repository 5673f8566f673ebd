// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's binding: the one file that knows the module's kv_* exports.
// It gives the page, and the tests under node, the engine's answers in the
// form they need: settings by field name, rows as cells, curves as numbers.
// Loaded by the page as a plain script (the global `engine`), and by node
// through require.
'use strict';

const engine = (function () {

// ===== the listing =====

// The eight settings in the engine's order; the same names are the form
// fields' names and the link's keys.
const FIELDS = ['ad', 'aps', 'gain', 'armor', 'pb', 'mq', 'sx', 'n'];

// Every listing in a text the console's listing wrote (the page's engine
// or the console program): its column labels and its rows. A listing is
// the column line, starting 组合, then one line a build up to an empty
// line. A row: the build's name, its twelve cells as shown (blanks at
// their ends dropped), its position counted from 1 (the last cell, NO：k),
// and its whole line, which tells it from any other row of the pass.
function listings(text) {
  const lines = text.split('\n');
  const out = [];
  for (let i = 0; i < lines.length; i++) {
    if (!lines[i].startsWith('组合')) continue;
    const l = { head: lines[i].split('\t').map(f => f.trim()), rows: [] };
    for (i++; i < lines.length && lines[i] !== ''; i++) l.rows.push(row(lines[i]));
    out.push(l);
  }
  return out;
}

// One line of the listing as a row.
function row(line) {
  const cells = line.split('\t').map(f => f.trim());
  const no = cells[cells.length - 1];
  return { name: cells[0], cells, slot: Number(no.slice(no.lastIndexOf('：') + 1)), line };
}

// ===== an instance =====

// What each field takes.
const RANGE = {
  ad: '1 到 100000000 的整数',
  aps: '0 到 5 的数',
  gain: '0 到 5 的数',
  armor: '0 到 100000000 的整数',
  pb: '1 到 400 的整数',
  mq: '0 到 100000000 的整数',
  sx: '0 到 100000000 的整数',
  n: '1 到 5 的整数',
};

// A fresh engine from the module's factory (createKelvora in the page, the
// node module's export in the tests), with its start-up settings in force.
async function open(factory) {
  const M = await factory();
  const s = 'string', n = 'number';
  const call = {
    settings: M.cwrap('kv_settings', n, [s, s, s, s, s, s, s, s]),
    rank: M.cwrap('kv_rank', n, []),
    filter: M.cwrap('kv_filter', n, [s]),
    show: M.cwrap('kv_show', s, [n, n]),
    slots: M.cwrap('kv_slots', n, []),
    curve: M.cwrap('kv_curve', s, [s, n, n, n]),
    row: M.cwrap('kv_row', s, [s]),
    items: M.cwrap('kv_items', s, []),
    values: M.cwrap('kv_values', s, []),
  };
  const split = t => t.trim().split(/\s+/);
  const values = () => Object.fromEntries(split(call.values()).map((v, i) => [FIELDS[i], v]));

  const kv = {
    // Each setting's rule: its name and what it takes, as said when a
    // typed value is refused.
    fields: FIELDS.map(name => ({ name, range: RANGE[name] })),
    // The settings at start-up, field by field.
    start: values(),
    // The 20 item names.
    items: split(call.items()),
    // Rows a page, as the console lists them.
    page: 20,
    // Gives the engine the settings ({ field: text }); the names of the
    // fields it refused, each of which keeps the value it had.
    settings(vals) {
      const bad = call.settings(...FIELDS.map(f => vals[f] ?? ''));
      return FIELDS.filter((f, i) => bad & (1 << i));
    },
    // The settings in force, field by field, as text that reads back the same.
    values,
    // One pass with the settings in force, every filter cleared: the number
    // of builds.
    rank: () => call.rank(),
    // The console's filter on a word; the builds left visible, 0 for none.
    filter: w => call.filter(w),
    // The column labels and up to `count` visible rows from position `from`.
    show(from, count) {
      return listings(call.show(from, count))[0];
    },
    // Every visible row of the pass.
    all() {
      return kv.show(0, call.slots());
    },
    // That build's row in this pass, filtered out or not; null if none.
    row(name) {
      const l = call.row(name);
      return l ? row(l) : null;
    },
    // That build's 均伤 at each armour from `from` to `to` by `step`; empty
    // if there is no such build or range.
    curve(name, from, to, step) {
      const t = call.curve(name, from, to, step);
      return t ? split(t).map(Number) : [];
    },
    // The whole console dialogue from start-up on these input bytes, as
    // over a pipe: its output's bytes.
    dialogue(input) {
      const p = M.ccall('kv_dialogue', n, ['array', n], [input, input.length]);
      return M.HEAPU8.slice(p, p + M.ccall('kv_dialogue_len', n, [], []));
    },
  };
  // The answers beyond the console's listing (src/web/answers.cpp). Items
  // cross as bits, item it as bit it; names of no item are passed over.
  const more = {
    leave: M.cwrap('kv_leave', n, [n]),
    upgrades: M.cwrap('kv_upgrades', s, [n]),
    leaders: M.cwrap('kv_leaders', s, [n, n]),
    gap: M.cwrap('kv_gap', s, [n]),
    csv: M.cwrap('kv_csv', s, []),
  };
  const bits = names => names.reduce((b, w) => (kv.items.includes(w) ? b | (1 << kv.items.indexOf(w)) : b), 0);
  const lines = t => t.split('\n').filter(l => l !== '');
  Object.assign(kv, {
    // The items of a build's name, in order; null if it is no build's name.
    itemsOf(name) {
      const out = [];
      for (let rest = name; rest;) {
        const it = kv.items.find(w => rest.startsWith(w));
        if (!it) return null;
        out.push(it);
        rest = rest.slice(it.length);
      }
      return out.length ? out : null;
    },
    // Hides every visible build of the pass that holds one of the items, as
    // a filter hides, positions kept; the builds left visible.
    leave: names => more.leave(bits(names)),
    // For each item not held, best first: the item, the build of the held
    // items and it as the console ranks builds of that size (a row), and
    // the gain of 均伤 over the held items alone ('' when none is held).
    upgrades(held) {
      return lines(more.upgrades(bits(held))).map(l => {
        const [it, gain, ...line] = l.split('\t');
        return { item: kv.items[it], gain, row: row(line.join('\t')) };
      });
    },
    // The leader at each armour from `from` to `to`, in runs: { from, to,
    // names }, the names of the visible builds tied for the top, the one
    // the console lists first at each armour of the run first.
    leaders(from, to) {
      return lines(more.leaders(from, to)).map(l => {
        const [a, b, ...names] = l.split(' ');
        return { from: Number(a), to: Number(b), names };
      });
    },
    // A build of the pass against the first visible build: { points,
    // percent } as signed text (percent '' where the top's 均伤 is 0);
    // null if the pass has no such build or shows none.
    gap(name) {
      const its = kv.itemsOf(name);
      const t = its ? more.gap(bits(its)) : '';
      if (!t) return null;
      const [points, percent] = t.split('\t');
      return { points, percent };
    },
    // The visible builds as CSV: the column labels, then a line a build.
    csv: () => more.csv(),
  });
  return kv;
}

return { FIELDS, listings, open };
})();

if (typeof module === 'object' && module.exports) module.exports = engine;
