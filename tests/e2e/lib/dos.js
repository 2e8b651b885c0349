'use strict';
// A DOS session in DOSBox-X: boot with files on C: and an autoexec of
// commands, then type keys, read the screen and read files back.
const fs = require('node:fs');
const path = require('node:path');
const crypto = require('node:crypto');
const { Emulator, EmulatorDied } = require('./emulator');
const { DRIVE_FOLDER, ERRORLEVEL_BATCH, buildConf, errorlevelBatch } = require('./config');
const { loadAtlas, machineOf } = require('./atlas-cache');
const { decodeScreen } = require('./screen');
const { chordFor, chordEvents } = require('./keys');
const { writePng } = require('./png');
const { repoRoot } = require('./paths');
const { fixture } = require('./fixtures');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// 'sub\\file.txt' -> 'SUB/FILE.TXT': DOS names are upper case on the host side.
function dosPath(file) {
  return file.replace(/\\/g, '/').replace(/^\/+/, '').toUpperCase();
}

function toBytes(contents) {
  if (typeof contents === 'string') return new Uint8Array(Buffer.from(contents, 'latin1'));
  // A copy of exactly this length: a pooled Buffer would be passed whole.
  return new Uint8Array(contents);
}

// A file entry for boot() from any file on the host (relative paths are
// taken from the repository root), by default under its own name, upper case.
function hostFile(hostPath, asPath = path.basename(hostPath)) {
  const full = path.resolve(repoRoot, hostPath);
  return { path: asPath, contents: new Uint8Array(fs.readFileSync(full)) };
}

class Dos {
  constructor(emulator, { marker, atlas }) {
    this.emulator = emulator;
    this.marker = marker;
    this.atlas = atlas;
    this.stdout = '';
    this.ended = false;
    this.startedAt = Date.now();
    this.timings = {};
    this.waiters = new Set();
    emulator.onStdout((text) => this.onStdout(text));
    emulator.onDeath((death) => { for (const w of this.waiters) w.reject(death); });
  }

  get died() {
    return this.emulator.death;
  }

  onStdout(text) {
    if (text.includes(this.marker)) {
      this.ended = true;
      this.timings.endMs = Date.now() - this.startedAt;
      text = text.split(/(?<=\n)/).filter((line) => !line.includes(this.marker)).join('');
    }
    // Our own mount command reports itself on standard output.
    if (!this.stdout && /^Drive C is mounted as /.test(text)) text = text.replace(/^.*\r?\n/, '');
    this.stdout += text;
    for (const w of this.waiters) w.check();
  }

  // Resolves with test()'s first truthy answer, re-asked on every output.
  waitFor(test, { timeout = 20000, what = 'a condition' } = {}) {
    return new Promise((resolve, reject) => {
      if (this.died) { reject(this.died); return; }
      const waiter = {
        check: () => {
          const answer = test();
          if (answer) { done(); resolve(answer); }
        },
        reject: (error) => { done(); reject(error); },
      };
      const timer = setTimeout(() => {
        done();
        reject(new Error(`timed out after ${timeout} ms waiting for ${what}; standard output so far: ` +
          JSON.stringify(this.stdout)));
      }, timeout);
      const done = () => { clearTimeout(timer); this.waiters.delete(waiter); };
      this.waiters.add(waiter);
      waiter.check();
    });
  }

  // Waits until standard output (all handle-1 writes, redirected ones too)
  // matches; returns the match.
  waitForStdout(pattern, options = {}) {
    const re = typeof pattern === 'string' ? new RegExp(pattern.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')) : pattern;
    return this.waitFor(() => this.stdout.match(re), { what: `standard output to match ${re}`, ...options });
  }

  // Waits until the autoexec has run all the commands.
  waitForEnd(options = {}) {
    return this.waitFor(() => this.ended, { what: 'the commands to finish', ...options });
  }

  // Presses keys: each argument is a key code or a chord (an array of codes
  // held together, e.g. [Key.LCtrl, Key.C]). Resolves once the last key is
  // released; the program may take a little longer to show it.
  async press(...chords) {
    return this.sendChords(chords);
  }

  // Types a string (US layout; '\r' is Enter).
  async type(text, timing = {}) {
    return this.sendChords([...text].map(chordFor), timing);
  }

  async sendChords(chords, timing = {}) {
    const dueInMs = await this.emulator.request('keys', { events: chordEvents(chords, timing) });
    await sleep(dueInMs + 5);
  }

  // The frame as RGB: {width, height, rgb}.
  async screenshot({ timeout = 10000 } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const shot = await this.emulator.request('screenshot');
      if (shot.rgb) return shot;
      if (Date.now() > deadline) throw new Error('the emulator has shown no frame');
      await sleep(20);
    }
  }

  // The screen decoded into cells (see screen.js).
  async screen() {
    if (!this.atlas) throw new Error('this session was booted without an atlas');
    return decodeScreen(await this.screenshot(), this.atlas);
  }

