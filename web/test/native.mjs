// SPDX-License-Identifier: GPL-3.0-or-later
// Run before the page's tests (npm test): where the native console that
// they compare the page with cannot be run, says so once and stops, rather
// than letting every test that needs it fail on its own.
import { nativeMissing } from './harness.mjs';

const why = nativeMissing();
if (why) {
  console.error(`kelvora page tests: ${why}`);
  process.exit(1);
}
