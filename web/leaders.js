// SPDX-License-Identifier: GPL-3.0-or-later
// The leader at every armour from 0 to 300: in runs of armours, the build
// the console ranks first there for the current settings, size, filters and
// exclusions (builds tied with it named beside it, the console's first
// first), and on the chart the armours where another build takes the lead.
// The engine works it out a slice of armours a task, after the ranking and
// the chart are drawn, so that the page never stalls on it; a newer pass
// drops the slices still waiting.
'use strict';

const leaders = (function () {

const TO = 300;         // the last armour covered
// Armours worked out in one task. An input that comes while one runs
// waits for it: under node, a five-item pass, 10 armours take the engine
// 2.0 ms a task and 30 take 5.3 ms, for 61 against 53 ms over 0-300.
const SLICE = 10;

// Works the runs out again for the current view, then draws them.
function refresh() {
  const lead = st.lead, token = ++lead.token;
  const runs = [];
  $('leaders').setAttribute('aria-busy', 'true');
  const slice = from => {
    if (token !== lead.token) return;
    const to = Math.min(TO, from + SLICE - 1);
    for (const r of st.kv.leaders(from, to)) {
      const last = runs[runs.length - 1];
      if (last && last.to + 1 === r.from && last.names.join() === r.names.join()) last.to = r.to;
      else runs.push(r);
    }
    if (to < TO) return setTimeout(() => slice(to + 1), 0);
    lead.runs = runs;
    lead.passes = passes(runs);
    draw();
  };
  // After the next frame is painted (at once in a hidden page, which paints
  // none), behind the chart, which asked first.
  if (document.hidden) setTimeout(() => slice(0), 0);
  else requestAnimationFrame(() => setTimeout(() => slice(0), 0));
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
