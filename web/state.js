// SPDX-License-Identifier: GPL-3.0-or-later
// The page's state, in one object, and the address and history that hold
// it. The input handlers change `st` and ask for a render (render.js),
// which draws every part from it. A list or a record in `st` is replaced,
// never changed in place, so that a part can tell its inputs changed by
// comparing them with those it last drew.
import { afterPaint } from './dom.js';
import { FIELDS } from './engine.js';

export const OWN = 4;   // items held at most: one more makes a build of five

export const st = {
  kv: null,         // the engine (engine.js), once started

  // What a link holds.
  vals: {},         // field texts as typed or linked
  eff: {},          // last accepted text of each field (what the engine holds)
  words: [],        // filter words in force, in order
  pins: [],         // pinned build names
  own: [],          // items held, at most OWN, for the next item (own)
  out: [],          // items left out: builds holding one are hidden (x)
  its: [],          // the items whose values are not the compiled-in ones, as the link's texts (it), in force
  sort: '',         // the column the view is sorted by ('-' first: highest first), '' for the console's order (sort)
  same: false,      // twins folded (same)
  at: 0,            // the page shown: its first row's place in the view, from 0 (p, from 1)
  all: false,       // the whole ranking is listed (all)

  // What is on screen.
  start: {},        // the program's start-up values
  bad: [],          // names of the fields whose typed text the engine refused
  view: null,       // the current pass: { total, visible, rows, head (the column labels), ms (how long it took to rank) }
  armor: 0,         // the enemy's armour in force, as the engine holds it
  pinned: [],       // names of the pinned builds this pass holds
  hot: '',          // name of the highlighted build
  dot: null,        // the chart's point shown: { name, j (its sample) }, or null
  typing: false,    // a field is being typed: its history entry is rewritten
  composing: false, // an input method is composing a text in a field or the filter box
  note: '',         // what the filter box says of words or pins not taken
  recovering: false, // the engine failed and a new one is starting
  itemTyped: {},    // item fields' texts as typed, by 'item:value' (it, f)
  itemBad: {},      // the reason each item field's typed text was refused, alike
  itemNote: '',     // what the item section says of a link's items not taken
  itemAlert: '',    // why the item file last picked was refused
  itemAdd: '',      // why the item last added was not
  history: { due: false, push: false },  // an address to write after the frame, and whether as a new entry

  // The chart: its lines ({ name, ys, pinned }), the armour of each
  // sample, each build's colour, and the box's width.
  chart: { curves: [], xs: [], colors: new Map(), width: 0 },

  // The whole list, scrolled: a row's height, the box's height inside its
  // border, the rows that fit it, which listing the chunks being fetched
  // belong to, the build whose focused pin scrolled out of view, and the
  // first row in view where the list last came to rest (which the chart
  // follows).
  list: { rowH: 32, inner: 0, fit: 0, token: 0, held: '', rest: 0 },

  // The leader at every armour: its runs ({ from, to, names }) as the
  // engine gives them, and the armours where another build takes the lead
  // ({ at, name }).
  lead: { runs: [], passes: [] },
};

// ===== the settings =====

// Gives the engine the typed settings; those it takes are in force (st.eff),
// and a refused one keeps the value in force before it (st.bad names them).
export function take() {
  const kv = st.kv;
  kv.settings(st.eff);
  const bad = kv.settings(st.vals), eff = { ...st.eff };
  for (const { name } of kv.fields) if (!bad.includes(name)) eff[name] = st.vals[name];
  if (JSON.stringify(eff) !== JSON.stringify(st.eff)) st.eff = eff;
  if (bad.join() !== st.bad.join()) st.bad = bad;
}

// ===== the link =====

