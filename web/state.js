// SPDX-License-Identifier: GPL-3.0-or-later
// The page's state, in one object, and the address and history that hold
// it. Every drawing reads from `st`; the other scripts change it and draw.
'use strict';

const $ = id => document.getElementById(id);

const st = {
  kv: null,         // the engine (engine.js), once started

  // What a link holds.
  vals: {},         // field texts as typed or linked
  eff: {},          // last accepted text of each field (what the engine holds)
  words: [],        // filter words in force, in order
  pins: [],         // pinned build names
  own: [],          // items held, at most four, for the next item (own)
  out: [],          // items left out: builds holding one are hidden (x)

  // What is on screen.
  start: {},        // the program's start-up values
  starts: [0],      // slot where each page so far begins; the last is the page shown
  all: false,       // the whole ranking is listed
  view: null,       // the current pass: { total, visible, rows, head (the column labels) }
  armor: 0,         // the enemy's armour in force, as the engine holds it
  pinned: [],       // names of the pinned builds this pass holds
  hot: '',          // name of the highlighted build
  typing: false,    // a field is being typed: its history entry is rewritten
  composing: false, // an input method is composing a text in a field or the filter box
  note: '',         // what the filter box says of words or pins not taken
  recovering: false, // the engine failed and a new one is starting
  history: { due: false, push: false },  // an address to write after the frame, and whether as a new entry

  // The chart: its lines ({ name, ys, pinned }), the armour of each
  // sample, each build's colour, the box's width, which drawing is awaited
  // (a newer ranking drops an older one), and what was drawn last.
  chart: { curves: [], xs: [], colors: new Map(), width: 0, token: 0, key: '' },

  // The whole list, scrolled: a row's height, the box's height inside its
  // border, the rows that fit it, which listing the chunks being fetched
  // belong to, and the build whose focused pin scrolled out of view.
  list: { rowH: 32, inner: 0, fit: 0, token: 0, held: '' },

  // The leader at every armour: its runs ({ from, to, names }) as the
  // engine gives them, the armours where another build takes the lead
  // ({ at, name }), and which working-out is awaited.
  lead: { runs: [], passes: [], token: 0 },

  // The next item: which drawing of its table is awaited.
  upgrades: { token: 0 },

  // The ranking as CSV: the file's address, and whether it holds the view
  // on screen.
  csv: { url: '', fresh: false },
};

const state = (function () {

// Reads settings, filters, pins, and items held and left out from a link's
// query string. A filter word or pin given twice counts once; one too long
// to be any name is left out, and the filter box says so. Items held or
// left out are item names, each once; others are passed over.
function fromLink(search) {
  const q = new URLSearchParams(search), kv = st.kv;
  const vals = {};
  for (const f of engine.FIELDS) vals[f] = q.has(f) ? kv.clip(q.get(f)) : st.start[f];
  const words = [], pins = [];
  let long = 0;
  const keep = (list, x) => {
    if (!kv.fits(x)) long++;
    else if (!list.includes(x)) list.push(x);
  };
  for (const w of q.getAll('f').flatMap(kv.words)) keep(words, w);
  for (const p of q.getAll('pin')) if (p !== '') keep(pins, p);
  return {
    vals,
    eff: { ...st.start },
    words,
    pins,
    own: items(q.getAll('own')).slice(0, choices.OWN),
    out: items(q.getAll('x')),
    note: long ? `链接中 ${long} 个筛选词或固定的组合过长（最多 ${kv.cap} 字节），未采用` : '',
  };
}

// The item names among names, each once, in order.
function items(names) {
  return [...new Set(names)].filter(w => st.kv.items.includes(w));
}

// The query string of what is on screen: each setting at the value in
// force, which a refused text leaves as it was.
function toLink() {
  const q = new URLSearchParams();
  for (const f of engine.FIELDS) q.append(f, st.eff[f]);
  for (const w of st.words) q.append('f', w);
  for (const p of st.pins) q.append('pin', p);
  for (const w of st.own) q.append('own', w);
  for (const w of st.out) q.append('x', w);
  return '?' + q.toString();
}

// Records the state in the browser's history: a new entry, or the same one
// rewritten while a field is being typed. The address is written once the
// frame that shows the change is painted (writing it costs a layout, and
// in Chromium much more), and once for any changes before that frame: a
// new entry if any of them asked for one.
function remember(push) {
  const h = st.history;
  h.push = h.push || push;
  if (h.due) return;
  h.due = true;
  curves.afterPaint(() => {
    const rec = { vals: { ...st.vals }, eff: { ...st.eff }, words: [...st.words], pins: [...st.pins], own: [...st.own], out: [...st.out] };
    if (h.push) history.pushState(rec, '', toLink());
    else history.replaceState(rec, '', toLink());
    h.due = h.push = false;
  });
}

// Puts a recorded or linked state in place.
function put(rec) {
  st.vals = { ...rec.vals };
  st.eff = { ...rec.eff };
  st.words = [...rec.words];
  st.pins = [...rec.pins];
  st.own = [...(rec.own ?? [])];
  st.out = [...(rec.out ?? [])];
  st.note = rec.note || '';
  st.all = false;
  st.typing = false;
}

return { fromLink, toLink, remember, put };
})();
