// SPDX-License-Identifier: GPL-3.0-or-later
// The leaders at every armour from 0 to 300: in runs of armours, the builds
// the listing shows at the top there for the current settings, size,
// filters and exclusions (those shown with the first row's 均伤, the
// console's first at the run's start first), and on the chart the armours
// where they change. A worker with an engine of its own works them out off
// the page's thread; where there is none, or it fails or does not answer in
// time, the page's engine works them out a slice of armours a task, after
// the ranking and the chart are drawn, so that the page never stalls on
// it. A newer pass drops the answers still to come.
import { $, afterPaint } from './dom.js';
import { source } from './engine.js';
import { st } from './state.js';
import * as wasm from './wasm.js';

const TO = 300;         // the last armour covered
// Armours worked out in one task: an input that comes while one runs
// waits for it, and more a task take little less time in all.
const SLICE = 10;
// How long the helper may take to answer, from when it is asked or last
// answered, in ms: a few seconds (floor), `per` more for each ms the page's
// first pass took, and never more than `most`, so that the leaders come
// within seconds of it even from the page itself.
const PATIENCE = { floor: 3000, per: 100, most: 10000 };

// What the runs were last worked out for (the engine and the pass), which
// working-out is awaited (a newer pass drops an older), and the runs drawn.
let asked = [], token = 0, shown = st.lead.runs;
// What to call with the runs worked out.
let got = () => {};

// Works the runs out again when the pass differs from the one they were
// worked out for: after the next frame is painted, behind the chart, which
// asked first; in the helper's engine when there is one, else here, a
// slice a task. The runs found are kept, and the page rendered again
// (render); the list is drawn when they differ from those drawn.
export function draw(render) {
  if (asked[0] !== st.kv || asked[1] !== st.view) {
    asked = [st.kv, st.view];
    const mine = ++token;
    got = runs => {
      st.lead = { runs, passes: passes(runs) };
      render();
    };
    $('leaders').setAttribute('aria-busy', 'true');
    afterPaint(() => {
      if (mine !== token) return;
      const w = helper();
      if (!w) return here(mine);
      w.postMessage({ token: mine, values: st.kv.values(), its: st.its, words: st.words, out: st.out, to: TO });
      watch();
    });
  }
  if (st.lead.runs !== shown) list(shown = st.lead.runs);
}

// The builds of a run, as a set.
const set = r => r.names.slice().sort().join();

// Works the runs out on the page's own thread, a slice of armours a task:
// a run that goes on into the next slice keeps its names, the console's
// first at its start first.
function here(mine) {
  const runs = [];
  const slice = from => {
    if (mine !== token) return;
    const to = Math.min(TO, from + SLICE - 1);
    for (const r of st.kv.leaders(from, to)) {
      const last = runs[runs.length - 1];
      if (last && last.to + 1 === r.from && set(last) === set(r)) last.to = r.to;
      else runs.push(r);
    }
    if (to < TO) return setTimeout(() => slice(to + 1), 0);
    got(runs);
  };
  slice(0);
}

// ===== the helper =====
// A worker with an engine of its own (the page's module and binding, from
// their text, on the compiled WebAssembly module posted to it, or on its
// bytes where the module cannot be posted), which ranks each pass again
// and works its leaders out off the page's thread: worked out here, they
// keep an input that comes meanwhile waiting, on a slow machine for a
// second. None where workers cannot start (null); one that fails, or does
// not answer in time (a watchdog), hands the work back to the page.
let worker, dog = 0, patience = 0;
function helper() {
  if (worker !== undefined) return worker;
  worker = null;
  try {
    const text = 'var _scriptDir; var createKelvora = ' + createKelvora + ';\n' +
      '(' + helped + ')(' + source() + ', createKelvora);\n';
    const url = URL.createObjectURL(new Blob([text], { type: 'text/javascript' }));
    worker = new Worker(url);
    URL.revokeObjectURL(url);
  } catch (e) {
    return worker;
  }
  give(worker);
  worker.onmessage = ({ data }) => {
    if (data.want) return worker.postMessage({ wasm: wasm.bytes() });
    if (data.token !== token) return watch();   // alive, still on an older pass
    clearTimeout(dog);
    if (data.runs) got(data.runs);
    else fail();
  };
  worker.onerror = e => {
    e.preventDefault();
    fail();
  };
  return worker;
}

// Gives the helper the page's compiled module, once; where a module cannot
// be posted, its bytes, from which it compiles its own. (A module that
// cannot be taken on arriving, the worker asks the bytes for: want.)
function give(w) {
  try {
    w.postMessage({ wasm: wasm.module() });
  } catch {
    w.postMessage({ wasm: wasm.bytes() });
  }
}

// Gives the helper its time to answer from now: after that, it is taken
// for hung (fail). The time is set by the page's first pass.
function watch() {
  clearTimeout(dog);
  if (!patience) patience = Math.min(PATIENCE.most, PATIENCE.floor + PATIENCE.per * (st.view.ms || 0));
  dog = setTimeout(fail, patience);
}

// The helper failed, or did not answer in time: the page works the current
// pass's leaders out itself, and every later pass's.
function fail() {
  clearTimeout(dog);
  if (worker) worker.terminate();
  worker = null;
  here(token);
}

// The helper's own script: each message ranks the pass it describes (the
// settings and item values in force, the filter words, the items left out) as the page
// ranked it, and answers with its leaders, or with nothing on a failure.
// It runs in the worker from its text, on the binding and the module's
// factory it is given there, and so names nothing of this file.
function helped(engine, createKelvora) {
  let given;
  const ready = new Promise(r => { given = r; }).then(m => {
    if (!(m instanceof WebAssembly.Module)) return engine.open(() => createKelvora({ wasmBinary: m }));
    self.kelvoraModule = m;
    return engine.open(createKelvora);
  });
  addEventListener('messageerror', () => postMessage({ want: 'bytes' }));
  addEventListener('message', async ({ data }) => {
    if ('wasm' in data) return given(data.wasm);
    try {
      const kv = await ready;
      if (kv.settings(data.values).length) throw new Error('settings refused');
      if (kv.useItems(data.its).some(why => why)) throw new Error('item values refused');
      kv.view(data.words, data.out);
      postMessage({ token: data.token, runs: kv.leaders(0, data.to) });
    } catch (e) {
      postMessage({ token: data.token, error: String(e) });
    }
  });
}

// The armours where the builds at the top change, with the new first.
function passes(runs) {
  return runs.filter((r, i) => i && set(r) !== set(runs[i - 1])).map(r => ({ at: r.from, name: r.names[0] }));
}

// One item a run: its armours, then its builds, a tie joined by ＝.
function list(runs) {
  const ol = $('leaders');
  ol.replaceChildren(...runs.map(r => {
    const li = document.createElement('li');
    li.dataset.from = r.from;
    li.dataset.to = r.to;
    const span = document.createElement('span');
    span.className = 'armours';
    span.textContent = r.from === r.to ? String(r.from) : r.from + '–' + r.to;
    li.append(span);
    r.names.forEach((name, i) => {
      const b = document.createElement('b');
      b.textContent = name;
      li.append(i ? ' ＝ ' : ' ', b);
    });
    return li;
  }));
  $('leaders-none').hidden = runs.length > 0;
  ol.setAttribute('aria-busy', 'false');
}