  // Polls the screen until predicate(screen) holds; returns that screen. On
  // a timeout, the last screen is in the error and in a PNG named `name`.
  async waitForScreen(predicate, { timeout = 10000, interval = 40, name = 'wait-for-screen' } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const screen = await this.screen();
      if (predicate(screen)) return screen;
      if (Date.now() > deadline) {
        const png = this.png(`${name}-timeout`, screen.shot);
        throw new Error(`timed out after ${timeout} ms waiting for the screen (${png}); last screen:\n` +
          screen.render());
      }
      await sleep(interval);
    }
  }

  // Waits until `text` shows: at (row, col) when given, in `row` when only
  // the row is given, anywhere otherwise.
  waitForText(text, { row, col, ...options } = {}) {
    return this.waitForScreen((screen) => screen.shows(text, { row, col }), { name: 'wait-for-text', ...options });
  }

  // Writes build/e2e-artifacts/<name>.png of `shot`; returns its path.
  png(name, shot) {
    return writePng(name, shot);
  }

  // Keeps a screen read by screen(): build/e2e-artifacts/<name>.png.
  keepScreen(name, screen) {
    return this.png(name, screen.shot);
  }

  async screenshotPng(name) {
    return this.png(name, await this.screenshot());
  }

  // The files and folders of C:, [{path: 'SUB/FILE.TXT', size} or
  // {path: 'SUB', dir: true}], sorted. Files stay readable after the
  // autoexec's exit.
  async listFiles() {
    const tree = await this.emulator.request('tree');
    const drive = (tree.nodes || []).find((n) => n.name === DRIVE_FOLDER);
    const out = [];
    const walk = (node, prefix) => {
      for (const child of node.nodes || []) {
        const p = prefix + child.name;
        if (child.nodes) { out.push({ path: p, dir: true }); walk(child, `${p}/`); }
        else out.push({ path: p, size: child.size });
      }
    };
    if (drive) walk(drive, '');
    return out.sort((a, b) => (a.path < b.path ? -1 : a.path > b.path ? 1 : 0));
  }

  async exists(file) {
    const want = dosPath(file);
    return (await this.listFiles()).some((f) => f.path === want && !f.dir);
  }

  // A file of C: as bytes. The listing is checked first: the emulator
  // refuses a name for good once a read of it has failed.
  async readFile(file) {
    const want = dosPath(file);
    const files = await this.listFiles();
    if (!files.some((f) => f.path === want && !f.dir)) {
      throw new Error(`C:\\${want.replace(/\//g, '\\')} does not exist; C: holds ` +
        `${files.map((f) => f.path).join(', ') || 'nothing'}`);
    }
    return new Uint8Array(await this.emulator.request('readFile', { file: `${DRIVE_FOLDER}/${want}` }));
  }


  // Kills the emulator as if it had died in its own code (see
  // Emulator.kill): for tests of the retry in withDos.
  kill() {
    return this.emulator.kill();
  }

  async close() {
    await this.emulator.close();
  }
}

// Boots an emulator. Options:
//   files        [{path, contents}] put on C: (path relative to C:\, '/' or '\')
//   commands     autoexec lines run from C:\ (strings or arrays of strings)
//   settings     extra dosbox.conf settings, e.g. {dosbox: {machine: 'ega'},
//                dos: {ver: '3.30'}, config: {country: 49}}
//   turbo        run emulated time fast (default true); false where a test
//                depends on wall-clock time
//   mountOptions appended to the mount of C:, e.g. '-freesize 1'
//   atlas        false to skip loading the glyph atlas (no screen decoding)
//   closeHandles false to leave out CLOSEALL.COM (see fixtures/closeall.S),
//                which the autoexec otherwise loads first and deletes again
async function boot(options = {}) {
  const { files = [], commands = [], settings = {}, turbo = true, mountOptions = '', atlas = true,
    closeHandles = true } = options;
  const startedAt = Date.now();
  const glyphs = atlas ? await loadAtlas(machineOf(settings)) : null;
  const marker = `E2E-END-${crypto.randomBytes(6).toString('hex')}`;
  const prelude = closeHandles ? ['CLOSEALL.COM', 'del CLOSEALL.COM'] : [];
  const conf = buildConf({ settings, turbo, commands, prelude, mountOptions, endMarker: marker });
  const driveFiles = files.map((f) => ({ path: `${DRIVE_FOLDER}/${dosPath(f.path)}`, contents: toBytes(f.contents) }));
  if (closeHandles) driveFiles.push({ ...fixture('closeall'), path: `${DRIVE_FOLDER}/CLOSEALL.COM` });
  if (conf.includes(ERRORLEVEL_BATCH)) {
    driveFiles.push({ path: `${DRIVE_FOLDER}/${ERRORLEVEL_BATCH}`, contents: errorlevelBatch() });
  }
  // The folder must exist to be mounted.
  if (driveFiles.length === 0) driveFiles.push({ path: `${DRIVE_FOLDER}/EMPTY.TXT`, contents: new Uint8Array(0) });

  const emulator = new Emulator();
  const dos = new Dos(emulator, { marker, atlas: glyphs });
  try {
    await emulator.request('boot', { conf, files: driveFiles });
  } catch (error) {
    await emulator.close();
    throw error;
  }
  dos.timings.bootMs = Date.now() - startedAt;
  return dos;
}

// Boots, runs body(dos) and closes. When the emulator dies inside its own
// code, the whole run is tried once more, never more.
async function withDos(options, body) {
  for (let attempt = 1; ; attempt++) {
    let dos = null;
    try {
      dos = await boot(options);
      return await body(dos);
    } catch (error) {
      const death = error instanceof EmulatorDied ? error : dos && dos.died;
      if (!death || attempt > 1) throw error;
      // A death the test provoked is no news.
      if (!death.provoked) console.error(`${death.message.split('\n')[0]}; trying once more`);
    } finally {
      if (dos) await dos.close();
    }
  }
}

// What a session reads from its files through its own readFile(file): the
// DOSBox-X session's and the QEMU session's disk images share these.
const textReaders = {
  async readText(file) {
    return Buffer.from(await this.readFile(file)).toString('latin1');
  },

  // The exit code saved by a saveErrorlevel(file) command.
  async exitCode(file) {
    const text = (await this.readText(file)).trim();
    if (!/^\d+$/.test(text)) throw new Error(`${file} holds no exit code: ${JSON.stringify(text)}`);
    return Number(text);
  },
};
Object.assign(Dos.prototype, textReaders);

module.exports = { boot, withDos, hostFile, dosPath, toBytes, textReaders };
