// SPDX-License-Identifier: GPL-3.0-or-later
// The page's start: the engine started, the controls connected, the
// link's state ranked and drawn; and the engine's failure caught, said and
// recovered from. Every figure comes from the engine (engine.js); the
// other modules lay it out. The page's build bundles this module, and all
// it imports, into the page (esbuild), with the stylesheets below.
import './page.css';
import './tables.css';
import './chart.css';
import './phone.css';
import './media.css';
import './answers.css';
import './items.css';
import './ranking.css';
import './start.css';
import * as choices from './choices.js';
import * as csv from './csv.js';
import * as curves from './curves.js';
import { $, afterPaint } from './dom.js';
import * as engine from './engine.js';
import * as filters from './filters.js';
import * as form from './form.js';
import * as itemstats from './itemstats.js';
import { cut, cutAddress } from './link.js';
import * as narrow from './narrow.js';
import * as pins from './pins.js';
import * as print from './print.js';
import { next, render } from './render.js';
import * as roving from './roving.js';
import { fromLink, put, remember, st, take } from './state.js';
import * as table from './table.js';
import * as twins from './twins.js';
import * as wasm from './wasm.js';
import * as whole from './whole.js';

// Puts a recorded or linked state on the page and ranks it.
function load(rec) {
  put(rec);
  take();
  render();
}

// ===== start =====

// Starts the engine, reads the start-up values and the link, and draws the
// first ranking with every setting and filter of the link already applied.
// Until then the page (whose fields already hold the start-up values) is
// inert and says it is loading; a browser that cannot run the engine is
// told so. The build wrote the start-up values' first rows into the page;
// for an address that asks for others (data-asked, prefill.js) they are
// taken out before anything is painted, their room kept. The engine opens
// once the first frame is painted, on the module compiled meanwhile.
async function start() {
  if (document.documentElement.dataset.asked !== undefined) $('ranking').tBodies[0].replaceChildren();
  narrow.wire();
  print.wire();
  try {
    await Promise.all([wasm.compiled, new Promise(r => afterPaint(r))]);
    st.kv = await engine.open(createKelvora);
  } catch (e) {
    $('status').textContent = '此浏览器无法运行本页的计算引擎（WebAssembly 未能启动：' + e.message + '）。';
    $('status').className = 'none';
    return;
  }
  st.start = { ...st.kv.start };
  form.wire(next);
  filters.wire(render);
  choices.wire(render);
  pins.wire(render);
  csv.wire();
  itemstats.wire(render, next);
  table.wire(render);
  twins.wire(render);
  whole.wire(render);
  curves.wire(render);
  roving.wire();
  window.addEventListener('popstate', e => load(e.state || fromLink(cut(location.search))));
  window.addEventListener('error', e => failed(e, e.error));
  window.addEventListener('unhandledrejection', e => failed(e, e.reason));
  cutAddress();
  load(fromLink(location.search));
  remember(false);
  document.querySelector('main').inert = false;
  document.documentElement.dataset.ready = 'true';
  // The table for words other than item names, made while the page is idle
  // rather than when the first such word is typed.
  (window.requestIdleCallback || setTimeout)(() => st.kv.warm());
}

// ===== the engine failing =====

// An error that is the engine's: the page says so, starts a new engine and
// ranks the player's settings, words and pins on it again. A setting typed
// as the old engine failed (one it faulted reading, or one typed while
// the page waited for a new engine) was never taken: the new engine reads
// it, as typing it would have, so that the ranking is at the text the
// field shows.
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
  } catch {
    alert.textContent = '计算引擎出错，且无法重新启动；请重新载入本页。';
    return;
  }
  st.recovering = false;
  main.inert = false;
  const eff = st.eff;
  take();
  if (st.eff !== eff) remember(!st.typing);
  render();
  alert.textContent = '计算引擎出过错，已重新启动；设置、装备数值、筛选和固定的组合都保留着。';
}

// The state and the binding, for the page's tests and for a look from the
// browser's console; nothing of the page reaches them through here.
window.kelvora = { st, engine };

start();
