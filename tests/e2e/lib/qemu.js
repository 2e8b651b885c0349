'use strict';
// A DOS session on FreeDOS in QEMU (qemu-system-i386, TCG, headless): the
// FreeDOS diskette boots as A: with an AUTOEXEC.BAT of the session's
// commands, C: is a hard disk image made for the session with its files.
// Keys go in through QMP send-key; the screen is read from video memory
// (QMP pmemsave) all the time, so that short-lived screens are seen too;
// the last command ends QEMU (fixtures/qemuexit.S), and then the disk
// images are read back. The calls are those of a DOSBox-X session
// (dos.js) where they fit.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { Qmp } = require('./qmp');
const { makeDiskette } = require('./fat-disk');
const { readImages } = require('./image-files');
const { sessionImages } = require('./freedos');
const { BDA_ADDRESS, BDA_BYTES, pageOf, screenFromMemory } = require('./video');
const { chordFor } = require('./keys');
const { qcodeOf } = require('./qemu-keys');
const { fixture } = require('./fixtures');
const { dosPath, toBytes } = require('./dos');
const { artifactsDir, ensureDir } = require('./paths');

const QEMU = 'qemu-system-i386';
// isa-debug-exit: QEMU exits with (value << 1) | 1; QEMUEXIT.COM writes 0.
const STATUS_AT_END = 1;
const DEBUG_EXIT = 'isa-debug-exit,iobase=0xf4,iosize=0x04';
const POLL_MS = 2;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- every QEMU process of this process ends with it ----------------------

const running = new Map(); // pid -> {child, work}

function endProcess(child) {
  try {
    process.kill(child.pid, 'SIGKILL');
  } catch {
    // already gone
  }
}

// Ends every QEMU still running and removes its session's files.
function endAllQemu() {
  for (const { child, work } of running.values()) {
    endProcess(child);
    fs.rmSync(work, { recursive: true, force: true });
  }
}

let exitHandlersInstalled = false;
function installExitHandlers() {
  if (exitHandlersInstalled) return;
  exitHandlersInstalled = true;
  process.on('exit', endAllQemu);
  for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
    process.once(signal, () => {
      endAllQemu();
      process.kill(process.pid, signal);
    });
  }
}

// Whether two copies of the BIOS data area give the same screen: its video
// fields (mode to page, 49h-66h, and the row count, 84h) are equal. The
// timer count, which changes 18 times a second, is not among them.
function sameDisplayState(a, b) {
  return a.subarray(0x49, 0x67).equals(b.subarray(0x49, 0x67)) && a[0x84] === b[0x84];
}

// ---- the session ------------------------------------------------------------

class QemuDos {
  constructor({ child, qmp, work, images }) {
    this.child = child;
    this.pid = child.pid;
    this.qmp = qmp;
    this.work = work;
    this.images = images;
    this.ended = false;
    this.stderr = '';
    this.seen = [];          // distinct screens, as read: {bda, bytes}
    this.latest = null;
    this.pollWaiters = new Set();
    this.endReason = null;
    this.folders = null;     // the images' files (ImageFiles), after the end
    // Writes after QEMU's exit fail; the exit itself is what is reported.
    child.stdin.on('error', () => {});
    child.stderr.setEncoding('utf8');
    child.stderr.on('data', (text) => { this.stderr += text; });
    this.exited = new Promise((resolve) => {
      child.on('exit', (code, signal) => {
        running.delete(child.pid);
        this.exit = { code, signal };
        qmp.close(new Error(this.exitText()));
        resolve(this.exit);
      });
    });
  }

  exitText() {
    if (this.endReason) return `QEMU (pid ${this.pid}) was ended: ${this.endReason}`;
    const { code, signal } = this.exit || {};
    return `QEMU (pid ${this.pid}) exited (${signal || `status ${code}`})` +
      (this.stderr.trim() ? `: ${this.stderr.trim()}` : '');
  }

  // ---- screen ----

  async readMemory(address, size) {
    const file = path.join(this.work, 'memory.bin');
    await this.qmp.command('pmemsave', { val: address, size, filename: file });
    return fs.readFileSync(file);
  }

  async poll() {
    while (!this.exit) {
      let bda, bytes;
      try {
        bda = await this.readMemory(BDA_ADDRESS, BDA_BYTES);
        const page = pageOf(bda);
        bytes = await this.readMemory(page.address, page.rows * page.columns * 2);
      } catch (error) {
        if (this.exit) break;
        throw error;
      }
      const last = this.seen[this.seen.length - 1];
      const fresh = !last || !last.bytes.equals(bytes) || !sameDisplayState(last.bda, bda);
      const shot = fresh ? { bda, bytes, at: Date.now() } : last;
      if (fresh) this.seen.push(shot);
      this.latest = shot;
      for (const waiter of this.pollWaiters) waiter(shot, fresh);
      await sleep(POLL_MS);
    }
    for (const waiter of this.pollWaiters) waiter(null, false);
  }

