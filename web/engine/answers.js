// SPDX-License-Identifier: GPL-3.0-or-later
// The binding's answers beyond the console's listing (src/web/answers.cpp,
// order.cpp, build.cpp, leaders.cpp): the view sorted and folded, its rows
// with their prices, the next item, the builds that complete the items
// held, the order to buy, a build of any size, the leaders, a build
// against the top and the CSV. A part of the binding (engine.js), which
// alone knows the engine's exports: its text is one function that names
// nothing outside it, so that a worker can run it from its text.

// Adds the answers to kv, over the instance's helpers (engine.js's open).
export function answers(kv, { call, text, withBytes, bytes, lines, row }) {
  // The answers beyond the console's listing (src/web/answers.cpp). Items
  // cross as bits, item it as bit it; names of no item are passed over.
  const bits = names => names.reduce((b, w) => (kv.items.includes(w) ? b | (1 << kv.items.indexOf(w)) : b), 0);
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
}
