// SPDX-License-Identifier: GPL-3.0-or-later
// What every part of the page uses to reach its elements and to wait for
// a frame.

// The element of that id.
export const $ = id => document.getElementById(id);

// Runs f after the next frame is painted (at once in a hidden page, which
// paints no frames).
export function afterPaint(f) {
  if (document.hidden) setTimeout(f, 0);
  else requestAnimationFrame(() => setTimeout(f, 0));
}
