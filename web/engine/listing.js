// SPDX-License-Identifier: GPL-3.0-or-later
// The console's listing read from its text: what the page's engine and
// the console program print alike. A part of the binding (engine.js),
// which needs no export of the engine; its text is one function that
// names nothing outside it, so that a worker can run it from its text.

// The readers, made by calling it: { listings, row }.
export function listing() {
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

  return { listings, row };
}
