// SPDX-License-Identifier: GPL-3.0-or-later
// The leader at every armour from 0 to 300: in runs of armours, the build
// the console ranks first there for the current settings, size, filters and
// exclusions (builds tied with it named beside it, the console's first
// first), and on the chart the armours where another build takes the lead.
// A worker with an engine of its own works it out off the page's thread;
// where there is none, the page's engine works it out a slice of armours a
// task, after the ranking and the chart are drawn, so that the page never
// stalls on it. A newer pass drops the answers still to come.
'use strict';

const leaders = (function () {

const TO = 300;         // the last armour covered
// Armours worked out in one task. An input that comes while one runs
// waits for it: under node, a five-item pass, 10 armours take the engine
// 2.0 ms a task and 30 take 5.3 ms, for 61 against 53 ms over 0-300.
const SLICE = 10;

// Works the runs out again for the current view, then draws them: after
// the next frame is painted, behind the chart, which asked first; in the
// helper's engine when there is one, else here, a slice a task.
function refresh() {
  const lead = st.lead, token = ++lead.token;
  $('leaders').setAttribute('aria-busy', 'true');
  curves.afterPaint(() => {
    if (token !== lead.token) return;
    const w = helper();
    if (w) w.postMessage({ token, values: st.kv.values(), words: st.words, out: st.out, to: TO });
    else here(token);
  });
}

// Works the runs out on the page's own thread, a slice of armours a task.
function here(token) {
  const lead = st.lead, runs = [];
  const slice = from => {
    if (token !== lead.token) return;
    const to = Math.min(TO, from + SLICE - 1);
    for (const r of st.kv.leaders(from, to)) {
      const last = runs[runs.length - 1];
      if (last && last.to + 1 === r.from && last.names.join() === r.names.join()) last.to = r.to;
      else runs.push(r);
    }
    if (to < TO) return setTimeout(() => slice(to + 1), 0);
    done(runs);
  };
  slice(0);
}

// The runs worked out: kept and drawn.
function done(runs) {
  st.lead.runs = runs;
  st.lead.passes = passes(runs);
  draw();
}

// ===== the helper =====
// A worker with an engine of its own, which ranks each pass again and works
// its leaders out off the page's thread: worked out here, 10 armours a task
// for about 1 s at 4× slowed CPU, they kept an input that came meanwhile
// waiting (下一页 at 4×: 120 and 104 ms against 88 and 88 without them, two
// interleaved runs of 11). None where workers cannot start (null); one that
// fails hands the work back to the page.
let worker;
function helper() {
  if (worker !== undefined) return worker;
  worker = null;
  try {
    const text = 'var _scriptDir; var createKelvora = ' + createKelvora + ';\n' +
      'const engine = ' + engine.source() + ';\n(' + helped + ')();\n';
    const url = URL.createObjectURL(new Blob([text], { type: 'text/javascript' }));
    worker = new Worker(url);
    URL.revokeObjectURL(url);
  } catch (e) {
    return worker;
  }
  worker.onmessage = ({ data }) => {
    if (data.token !== st.lead.token) return;
    if (data.runs) done(data.runs);
    else fail();
  };
  worker.onerror = e => {
    e.preventDefault();
    fail();
  };
  return worker;
}

// The helper failed: the page works the current pass's leaders out itself,
// and every later pass's.
function fail() {
  if (worker) worker.terminate();
  worker = null;
  here(st.lead.token);
}

// The helper's own script: each message ranks the pass it describes (the
// settings in force, the filter words, the items left out) as the page
// ranked it, and answers with its leaders, or with nothing on a failure.
function helped() {
  const ready = engine.open(createKelvora);
  onmessage = async ({ data }) => {
    try {
      const kv = await ready;
      if (kv.settings(data.values).length) throw new Error('settings refused');
      kv.view(data.words, data.out);
      postMessage({ token: data.token, runs: kv.leaders(0, data.to) });
    } catch (e) {
      postMessage({ token: data.token, error: String(e) });
    }
  };
}

// The armours where the builds tied for the top change (not where the
// console's order among the same tied builds does), with the new first.
function passes(runs) {
  const set = r => r.names.slice().sort().join();
  return runs.filter((r, i) => i && set(r) !== set(runs[i - 1])).map(r => ({ at: r.from, name: r.names[0] }));
}

// One item a run: its armours, then its builds, a tie joined by ＝.
function draw() {
  const ol = $('leaders');
  ol.replaceChildren(...st.lead.runs.map(r => {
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
  $('leaders-none').hidden = st.lead.runs.length > 0;
  ol.setAttribute('aria-busy', 'false');
  chart.marks(st.lead.passes);
}

return { refresh };
})();
