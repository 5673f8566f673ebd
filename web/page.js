// SPDX-License-Identifier: GPL-3.0-or-later
// The page's start and its passes: the engine started, the controls
// connected, the link's state ranked; then every change that re-ranks
// comes through pass(). Every figure comes from the engine (engine.js);
// the other scripts lay it out.
'use strict';

const page = (function () {

// One whole pass: settings, ranking, filters and items left out, then the
// table and the pinned builds (under the table's column labels); the
// chart, the next item and the leaders follow after the frame.
function pass() {
  const kv = st.kv;
  form.apply();
  const { total, visible } = kv.view(st.words, st.out);
  st.starts = [0];
  st.view = { total, visible, rows: [], head: [] };
  table.draw();
  filters.drawPinned();
  curves.refresh();
  filters.draw();
  choices.draw();
  upgrades.refresh();
  leaders.refresh();
  csv.stale();
}

// A change that re-ranks from the first page, recorded in the history as
// a step of its own (push) or in place of the current one.
function change(push) {
  typing = null;
  st.all = false;
  pass();
  state.remember(push);
}

// A key typed in a field: ranked at the start of the next frame, once for
// all the keys typed before it. Ranked in the key's own task, the new rows
// were laid out there, for the caret, and again in the frame (20 ms of a
// 4×-slowed keystroke). `typing` is whether the change waiting for that
// frame starts a history entry, null when none waits; until it is drawn,
// the ranking says it is busy.
let typing = null;
function typed(push) {
  if (typing !== null) {
    typing = typing || push;
    return;
  }
  typing = push;
  $('ranking').setAttribute('aria-busy', 'true');
  const run = () => { if (typing !== null) change(typing); };
  if (document.hidden) run();
  else requestAnimationFrame(run);
}

// Puts a recorded or linked state on the page and ranks it.
function load(rec) {
  state.put(rec);
  pass();
}

// ===== start =====

// Starts the engine, reads the start-up values and the link, and draws the
// first ranking with every setting and filter of the link already applied.
// Until then the page (whose fields already hold the start-up values) is
// inert and says it is loading; a browser that cannot run the engine is
// told so.
async function start() {
  try {
    st.kv = await engine.open(createKelvora);
  } catch (e) {
    $('status').textContent = '此浏览器无法运行本页的计算引擎（WebAssembly 未能启动：' + e.message + '）。';
    $('status').className = 'none';
    return;
  }
  st.start = { ...st.kv.start };
  form.wire();
  filters.wire();
  choices.wire();
  csv.wire();
  table.wire();
  whole.wire();
  curves.wire();
  window.addEventListener('popstate', e => load(e.state || state.fromLink(location.search)));
  window.addEventListener('error', e => failed(e, e.error));
  window.addEventListener('unhandledrejection', e => failed(e, e.reason));
  load(state.fromLink(location.search));
  state.remember(false);
  document.querySelector('main').inert = false;
  document.documentElement.dataset.ready = 'true';
  // The table for words other than item names, made while the page is idle
  // rather than when the first such word is typed.
  (window.requestIdleCallback || setTimeout)(() => st.kv.warm());
}

// ===== the engine failing =====

// An error that is the engine's: the page says so, starts a new engine and
// ranks the player's settings, words and pins on it again.
async function failed(ev, err) {
  if (!(err instanceof engine.Failure)) return;
  ev.preventDefault();
  if (st.recovering) return;
  st.recovering = true;
  const alert = $('alert'), main = document.querySelector('main');
  alert.hidden = false;
  alert.textContent = '计算引擎出错，正在重新启动……';
  main.inert = true;
  try {
    st.kv = await engine.open(createKelvora);
  } catch (e) {
    alert.textContent = '计算引擎出错，且无法重新启动；请重新载入本页。';
    return;
  }
  st.recovering = false;
  main.inert = false;
  pass();
  alert.textContent = '计算引擎出过错，已重新启动；设置、筛选和固定的组合都保留着。';
}

start();

return { change, typed };
})();