  startPolling() {
    this.polling = this.poll().catch((error) => {
      this.endReason = `reading its screen failed: ${error.message}`;
      endProcess(this.child);
    });
  }

  // The screen as it is now (after QEMU's exit: as it was last seen).
  async screen() {
    if (this.exit) {
      if (!this.latest) throw new Error(`${this.exitText()} before its screen was read`);
      return screenFromMemory(this.latest.bda, this.latest.bytes);
    }
    const shot = await new Promise((resolve) => {
      const waiter = (s) => { this.pollWaiters.delete(waiter); resolve(s || this.latest); };
      this.pollWaiters.add(waiter);
    });
    if (!shot) throw new Error(`${this.exitText()} before its screen was read`);
    return screenFromMemory(shot.bda, shot.bytes);
  }

  // Every distinct screen read since screen number `from` (see mark()).
  screensSeen(from = 0) {
    return this.seen.slice(from).map((s) => screenFromMemory(s.bda, s.bytes));
  }

  // The number of screens seen so far, for screensSeen(mark).
  mark() {
    return this.seen.length;
  }

  // Resolves with the first screen read from now on for which
  // predicate(screen) holds, however briefly it was shown. On a timeout the
  // last screen is in the error and in build/e2e-artifacts/<name>.txt.
  waitForScreen(predicate, { timeout = 10000, name = 'wait-for-screen' } = {}) {
    return new Promise((resolve, reject) => {
      let lastScreen = this.latest ? screenFromMemory(this.latest.bda, this.latest.bytes) : null;
      const finish = (error, screen) => {
        clearTimeout(timer);
        this.pollWaiters.delete(waiter);
        if (error) reject(error); else resolve(screen);
      };
      const check = (screen) => {
        lastScreen = screen;
        try {
          if (predicate(screen)) finish(null, screen);
        } catch (error) {
          finish(error);
        }
      };
      const waiter = (shot, fresh) => {
        if (!shot) {
          finish(new Error(`${this.exitText()} while waiting for the screen; last screen:\n${lastScreen || 'none'}`));
          return;
        }
        if (fresh) check(screenFromMemory(shot.bda, shot.bytes));
      };
      const timer = setTimeout(() => {
        const kept = lastScreen ? this.keepScreen(`${name}-timeout`, lastScreen) : 'no screen';
        finish(new Error(`timed out after ${timeout} ms waiting for the screen (${kept}); last screen:\n` +
          `${lastScreen ? lastScreen.render() : 'none'}`));
      }, timeout);
      this.pollWaiters.add(waiter);
      if (lastScreen) check(lastScreen);
      if (this.exit) waiter(null, false);
    });
  }

  waitForText(text, { row, col, ...options } = {}) {
    return this.waitForScreen((screen) => screen.shows(text, { row, col }), { name: 'wait-for-text', ...options });
  }

  // Writes build/e2e-artifacts/<name>.txt: the screen's text, colours and cursor.
  keepScreen(name, screen) {
    const file = path.join(ensureDir(artifactsDir), `${name}.txt`);
    fs.writeFileSync(file, `${screen.render({ attributes: true })}\n`);
    return file;
  }

  // ---- keys ----

  // Presses keys: each argument a key code or a chord (an array of codes
  // held together). Resolves once the last key is released.
  press(...chords) {
    return this.sendChords(chords);
  }

  // Types a string (US layout; '\r' is Enter).
  type(text, timing = {}) {
    return this.sendChords([...text].map(chordFor), timing);
  }

  async sendChords(chords, { hold = 20, gap = 15 } = {}) {
    for (const chord of chords) {
      const codes = Array.isArray(chord) ? chord : [chord];
      const keys = codes.map((code) => ({ type: 'qcode', data: qcodeOf(code) }));
      await this.qmp.command('send-key', { keys, 'hold-time': hold });
      await sleep(hold + gap);
    }
  }

  // ---- the end, and the files ----

  // Waits until the AUTOEXEC has run every command and QEMU has exited;
  // then the disk images are read back.
  async waitForEnd({ timeout = 60000 } = {}) {
    let timer;
    const exit = await Promise.race([this.exited,
      new Promise((resolve) => { timer = setTimeout(() => resolve(null), timeout); })]);
    clearTimeout(timer);
    if (!exit) {
      const screen = this.latest ? `; last screen:\n${screenFromMemory(this.latest.bda, this.latest.bytes)}` : '';
      throw new Error(`timed out after ${timeout} ms waiting for the commands to finish${screen}`);
    }
    if (this.endReason || exit.code !== STATUS_AT_END) throw new Error(`${this.exitText()} before the commands finished`);
    this.ended = true;
    await this.polling;
    this.folders = readImages(this.images, this.work);
  }

