'use strict';
// Counts how often DOSBox-X dies inside its own code, and where: a script
// to run and report, not a test (deaths are random, and their rate depends
// on the machine's load).
//
//   node deathrate.js [--runs N] [--jobs J] [--config NAME] [--scenario NAME]
//   taskset -c 0,1 node deathrate.js --runs 100 --jobs 4     # as CI has it
//
// --jobs processes (one emulator each, as node --test runs test files) share
// the runs. Each run boots, runs the scenario's commands with a line on
// standard output between the phases, waits for the end and closes; a death
// is put in the phase of the last line seen: boot (before the first
// command), program, exit (after the last command: the shell's exit and the
// emulator's shutdown). Prints one line per death with its stack's first
// emulator frames, then the counts.
const { spawn } = require('node:child_process');
const { boot, EmulatorDied, hostFile } = require('./lib');

const CONFIGS = {
  // DOSBox-X's [dos] settings as shipped, turbo off: the install tests.
  shipped: { settings: { dos: { 'ansi.sys': 'true' } }, turbo: false },
  'shipped-turbo': { settings: { dos: { 'ansi.sys': 'true' } }, turbo: true },
  int29: { settings: {}, turbo: true },
};

const SCENARIOS = {
  // Only the harness's own lines.
  empty: () => ({ files: [], commands: [] }),
  // A program that writes to the console and a file, and ends.
  program: () => ({ files: [hostFile('build/dos/payloads/MARKER.EXE', 'MARKER.EXE')], commands: ['MARKER.EXE a b'] }),
};

function argument(name, fallback) {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 ? process.argv[i + 1] : fallback;
}

const PHASE_MARK = 'DEATHRATE-PHASE-PROGRAM';

// The innermost frames named by the emulator's stack, most recent first.
function frames(reason) {
  return reason.split('\n').map((l) => l.match(/at (?:wasm:\/\/\S+\s+)?([\w$.:~<>-]+) \(wasm/))
    .filter(Boolean).map((m) => m[1]).slice(0, 8);
}

async function oneRun(config, scenario) {
  const s = SCENARIOS[scenario]();
  const files = s.files.slice();
  const phase = { now: 'boot' };
  let dos = null;
  try {
    dos = await boot({ ...CONFIGS[config], atlas: false, files,
      commands: [`echo ${PHASE_MARK} >NUL`, ...s.commands] });
    dos.emulator.onStdout((text) => { if (text.includes(PHASE_MARK)) phase.now = 'program'; });
    if (dos.stdout.includes(PHASE_MARK)) phase.now = 'program';
    await dos.waitForEnd({ timeout: 60000 });
    phase.now = 'exit';
    await dos.close();
    if (dos.died) throw dos.died;
    return { died: false };
  } catch (error) {
    const death = error instanceof EmulatorDied ? error : dos && dos.died;
    if (dos) await dos.close().catch(() => {});
    if (!death) return { died: false, failed: String(error.message).split('\n')[0] };
    if (process.env.DEATHRATE_FULL) process.stderr.write(`${death.message}\n`);
    return { died: true, phase: phase.now, frames: frames(death.message), first: death.message.split('\n')[0] };
  }
}

async function child() {
  const runs = Number(argument('runs', 10));
  const config = argument('config', 'shipped');
  const scenario = argument('scenario', 'program');
  for (let i = 0; i < runs; i++) {
    const result = await oneRun(config, scenario);
    process.stdout.write(`${JSON.stringify(result)}\n`);
  }
}

async function parent() {
  const runs = Number(argument('runs', 40));
  const jobs = Number(argument('jobs', 4));
  const config = argument('config', 'shipped');
  const scenario = argument('scenario', 'program');
  if (!CONFIGS[config]) throw new Error(`--config is one of ${Object.keys(CONFIGS).join(', ')}`);
  if (!SCENARIOS[scenario]) throw new Error(`--scenario is one of ${Object.keys(SCENARIOS).join(', ')}`);
  const results = [];
  await Promise.all(Array.from({ length: jobs }, (_, j) => new Promise((resolve) => {
    const share = Math.floor(runs / jobs) + (j < runs % jobs ? 1 : 0);
    const p = spawn(process.execPath, [...process.execArgv, __filename, '--child', '--runs', String(share), '--config', config,
      '--scenario', scenario], { stdio: ['ignore', 'pipe', 'inherit'] });
    let buffered = '';
    p.stdout.on('data', (d) => {
      buffered += d;
      const lines = buffered.split('\n');
      buffered = lines.pop();
      for (const line of lines) {
        const r = JSON.parse(line);
        results.push(r);
        if (r.died) console.log(`death in ${r.phase}: ${r.first}\n    ${r.frames.join(' <- ')}`);
        if (r.failed) console.log(`failed (not a death): ${r.failed}`);
      }
    });
    p.on('close', resolve);
  })));
  const deaths = results.filter((r) => r.died);
  const byPhase = {};
  for (const d of deaths) byPhase[d.phase] = (byPhase[d.phase] || 0) + 1;
  console.log(`${config}, ${scenario}: ${deaths.length} deaths in ${results.length} runs (${jobs} at a time)` +
    `${deaths.length ? `: ${JSON.stringify(byPhase)}` : ''}; ${results.filter((r) => r.failed).length} other failures`);
}

(process.argv.includes('--child') ? child() : parent()).catch((error) => {
  console.error(error);
  process.exit(1);
});
