// SPDX-License-Identifier: GPL-3.0-or-later
// eslint's rules for the page's modules, its tests and its tools: the
// recommended ones, with the globals of where each file runs. npm run lint.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['node_modules/'] },
  js.configs.recommended,
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      'no-unused-vars': ['error', { caughtErrors: 'none' }],
      // The page's own texts hold the ideographic space, in templates and
      // patterns as in strings.
      'no-irregular-whitespace': ['error', { skipTemplates: true, skipRegExps: true }],
      eqeqeq: 'error',
      'prefer-const': 'error',
    },
  },
  // The page's modules run in the browser, after emscripten's script,
  // which defines the engine's module factory and, in the built page, its
  // WebAssembly (kelvoraWasm, src/web/pack.js); the leaders' helper runs
  // in a worker.
  {
    files: ['*.js', 'engine/*.js'],
    languageOptions: {
      sourceType: 'module',
      globals: { ...globals.browser, ...globals.worker, createKelvora: 'readonly', kelvoraWasm: 'readonly', kelvoraModule: 'writable' },
    },
  },
  // The tests and tools run under node, and hand functions to the page.
  {
    files: ['**/*.mjs'],
    languageOptions: {
      sourceType: 'module',
      globals: { ...globals.node, ...globals.browser, createKelvora: 'readonly' },
    },
  },
];
