// SPDX-License-Identifier: GPL-3.0-or-later
// The binding's item table (src/web/items.cpp): the items' values and
// rules, items added and removed, and their prices. A part of the binding
// (engine.js), which alone knows the engine's exports: its text is one
// function that names nothing outside it, so that a worker can run it
// from its text.

// Adds the item table to kv, over the instance's helpers (engine.js's
// open), and puts the names and the columns in force in kv.
export function itemTable(kv, { call, text, withBytes, enc, lines }) {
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
}
