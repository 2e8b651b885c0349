'use strict';
// One DOSBox-X in a worker thread. The emulator can die inside its own
// WebAssembly code; in a worker that ends the thread, which the main thread
// sees as an 'error' event, instead of taking the test process down.
//
// Requests from the main thread: {id, op, ...}; answers: {id, result} or
// {id, error}. Events: {event: 'stdout', text}.
const path = require('node:path');
const v8 = require('node:v8');
const { parentPort } = require('node:worker_threads');

// The emulator's WebAssembly compiled whole before it starts. V8 otherwise
// compiles each function on its first call, and the emulator's boot calls
// hundreds for the first time in one stretch without yielding, up to its
// shell's first write to the console. That write, with ANSI.SYS on, runs the
// BIOS through a nested loop that yields once 24 ms have passed since the
// last yield, and a yield there kills the emulator ("RuntimeError:
// unreachable" in device_CON::Write under DOS_Shell::Prepare). With lazy
// compilation the stretch often took that long on a loaded machine: 16 of
// 60 boots died (4 at a time on 2 cores), 0 of 40 compiled eagerly; with
// every function compiled by the optimizing compiler on first call, 40 of 40
// died. Set before the emulator's module is compiled (flags are per process).
v8.setFlagsFromString('--no-wasm-lazy-compilation');

require('emulators');
const emulators = globalThis.emulators;
emulators.pathPrefix = `${path.dirname(require.resolve('emulators'))}/`;

// The emulator's screenshot() answers with a browser ImageData, which Node
// does not have: this is all of it that screenshot() uses.
globalThis.ImageData ??= class ImageData {
  constructor(data, width, height) {
    this.data = data;
    this.width = width;
    this.height = height;
  }
};

let ci = null;
let drawn = false; // lines have been drawn since the frame took its size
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

// The emulator's frame buffer as RGBA {width, height, data}, or null.
function framePixels() {
  return ci.screenshot().catch(() => null);
}

const operations = {
  async boot({ conf, files }) {
    const init = [{ dosboxConf: conf, jsdosConf: { version: '8' } }, ...files];
    ci = await emulators.dosboxXNode(init);
    // The emulator sends only the lines that changed, and may send them
    // before dosboxXNode() has resolved (4 ms after the emulator is ready),
    // so a screen that does not change after that raises no frame event at
    // all. The pixels are therefore read from the emulator's own frame
    // buffer, which every line it sent went into; the events only say
    // whether that buffer holds a picture yet (it starts all black, at
    // 640x400, and is blanked again whenever the size changes).
    ci.events().onFrameSize(() => { drawn = false; });
    ci.events().onFrame(() => { drawn = true; });
    const image = await framePixels();
    drawn = drawn || (image !== null && image.data.some((v, i) => i % 4 !== 3 && v !== 0));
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
  // {width, height, rgb}; rgb is null until the emulator has drawn a frame.
  async screenshot() {
    const image = drawn ? await framePixels() : null;
    if (!image) return { width: ci.width(), height: ci.height(), rgb: null };
    const { width, height, data } = image; // RGBA
    const rgb = new Uint8Array(width * height * 3);
    for (let p = 0, s = 0; p < rgb.length; p += 3, s += 4) {
      rgb[p] = data[s]; rgb[p + 1] = data[s + 1]; rgb[p + 2] = data[s + 2];
    }
    return { width, height, rgb };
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
