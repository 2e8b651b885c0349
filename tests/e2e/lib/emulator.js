'use strict';
// The main thread's side of one emulator running in a worker (worker.js):
// requests with answers, standard output as it arrives, and death.
const path = require('node:path');
const { Worker } = require('node:worker_threads');

// The emulator died inside its own code (not a fault of the program under
// test being wrong, though a program may provoke it).
class EmulatorDied extends Error {
  constructor(reason) {
    super(`the emulator died: ${reason}`);
    this.name = 'EmulatorDied';
  }
}

// One emulator at a time per process: test files run in parallel processes.
let live = null;

class Emulator {
  constructor() {
    if (live) throw new Error('an emulator is already running in this process: close it first');
    live = this;
    this.worker = new Worker(path.join(__dirname, 'worker.js'));
    // Only an unanswered request keeps the process alive: a session left
    // open does not hang the test run at its end.
    this.worker.unref();
    this.nextId = 1;
    this.pending = new Map();
    this.stdoutListeners = new Set();
    this.deathListeners = new Set();
    this.death = null;
    this.closed = false;
    this.provoked = false;
    this.worker.on('message', (m) => this.onMessage(m));
    this.worker.on('error', (e) => this.die(String(e && e.stack ? e.stack : e)));
    this.worker.on('exit', (code) => { if (!this.closed) this.die(`its thread ended (code ${code})`); });
  }

  onMessage(m) {
    if (m.event === 'stdout') { for (const f of this.stdoutListeners) f(m.text); return; }
    if (m.event === 'died') { this.die(m.reason); return; }
    const call = this.pending.get(m.id);
    if (!call) return;
    this.pending.delete(m.id);
    if (this.pending.size === 0) this.worker.unref();
    if ('error' in m) call.reject(new Error(m.error));
    else call.resolve(m.result);
  }

  // Ends the emulator the way a death inside its own code does, for tests
  // of what follows one; the death is marked as provoked.
  kill() {
    this.provoked = true;
    return this.worker.terminate();
  }

  die(reason) {
    if (this.death || this.closed) return;
    this.death = new EmulatorDied(this.provoked ? `${reason}, killed by the test` : reason);
    this.death.provoked = Boolean(this.provoked);
    for (const call of this.pending.values()) call.reject(this.death);
    this.pending.clear();
    for (const f of this.deathListeners) f(this.death);
    this.release();
    this.worker.terminate();
  }

  request(op, args = {}) {
    if (this.death) return Promise.reject(this.death);
    if (this.closed) return Promise.reject(new Error('the emulator is closed'));
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.worker.ref();
      this.worker.postMessage({ id, op, ...args });
    });
  }

  onStdout(f) { this.stdoutListeners.add(f); }

  onDeath(f) { this.deathListeners.add(f); }

  release() {
    if (live === this) live = null;
  }

  async close() {
    if (this.closed) return;
    if (!this.death) {
      let timer;
      await Promise.race([this.request('exit').catch(() => {}), new Promise((r) => { timer = setTimeout(r, 2500); })]);
      clearTimeout(timer);
    }
    this.closed = true;
    for (const call of this.pending.values()) call.reject(new Error('the emulator was closed'));
    this.pending.clear();
    this.release();
    await this.worker.terminate();
  }
}

module.exports = { Emulator, EmulatorDied };
