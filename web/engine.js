// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's binding: the one file that knows the module's kv_* exports.
// It gives the page, and the tests under node, the engine's answers in the
// form they need: settings by field name, rows as cells, curves as numbers.
// A module of the page, of the tests under node and of the page's build;
// its body is one function that needs nothing outside it, so that a worker
// can run it from its text (source).

// The binding, made by calling it: { FIELDS, Failure, listings, open }.
function binding() {

// ===== the listing =====

// The settings' names in the engine's order, the form fields' names and
// the link's keys: the engine's own, filled in when the first engine opens.
const FIELDS = [];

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
  // The answers beyond the console's listing (src/web/answers.cpp). Items
  // cross as bits, item it as bit it; names of no item are passed over.
  const bits = names => names.reduce((b, w) => (kv.items.includes(w) ? b | (1 << kv.items.indexOf(w)) : b), 0);
  const lines = p => text(p).split('\n').filter(l => l !== '');
  Object.assign(kv, {
    // Hides every visible build of the pass that holds one of the items, as
    // a filter hides, positions kept; the builds left visible.
    leave: names => call('leave', bits(names)),
    // One pass as the page shows it: ranked, filtered on each word until
    // nothing is left (as the console's filters match), then without the
    // builds that hold an item of out, then put in the order of sort (a
    // column's key, '-' before it for highest first; '' for the console's)
    // with twins folded if same; { total, visible } builds, visible
    // counting the view's rows.
    view(words, out, sort = '', same = false) {
      const total = kv.rank();
      let visible = total;
      for (const w of words) {
        visible = kv.filter(w);
        if (visible === 0) break;
      }
      if (visible && out.length) visible = kv.leave(out);
      const c = kv.columns.findIndex(k => k.key === sort.replace(/^-/, '')) + 1;
      visible = call('arrange', sort.startsWith('-') ? -c : c, same ? 1 : 0);
      return { total, visible };
    },
    // The columns: each one's key in the address and its heading, in the
    // listing's order, then, where an item in force has a price, the
    // build's total price and its 均伤 per 1,000 gold; kept up to date as
    // the table changes.
    columns: [],
    // Rows from..from+count-1 of the view: each as the listing prints it
    // (a folded one's name with its twins, as 电刀/飓风), its build's name
    // and twins, the number of builds its twins make (1: none); where an
    // item in force has a price, with the two cells that follow the twelve
    // as `prices` (src/web/order.cpp's kv_prices): the build's total in
    // gold and its 均伤 per 1,000 gold, '' where an item of it has none or
    // for a total of 0.
    rows(from, count) {
      const got = lines(call('rows', from, count)).map(l => {
        const a = l.indexOf('\t'), b = l.indexOf('\t', a + 1);
        return { ...row(l.slice(b + 1)), name: l.slice(0, a), twins: Number(l.slice(a + 1, b)) };
      });
      const p = text(call('prices', from, count));
      if (p) p.split('\n').forEach((pr, k) => { if (k < got.length) got[k].prices = pr.split('\t'); });
      return got;
    },
    // The next item after the items held: { held, next }. held: the held
    // build's row as the console ranks builds of its size (null when none is
    // held); next: for each item neither held nor left out (out), best
    // first, the item, the build of the held items and it as the console
    // ranks builds of that size (a row), the gain of its shown 均伤 over
    // the held build's ('' when none is held), and the item's price ('' unless
    // every item of that build has one).
    upgrades(held, out = []) {
      const got = lines(call('upgrades', bits(held), bits(out))).map(l => {
        const [it, gain, price, ...line] = l.split('\t');
        return { item: kv.items[it], gain, price, row: row(line.join('\t')) };
      });
      const own = held.length && got.length && !got[0].item ? got.shift().row : null;
      return { held: own, next: got };
    },
    // The best builds of the pass's size that hold every item held and none
    // left out, in the console's order, ten and those tied with the tenth:
    // { gain, row }, the gain over the held build.
    complete(held, out = []) {
      return lines(call('complete', bits(held), bits(out))).map(l => {
        const [gain, ...line] = l.split('\t');
        return { gain, row: row(line.join('\t')) };
      });
    },
    // The order in which to buy the items of the build of that name (of any
    // size), or of the view's first build ('' or none): a step an item,
    // { item, gain, price, row }: the item bought, the row of the build the
    // items so far make as the console ranks builds of that size, the gain
    // over the step before ('' for the first), and the item's price ('' unless
    // every item of the build to buy has one).
    order(name = '') {
      const b = bytes(name);
      if (!b) return [];
      return lines(withBytes('order', b)).map(l => {
        const [it, gain, price, ...line] = l.split('\t');
        return { item: kv.items[it], gain, price, row: row(line.join('\t')) };
      });
    },
    // The build of that name, of any size, in the ranking of its size:
    // { size, row }; null if there is no such build.
    sized(name) {
      const b = bytes(name);
      const l = b && text(withBytes('sized', b));
      if (!l) return null;
      const [size, ...line] = l.split('\t');
      return { size: Number(size), row: row(line.join('\t')) };
    },
    // The leaders at each armour from `from` to `to`, in runs: { from, to,
    // names }, the names of the visible builds shown at the top with the
    // first row's 均伤, the one the console lists first at the run's first
    // armour first.
    leaders(from, to) {
      return lines(call('leaders', from, to)).map(l => {
        const [a, b, ...names] = l.split(' ');
        return { from: Number(a), to: Number(b), names };
      });
    },
    // That build (of the pass, or of any size) against the first visible
    // build, their shown 均伤 apart: { points, percent } as signed text
    // (percent '' where the top shows 0.00); null if there is no such build
    // or the pass shows none.
    gap(name) {
      const b = bytes(name);
      const t = b ? text(withBytes('gap', b)) : '';
      if (!t) return null;
      const [points, percent] = t.split('\t');
      return { points, percent };
    },
    // The view as CSV: the headings, then a line a row, figures as
    // numbers and NO as the plain position.
    csv: () => text(call('csv')),
  });
  // The item table (src/web/items.cpp): the items' values and rules, items
  // added and removed, which the engine reads, refuses and writes as the
  // console's item file does. An item's values cross as text in their
  // shortest forms; an item of a link as NAME:AD:ADSP:CRIT:ADBK1 and any
  // :KEY=V, or NAME:- for one removed. Items are told by their slot in
  // the table: the compiled-in ones, removed or not, then those added.
  const rows = compiled => lines(call('itemtable', compiled)).map(l => l.split('\t'));
  const table = compiled => rows(compiled).map(r => r.slice(1));
  // The names and the columns in force, after any change of the table.
  const named = () => {
    const t = text(call('items')).trim();
    kv.items = t ? t.split(' ') : [];
    kv.columns = lines(call('columns')).map(l => {
      const [key, head] = l.split('\t');
      return { key, head };
    });
  };
  named();
  Object.assign(kv, {
    // The largest item file the engine reads, in bytes.
    itemcap: call('itemcap'),
    // Each value an item file sets, in a line's order, then each rule's
    // key: its name, kind ('int' or 'single'), lowest and highest value,
    // and that range in words.
    itemFields: lines(call('itemfields')).map(l => {
      const [name, kind, lo, hi, range] = l.split('\t');
      return { name, kind: kind === 'f' ? 'single' : 'int', lo: Number(lo), hi: Number(hi), range };
    }),
    // The compiled-in values and rules, item by item, field by field (as
    // itemFields), as text (a price not given, or on-hit damage that is an
    // answer, empty).
    builtIn: table(1),
    // The values and rules in force, alike, slot by slot.
    table: () => table(0),
    // The names of the table's slots, removed items too.
    slots: () => rows(0).map(r => r[0]),
    // Value or rule f of item it read from a field's text as the item file
    // reads a value, and put in force if taken: '' then, else the reason
    // (which names the range), the value in force kept.
    setItem(it, f, t) {
      const why = text(withBytes('itemset', enc.encode(kv.clip(t)), it, f));
      named();
      return why;
    },
    // The link's text of each item whose values are not the compiled-in ones.
    itemLinks: () => lines(call('itemlinks')),
    // The compiled-in values put back, then each item of a link (texts as
    // itemLinks gives) put in force; the reason each one refused was not
    // ('' for one taken), and a refused one keeps its values.
    useItems(its) {
      call('itemreset');
      const why = its.map(x => text(withBytes('itemlink', enc.encode(x))));
      named();
      return why;
    },
    // The table in force as the console's item file, in UTF-8.
    itemFile: () => text(call('itemlist')),
    // The prices of the build of that name, where every item of it has one:
    // { total, perK } (its total in gold, and its 均伤 per 1,000 gold as the
    // listing prints a 均伤, '' for a total of 0); null otherwise.
    // Whether an item in force has a price.
    priced: () => call('priced') !== 0,
    price(name) {
      const t = text(withBytes('price', enc.encode(kv.clip(name))));
      if (!t) return null;
      const [total, perK] = t.split('\t');
      return { total, perK };
    },
    // A picked item file: its name, its size in bytes, and its bytes (a
    // Uint8Array; null for a file over itemcap, which is refused by its
    // size unread). Its table put in force whole (over the compiled-in
    // values, as the console's --items) if taken: '' then, else the
    // console's refusal after "kelvora: ", its line's number in it, and
    // the table in force kept.
    readItems(name, size, data) {
      const n = enc.encode(name), all = new Uint8Array(n.length + (data ? data.length : 0));
      all.set(n);
      if (data) all.set(data, n.length);
      const why = text(withBytes('itemread', all, n.length, size));
      named();
      return why;
    },
  });
  return kv;
}

return { FIELDS, Failure, listings, open };
}

export const { FIELDS, Failure, listings, open } = binding();

// The binding as the text of an expression, for a worker that runs an
// engine of its own.
export const source = () => '(' + binding + ')()';
