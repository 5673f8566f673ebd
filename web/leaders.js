// SPDX-License-Identifier: GPL-3.0-or-later
// The leader at every armour from 0 to 300: in runs of armours, the build
// the console ranks first there for the current settings, size, filters and
// exclusions (builds tied with it named beside it, the console's first
// first), and on the chart the armours where another build takes the lead.
// A worker with an engine of its own works it out off the page's thread;
// where there is none, the page's engine works it out a slice of armours a
// task, after the ranking and the chart are drawn, so that the page never
// stalls on it. A newer pass drops the answers still to come.
import { $, afterPaint } from './dom.js';
import { source } from './engine.js';
import { st } from './state.js';
import * as wasm from './wasm.js';

const TO = 300;         // the last armour covered
// Armours worked out in one task: an input that comes while one runs
// waits for it, and more a task take little less time in all.
const SLICE = 10;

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
      if (w) w.postMessage({ token: mine, values: st.kv.values(), words: st.words, out: st.out, to: TO });
      else here(mine);
    });
  }
  if (st.lead.runs !== shown) list(shown = st.lead.runs);
}

// Works the runs out on the page's own thread, a slice of armours a task.
function here(mine) {
  const runs = [];
  const slice = from => {
    if (mine !== token) return;
    const to = Math.min(TO, from + SLICE - 1);
    for (const r of st.kv.leaders(from, to)) {
      const last = runs[runs.length - 1];
      if (last && last.to + 1 === r.from && last.names.join() === r.names.join()) last.to = r.to;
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
// bytes where the module cannot be posted), which ranks each pass again and works its leaders out off
// the page's thread: worked out here, they keep an input that comes
// meanwhile waiting, on a slow machine for a second. None where workers
// cannot start (null); one that fails hands the work back to the page.
let worker;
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
    if (data.token !== token) return;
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

// The helper failed: the page works the current pass's leaders out itself,
// and every later pass's.
function fail() {
  if (worker) worker.terminate();
  worker = null;
  here(token);
}

// The helper's own script: each message ranks the pass it describes (the
// settings in force, the filter words, the items left out) as the page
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
      kv.view(data.words, data.out);
      postMessage({ token: data.token, runs: kv.leaders(0, data.to) });
    } catch (e) {
      postMessage({ token: data.token, error: String(e) });
    }
  });
}

// The armours where the builds tied for the top change (not where the
// console's order among the same tied builds does), with the new first.
function passes(runs) {
  const set = r => r.names.slice().sort().join();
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
