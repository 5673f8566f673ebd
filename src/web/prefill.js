// SPDX-License-Identifier: GPL-3.0-or-later
// Writes into the page's shell what the page shows before its engine has
// started, asked of that engine (built for node) through the page's own
// binding: each field's start-up value, and the 20 item buttons. The page
// then paints its first frame as it will stay, instead of moving when the
// engine is ready.
// usage: node prefill.js IN OUT MODULE BINDING
'use strict';
const fs = require('fs');
const path = require('path');

const [input, output, mod, binding] = process.argv.slice(2);
const engine = require(path.resolve(binding));

// Text for an attribute or an element's content.
const esc = s => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

// Replace the one occurrence of `from` in page by `to`, or stop the build.
function once(page, from, to) {
  const at = page.indexOf(from);
  if (at < 0 || page.indexOf(from, at + 1) >= 0) {
    console.error(`prefill: ${input} should hold ${from} once`);
    process.exit(1);
  }
  return page.slice(0, at) + to + page.slice(at + from.length);
}

engine.open(require(path.resolve(mod))).then(kv => {
  let page = fs.readFileSync(input, 'utf8');
  for (const f of engine.FIELDS) {
    const tag = `<input id="f-${f}" name="${f}"`;
    page = once(page, tag, `${tag} value="${esc(kv.start[f])}"`);
  }
  const items = '<div id="items" role="group" aria-label="装备">';
  page = once(page, items + '</div>', items + kv.items.map(w =>
    `<button type="button" data-word="${esc(w)}" aria-pressed="false">${esc(w)}</button>`).join('') + '</div>');
  fs.writeFileSync(output, page);
});
