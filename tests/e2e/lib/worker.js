'use strict';
// One DOSBox-X in a worker thread. The emulator can die inside its own
// WebAssembly code; in a worker that ends the thread, which the main thread
// sees as an 'error' event, instead of taking the test process down.
//
// Requests from the main thread: {id, op, ...}; answers: {id, result} or
// {id, error}. Events: {event: 'stdout', text}.
const path = require('path');
const { parentPort } = require('worker_threads');

require('emulators');
const emulators = globalThis.emulators;
emulators.pathPrefix = `${path.dirname(require.resolve('emulators'))}/`;

let ci = null;
let frame = null; // the latest RGB frame as the emulator keeps it
let frameCount = 0;
let lastKeyTime = 0; // key events must carry rising timestamps

function post(message, transfer) {
  parentPort.postMessage(message, transfer);
}

// Schedules key events on the emulator's clock (ms since its start). Each
// event is `gap` ms after the previous one and never in the past. Returns how
// many ms from now the last one falls due.
function scheduleKeys(events) {
  const now = Date.now() - ci.startedAt;
  for (const { code, pressed, gap } of events) {
    lastKeyTime = Math.max(now, lastKeyTime + Math.max(1, gap));
    ci.addKey(code, pressed, lastKeyTime);
  }
  return lastKeyTime - now;
}

const operations = {
  async boot({ conf, files }) {
    const init = [{ dosboxConf: conf, jsdosConf: { version: '8' } }, ...files];
    ci = await emulators.dosboxXNode(init);
    ci.events().onFrame((rgb, rgba) => { frame = rgb || rgba; frameCount++; });
    ci.events().onStdout((text) => post({ event: 'stdout', text }));
    // A crash the emulator catches itself is reported as a panic, after
    // which it stops running.
    ci.events().onMessage((type, ...args) => {
      const text = args.join(' ');
      if (type === 'error' && text.includes('[panic]')) post({ event: 'died', reason: text });
    });
    return null;
  },
  keys({ events }) {
    return scheduleKeys(events);
  },
  screenshot() {
    const width = ci.width();
    const height = ci.height();
    if (!frame) return { width, height, frames: frameCount, rgb: null };
    const rgb = new Uint8Array(width * height * 3);
    const bytesPerPixel = frame.length === width * height * 4 ? 4 : 3;
    for (let p = 0, s = 0; p < rgb.length; p += 3, s += bytesPerPixel) {
      rgb[p] = frame[s]; rgb[p + 1] = frame[s + 1]; rgb[p + 2] = frame[s + 2];
    }
    return { width, height, frames: frameCount, rgb };
  },
  tree() {
    return ci.fsTree();
  },
  readFile({ file }) {
    return ci.fsReadFile(file);
  },
  async exit() {
    if (ci) await Promise.race([ci.exit(), new Promise((resolve) => setTimeout(resolve, 2000))]);
    return null;
  },
};

parentPort.on('message', async ({ id, op, ...args }) => {
  try {
    const result = await operations[op](args);
    const transfer = result && result.rgb ? [result.rgb.buffer] : undefined;
    post({ id, result }, transfer);
  } catch (error) {
    post({ id, error: String(error && error.stack ? error.stack : error) });
  }
});
