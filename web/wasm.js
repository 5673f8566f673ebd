// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's WebAssembly. The page carries it gzipped, as base64 in
// kelvoraWasm (the build writes it into emscripten's script: pack.js in
// src/web), decompressed by the browser's DecompressionStream where there
// is one, else by inflate.js, and compiled once, off the page's first
// frame, for the page's engines and the leaders' worker alike: emscripten's
// factory, createKelvora, instantiates it (kelvoraModule) once it is here.
import { gunzip } from './inflate.js';

// The module's bytes once decompressed: for a worker that cannot be given
// the compiled module and compiles its own.
let raw = null, mod = null;

// The bytes of the gzipped base64 text b64.
async function unpack(b64) {
  const bin = atob(b64), gz = new Uint8Array(bin.length);
  for (let i = 0; i < bin.length; i++) gz[i] = bin.charCodeAt(i);
  if (typeof DecompressionStream !== 'function') return gunzip(gz);
  const s = new Blob([gz]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(s).arrayBuffer());
}

// The compiled module, started as the page's script runs: the browser
// decompresses and compiles it while it lays out and paints the page.
export const compiled = (async () => {
  raw = await unpack(kelvoraWasm);
  mod = await WebAssembly.compile(raw);
  globalThis.kelvoraModule = mod;
  return mod;
})();

// The compiled module and its bytes, once compiled is settled.
export const module = () => mod;
export const bytes = () => raw;
