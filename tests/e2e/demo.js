'use strict';
// make demo and make try: installs a package in DOSBox-X through the
// keyboard, the way a user would, and shows every screen on the way (as
// coloured text here, and as PNG files in a folder of this run's own), then
// lists what was installed.
//
//   node demo.js PACKAGE.EXE [--dest C:\DIR] [--screens ROOT]
//
// Nothing here knows the package or its language: the destination field
// and the yes/no question are found by their shape, a screen that keeps
// still while the programs have not ended gets a Space, and the run ends
// when DOS has run the package to its end.
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { withDos, Key, encodePng, toUnicode, paths } = require('./lib');

function parseArgs(argv) {
  const options = { dest: 'C:\\PRODUCT', screens: path.join(paths.buildDir, 'try') };
  const rest = [];
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--dest') options.dest = argv[++i];
    else if (argv[i] === '--screens') options.screens = argv[++i];
    else rest.push(argv[i]);
  }
  if (rest.length !== 1 || !options.dest || !options.screens) {
    console.error('usage: node demo.js PACKAGE.EXE [--dest C:\\DIR] [--screens ROOT]');
    process.exit(2);
  }
  options.dest = options.dest.toUpperCase().replace(/\\+$/, '');
  if (!/^C:\\[A-Z0-9_\\-]+$/.test(options.dest)) {
    console.error(`the destination must be a directory on C:, such as C:\\PRODUCT (not ${options.dest})`);
    process.exit(2);
  }
  return { ...options, packageFile: rest[0] };
}

// The standard 16 text colours as xterm-256 colour numbers.
const ANSI = [16, 19, 34, 37, 124, 127, 130, 250, 244, 63, 83, 87, 203, 207, 227, 231];

function colourText(screen) {
  return screen.cells.map((line) => line.map((c) => {
    const fg = c.fg === null ? 7 : c.fg;
    const bg = c.bg === null ? 0 : c.bg;
    const ch = c.ch === null ? '?' : toUnicode(c.ch);
    return `\x1b[38;5;${ANSI[fg]};48;5;${ANSI[bg]}m${ch}`;
  }).join('') + '\x1b[0m').join('\n');
}

// What a screen shows, without the cursor (it blinks).
const look = (screen) => screen.cells.map((line) => line.map((c) => `${c.ch},${c.fg},${c.bg}`).join(' ')).join('\n');