// Reads settings, filters, pins, items held and left out, and items'
// values from a link's query string. A filter word or pin given twice counts once; one too long
// to be any name is left out, and the filter box says so. Items held or
// left out are item names, each once; others are passed over. An item's
// values that the engine refuses are left out, and the item section says
// so; the item keeps its compiled-in values.
export function fromLink(search) {
  const q = new URLSearchParams(search), kv = st.kv;
  const vals = {};
  for (const f of FIELDS) vals[f] = q.has(f) ? kv.clip(q.get(f)) : st.start[f];
  const words = [], pins = [];
  let long = 0;
  const seen = new Set();   // the words and pins kept, as 'f' or 'p' and the text
  const keep = (list, x) => {
    const key = (list === words ? 'f' : 'p') + x;
    if (!kv.fits(x)) long++;
    else if (!seen.has(key)) {
      seen.add(key);
      list.push(x);
    }
  };
  for (const w of q.getAll('f').flatMap(kv.words)) keep(words, w);
  for (const p of q.getAll('pin')) if (p !== '') keep(pins, p);
  const linked = q.getAll('it'), why = kv.useItems(linked);
  const refused = linked.map((x, k) => why[k] && `${kv.clip(x)}（${why[k]}）`).filter(x => x);
  const sort = q.get('sort') ?? '', at = Number(q.get('p'));
  return {
    ...place(sort, at, q.get('all'), q.get('same')),
    vals,
    eff: { ...st.start },
    words,
    pins,
    own: items(q.getAll('own')).slice(0, OWN),
    out: items(q.getAll('x')),
    note: long ? `链接中 ${long} 个筛选词或固定的组合过长（最多 ${kv.cap} 字节），未采用` : '',
    its: kv.itemLinks(),
    itemNote: refused.length ? `链接中的 ${refused.length} 项装备数值未采用，这些装备保留原来的数值：${refused.join('；')}` : '',
  };
}

// The place a link gives: a sort by a column there is (else the console's
// order), the page from its first row's position (counted from 1; any
// other text opens the first page), the whole list and twins folded if 1.
function place(sort, at, all, same) {
  const known = st.kv.columns.some(c => c.key === sort.replace(/^-/, ''));
  return {
    sort: known ? sort : '',
    at: Number.isSafeInteger(at) && at > 1 ? at - 1 : 0,
    all: all === '1',
    same: same === '1',
  };
}

// The item names among names, each once, in order.
function items(names) {
  return [...new Set(names)].filter(w => st.kv.items.includes(w));
}

// The query string of what is on screen: each setting at the value in
// force, which a refused text leaves as it was.
export function toLink() {
  const q = new URLSearchParams();
  for (const f of FIELDS) q.append(f, st.eff[f]);
  for (const w of st.words) q.append('f', w);
  for (const p of st.pins) q.append('pin', p);
  for (const w of st.own) q.append('own', w);
  for (const w of st.out) q.append('x', w);
  for (const x of st.its) q.append('it', x);
  if (st.sort) q.append('sort', st.sort);
  if (st.same) q.append('same', '1');
  if (st.all) q.append('all', '1');
  else if (st.at > 0) q.append('p', String(st.at + 1));
  return '?' + q.toString();
}

// Records the state in the browser's history: a new entry, or the same one
// rewritten while a field is being typed. The address is written once the
// frame that shows the change is painted (writing it costs a layout), and
// once for any changes before that frame: a new entry if any of them asked
// for one.
export function remember(push) {
  const h = st.history;
  h.push = h.push || push;
  if (h.due) return;
  h.due = true;
  afterPaint(() => {
    const rec = { vals: { ...st.vals }, eff: { ...st.eff }, words: [...st.words], pins: [...st.pins], own: [...st.own], out: [...st.out], its: [...st.its], sort: st.sort, same: st.same, at: st.at, all: st.all };
    if (h.push) history.pushState(rec, '', toLink());
    else history.replaceState(rec, '', toLink());
    h.due = h.push = false;
  });
}

// Puts a recorded or linked state in place, at the page it was on.
export function put(rec) {
  st.vals = { ...rec.vals };
  st.eff = { ...rec.eff };
  st.words = [...rec.words];
  st.pins = [...rec.pins];
  st.own = [...(rec.own ?? [])];
  st.out = [...(rec.out ?? [])];
  st.its = [...(rec.its ?? [])];
  st.itemTyped = {};
  st.itemBad = {};
  st.itemNote = rec.itemNote || '';
  st.itemAlert = '';
  st.note = rec.note || '';
  st.sort = rec.sort ?? '';
  st.same = rec.same ?? false;
  st.at = rec.at ?? 0;
  st.all = rec.all ?? false;
  st.typing = false;
}

// A change that ranks again: shown from its first page, the whole list
// closed.
export function again() {
  st.all = false;
  st.at = 0;
}