  // The files of the disk images, read back after the end (image-files.js).
  listFiles(drive) { return this.drives().listFiles(drive); }
  exists(file) { return this.drives().exists(file); }
  readFile(file) { return this.drives().readFile(file); }
  readText(file) { return this.drives().readText(file); }
  exitCode(file) { return this.drives().exitCode(file); }

  drives() {
    if (!this.folders) throw new Error('the disks are read once the commands have finished (waitForEnd)');
    return this.folders;
  }

  // Ends QEMU (by its pid) if it still runs, and removes the session's files.
  async close() {
    if (!this.exit) {
      this.endReason = this.endReason || 'closed by the harness';
      endProcess(this.child);
      await this.exited;
    }
    await this.polling;
    fs.rmSync(this.work, { recursive: true, force: true });
  }
}

// QEMU's -drive for diskette drive B:, and the image it needs: null for no
// drive; 'empty' for a drive without a diskette; {files, readOnly} for a
// formatted diskette with those files, write-protected when readOnly.
function driveBOf(driveB, work) {
  if (!driveB) return { args: [], image: null };
  if (driveB === 'empty') return { args: ['-drive', 'if=floppy,index=1'], image: null };
  const file = path.join(work, 'B.IMG');
  makeDiskette(file, (driveB.files || []).map(driveFile), work);
  const readOnly = driveB.readOnly ? ',readonly=on' : '';
  return { args: ['-drive', `if=floppy,index=1,format=raw,file=${file}${readOnly}`], image: { file, partition: false } };
}

const driveFile = (f) => ({ path: dosPath(f.path), contents: toBytes(f.contents) });

// Starts QEMU. Options:
//   files     [{path, contents}] put on C: (as for dos.js's boot)
//   commands  AUTOEXEC.BAT lines run from C:\ (strings or arrays of strings)
//   driveB    null (no drive B:), 'empty' (a drive without a diskette) or
//             {files, readOnly} (a 1.44 MB diskette, write-protected when readOnly)
//   lifetime  ms after which QEMU is ended whatever happens (default 120000)
async function bootQemu(options = {}) {
  const { files = [], commands = [], driveB = null, lifetime = 120000 } = options;
  const flat = commands.flat(Infinity);
  for (const command of flat) {
    if (typeof command !== 'string' || /[\r\n]/.test(command)) {
      throw new Error(`a command must be one line of text: ${JSON.stringify(command)}`);
    }
  }
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'sfx-qemu-'));
  try {
    const { hardDisk, diskette } = sessionImages(work, [...files, fixture('qemuexit')], flat, ['C:\\QEMUEXIT.COM']);
    const b = driveBOf(driveB, work);

    installExitHandlers();
    const child = spawn(QEMU, [
      '-m', '16', '-display', 'none', '-accel', 'tcg', '-no-reboot',
      '-drive', `if=floppy,index=0,format=raw,file=${diskette}`,
      ...b.args,
      // Virtio, not IDE: SeaBIOS's IDE soft reset (FreeDOS resets the disk
      // as it starts) completes in QEMU's main loop, which the BIOS's port
      // polling starved on a loaded machine until its 32 s timeout (7 of 20
      // boots with 20 at a time on 15 cores; 0 of 24 with virtio).
      '-drive', `if=virtio,format=raw,file=${hardDisk}`,
      '-boot', 'a', '-device', DEBUG_EXIT, '-qmp', 'stdio',
    ], { stdio: ['pipe', 'pipe', 'pipe'] });
    await new Promise((resolve, reject) => {
      child.once('spawn', resolve);
      child.once('error', reject);
    });
    running.set(child.pid, { child, work });
    const images = { C: { file: hardDisk, partition: true } };
    if (b.image) images.B = b.image;
    const dos = new QemuDos({ child, qmp: new Qmp(child.stdin, child.stdout), work, images });
    const watchdog = setTimeout(() => {
      dos.endReason = `it ran longer than its lifetime of ${lifetime} ms`;
      endProcess(child);
    }, lifetime);
    watchdog.unref();
    dos.exited.then(() => clearTimeout(watchdog));
    try {
      await dos.qmp.command('qmp_capabilities');
    } catch (error) {
      await dos.close();
      throw error;
    }
    dos.startPolling();
    return dos;
  } catch (error) {
    fs.rmSync(work, { recursive: true, force: true });
    throw error;
  }
}

// Boots, runs body(dos) and ends QEMU, whatever the body does.
async function withQemu(options, body) {
  const dos = await bootQemu(options);
  try {
    return await body(dos);
  } finally {
    await dos.close();
  }
}

module.exports = { bootQemu, withQemu, endAllQemu };