// The destination field of the dialog: "[C:\...".
const FIELD = /\[[A-Z]:\\/;
// The question to create a directory ends in "Y/n ?" (J/N, O/n, S/n in the
// other languages): the letter before the slash is the answer yes.
const QUESTION = /\b([A-Z])\/[nN] \?/;

// The runs of text on the rows of `screen` that differ from `before`, top
// to bottom.
function changedTexts(screen, before) {
  const texts = [];
  for (let row = 0; row < screen.rows; row++) {
    const line = screen.line(row);
    if (before && before.line(row) === line) continue;
    // Frames and shading end a run; spaces inside one are kept, once.
    for (const run of line.replace(/[^\x20-\x7e\u00a0-\u024f]/g, '\n').split('\n')) {
      const text = run.trim().replace(/ {2,}/g, ' ');
      if (/[A-Za-z]{2}/.test(text)) texts.push(text);
    }
  }
  return texts;
}

// A title for a screen: the longest new text, or the lowest one when the
// longest was the last title too (output scrolling in a window); '' when
// nothing new is written.
function titleOf(screen, before, lastTitle) {
  const texts = changedTexts(screen, before);
  if (texts.length === 0) return '';
  const longest = texts.reduce((a, b) => (b.length > a.length ? b : a));
  return (longest === lastTitle ? texts[texts.length - 1] : longest).slice(0, 60);
}

// The name of the payload copy the package makes, as sfxpack reads it from
// the header (null when sfxpack is not built).
function payloadName(packageFile) {
  try {
    const info = execFileSync(path.join(paths.buildDir, 'host', 'sfxpack'), ['info', '--json', packageFile],
      { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    return JSON.parse(info).payload_name || null;
  } catch {
    return null;
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const stamp = () => new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);

async function main() {
  const { packageFile, dest, screens } = parseArgs(process.argv.slice(2));
  const contents = new Uint8Array(fs.readFileSync(packageFile));
  const base = path.basename(packageFile).toUpperCase();
  const dosName = /^[A-Z0-9_-]{1,8}\.EXE$/.test(base) ? base : 'SETUP.EXE';
  const runDir = path.join(screens, `${dosName.replace(/\.EXE$/, '').toLowerCase()}-${stamp()}`);
  fs.mkdirSync(runDir, { recursive: true });

  let shown = 0;
  const show = (screen, title) => {
    shown++;
    const name = `${String(shown).padStart(2, '0')}-${title.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-|-$/g, '').slice(0, 40)}`;
    const file = path.join(runDir, `${name}.png`);
    fs.writeFileSync(file, encodePng(screen.shot));
    console.log(`\n== ${shown}. ${title}  (${path.relative(paths.repoRoot, file)})`);
    console.log(process.stdout.isTTY || process.env.FORCE_COLOR ? colourText(screen) : screen.render());
  };

  // A slow CPU (pauses still run on the BIOS clock) keeps the output
  // window on the screen long enough to be seen.
  const settings = { cpu: { cycles: 'fixed 500' } };
  await withDos({ turbo: false, settings, files: [{ path: dosName, contents }], commands: [dosName] }, async (dos) => {
    console.log(`== ${dosName} starts in DOSBox-X (a slow CPU, so that each screen can be seen)`);
    const hasField = (s) => s.lines().some((line) => FIELD.test(line));
    let dialog = null;
    for (const deadline = Date.now() + 60000; !dos.ended && !dialog; await sleep(50)) {
      if (Date.now() > deadline) throw new Error('no destination dialog within 60 s');
      // (No frame at all is no error once the package has ended.)
      const screen = await dos.screen().catch((error) => { if (dos.ended) return null; throw error; });
      if (screen && hasField(screen)) dialog = screen;
    }
    if (!dialog) {
      console.log(`\nThe package ended before its dialog. It printed: ${JSON.stringify(dos.stdout.trim())}`);
      process.exitCode = 1;
      return;
    }
    show(dialog, 'The destination dialog');

    // The first key typed replaces the offered directory.
    await dos.type(dest);
    const typed = await dos.waitForScreen((s) => s.find(`[${dest}`) !== null, { timeout: 10000, name: 'demo-typed' });
    show(typed, `Typed ${dest}`);
    await dos.press(Key.Enter);

    // From here on: every new screen that holds still for two looks and
    // brings some text is shown; a question gets its yes, and a screen
    // that keeps still for STILL_MS while DOS has not finished gets a Space
    // (an error box, or a setup program's pause).
    const STILL_MS = 3000;
    const deadline = Date.now() + 180000;
    let previous = null;
    let lastStill = typed;
    let lastTitle = '';
    let stillSince = Date.now();
    let spaces = 0;
    while (!dos.ended) {
      if (Date.now() > deadline) throw new Error('the installation did not end within 3 minutes');
      const screen = await dos.screen().catch((error) => { if (dos.ended) return null; throw error; });
      if (!screen) break;
      const now = look(screen);
      if (previous === null || now !== look(previous)) {
        previous = screen;
        stillSince = Date.now();
        await sleep(20);
        continue;
      }
      if (now !== look(lastStill)) {
        // Shown when it brings some text: not when a box has only gone.
        const question = QUESTION.exec(screen.lines().join('\n'));
        const title = question ? 'Asked to create the directory' : titleOf(screen, lastStill, lastTitle);
        lastStill = screen;
        if (title) { show(screen, title); lastTitle = title; }
        if (question) await dos.type(question[1]);
      } else if (Date.now() - stillSince > STILL_MS && spaces < 10) {
        console.log(`\n(the screen has kept still for ${STILL_MS / 1000} s: Space pressed)`);
        spaces++;
        await dos.type(' ');
        stillSince = Date.now();
      }
      await sleep(20);
    }

    const prefix = `${dest.replace(/^C:\\/, '').replace(/\\/g, '/')}/`;
    const files = (await dos.listFiles()).filter((f) => f.path.startsWith(prefix));
    console.log(`\n== Installed in ${dest}:`);
    // As DOS writes paths, in two columns.
    const installed = files.map((f) => ({ ...f, name: f.path.slice(prefix.length).replace(/\//g, '\\') }));
    const width = Math.max(0, ...installed.map((f) => f.name.length));
    for (const f of installed) console.log(`  ${f.name.padEnd(width)}  ${f.dir ? '     <DIR>' : `${String(f.size).padStart(10)} bytes`}`);
    if (files.length === 0) { console.log('  nothing'); process.exitCode = 1; }
    const payload = payloadName(packageFile);
    if (payload) {
      const leftover = files.some((f) => f.path === prefix + payload.toUpperCase());
      console.log(leftover ? `The payload copy ${payload} was left behind!` : `The payload copy ${payload} was deleted.`);
      if (leftover) process.exitCode = 1;
    }
  });
  if (shown > 0) console.log(`\nScreens saved in ${path.relative(paths.repoRoot, runDir)}/`);
  else fs.rmSync(runDir, { recursive: true, force: true });
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
