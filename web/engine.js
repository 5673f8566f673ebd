// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's binding: with its parts in engine/, the one unit that knows
// the module's kv_* exports.
// It gives the page, and the tests under node, the engine's answers in the
// form they need: settings by field name, rows as cells, curves as numbers.
// A module of the page, of the tests under node and of the page's build;
// its body is one function that needs nothing outside it, so that a worker
// can run it from its text (source). Its parts are in engine/: the
// listing's readers, the answers beyond the listing, the item table.
import { answers } from './engine/answers.js';
import { itemTable } from './engine/items.js';
import { listing } from './engine/listing.js';

// The binding, made by calling it with its parts (PARTS, or their texts
// in the worker): { FIELDS, Failure, listings, open }.
function binding(parts) {

// ===== the listing =====

// The settings' names in the engine's order, the form fields' names and
// the link's keys: the engine's own, filled in when the first engine opens.
const FIELDS = [];
const { listings, row } = parts.listing();

// ===== an instance =====

// The engine failed (a fault of the module, which is then of no more use).
class Failure extends Error {
  constructor(cause) {
    super('the engine failed: ' + cause, { cause });
    this.name = 'Failure';
  }
}

// A fresh engine from the module's factory (createKelvora in the page, the
// node module's export in the tests), with its start-up settings in force.
async function open(factory) {
  const M = await factory();
  const enc = new TextEncoder(), dec = new TextDecoder();
  let broken = null;

  // Runs f on the module: a fault of the module makes every later call
  // fail too, as a Failure.
  function guard(f) {
    if (broken) throw broken;
    try {
      return f();
    } catch (e) {
      broken = e instanceof Failure ? e : new Failure(e);
      throw broken;
    }
  }
  // Calls the export kv_<name>.
  const call = (name, ...args) => guard(() => M['_kv_' + name](...args));
  // The text of the text result at p.
  const text = p => dec.decode(M.HEAPU8.subarray(p, p + M._kv_len()));
  // Calls the export with the bytes (a Uint8Array) in the heap, as (p, n),
  // then the rest of args.
  const withBytes = (name, bytes, ...args) => guard(() => {
    const p = M._malloc(bytes.length || 1);
    try {
      M.HEAPU8.set(bytes, p);
      return M['_kv_' + name](p, bytes.length, ...args);
    } finally {
      M._free(p);
    }
  });
  const cap = call('cap');
  // The text's UTF-8 bytes, or null when they are more than the engine
  // takes (no UTF-16 unit is less than a byte of UTF-8).
  const bytes = s => {
    if (s.length > cap) return null;
    const b = enc.encode(s);
    return b.length > cap ? null : b;
  };
  const split = t => t.trim().split(' ');
  const blanks = new RegExp('[' + text(call('blanks')) + ']+');
  const fields = text(call('fields')).split('\n').filter(l => l).map(l => {
    const [name, kind, lo, hi, range] = l.split('\t');
    return { name, kind: kind === 'f' ? 'single' : 'int', lo: Number(lo), hi: Number(hi), range };
  });
  if (!FIELDS.length) FIELDS.push(...fields.map(f => f.name));
  const values = () => Object.fromEntries(split(text(call('values'))).map((v, i) => [FIELDS[i], v]));

  const kv = {
    // The longest text the engine takes, in bytes of UTF-8; a longer one
    // is no answer and no name, as at the console.
    cap,
    // Whether the engine takes the text: no more than cap bytes.
    fits: s => bytes(s) !== null,
    // What the page keeps of a text: all of it, or as much of one too long
    // as keeps it too long (a little over cap units of UTF-16).
    clip: s => (s.length > cap ? s.slice(0, cap + 1) : s),
    // The words of a text, as the console's prompt splits a line.
    words: s => s.split(blanks).filter(w => w !== ''),
    // Each setting's rule, in the engine's order: its name, kind ('int' or
    // 'single'), lowest and highest value taken, and that range in words.
    fields,
    // The settings at start-up, field by field.
    start: values(),
    // The names of the items in force (the compiled-in 20, or an item
    // table's), in the engine's order; kept up to date as the table changes.
    items: [],
    // Rows a page, as the console lists them.
    page: call('page'),
    // Gives the engine the settings ({ field: text }); the names of the
    // fields it refused, each of which keeps the value it had. A text too
    // long for the engine is refused without being handed to it.
    settings(vals) {
      return FIELDS.filter((f, k) => {
        const b = bytes(vals[f] ?? '');
        return b === null || withBytes('set', b, k) !== 0;
      });
    },
    // The settings in force, field by field, as text that reads back the same.
    values,
    // One pass with the settings in force, every filter cleared: the number
    // of builds.
    rank: () => call('rank'),
    // The console's filter on a word; the builds left visible, 0 for none.
    // A word that does not fit is the caller's to refuse.
    filter(w) {
      const b = bytes(w);
      if (b === null) throw new RangeError('a filter word of more than ' + cap + ' bytes');
      return withBytes('filter', b);
    },
    // The column labels and up to `count` visible rows from position `from`.
    show(from, count) {
      return listings(text(call('show', from, count)))[0];
    },
    // Every visible row of the pass.
    all() {
      return kv.show(0, call('slots'));
    },
    // That build's row in this pass, filtered out or not; null if none.
    row(name) {
      const b = bytes(name);
      const l = b && text(withBytes('row', b));
      return l ? row(l) : null;
    },
    // That build's 均伤 at each armour from `from` to `to` by `step`; empty
    // if there is no such build or range.
    curve(name, from, to, step) {
      const b = bytes(name);
      if (!b) return [];
      const p = withBytes('curve', b, from, to, step) >> 2;
      return Array.from(M.HEAPF32.subarray(p, p + M._kv_len()));
    },
    // A figure as the listing prints it, with prec decimals.
    fixed: (v, prec) => text(call('fixed', v, prec)),
    // Makes, at a quiet moment, the table the first word other than item
    // names would otherwise wait for.
    warm: () => call('warm'),
    // The whole console dialogue from start-up on these input bytes, as
    // over a pipe: its output's bytes.
    dialogue(input) {
      const p = withBytes('dialogue', input);
      return M.HEAPU8.slice(p, p + M._kv_len());
    },
  };
  // The instance's helpers, which the binding's parts take: the lines of
  // the text result at p, and the readers of the listing.
  const lines = p => text(p).split('\n').filter(l => l !== '');
  const helpers = { call, text, withBytes, bytes, enc, lines, row };
  parts.answers(kv, helpers);
  parts.itemTable(kv, helpers);
  return kv;
}

return { FIELDS, Failure, listings, open };
}

// The binding's parts, each a function whose text names nothing outside
// it: the listing's readers, the answers, the item table.
const PARTS = { listing, answers, itemTable };

export const { FIELDS, Failure, listings, open } = binding(PARTS);

// The binding as the text of an expression, for a worker that runs an
// engine of its own: binding called with its parts' texts.
export const source = () => '(' + binding + ')({ '
  + Object.entries(PARTS).map(([name, f]) => name + ': ' + f).join(', ') + ' })';
