'use strict';
// make demo and make try: checks a package with sfxpack verify, installs it
// in DOSBox-X through the keyboard, the way a user would, and keeps every
// screen on the way as a PNG file in a folder of this run's own (one line
// each here, and a contact sheet of them all; --text shows them as text
// too), then lists what was installed.
//
//   node demo.js PACKAGE.EXE [--dest C:\DIR] [--screens ROOT] [--text]
//
// Nothing here knows the package or its language: the destination field
// and the yes/no question are found by their shape, a screen that keeps
// still while the programs have not ended gets a Space, and the run ends
// when DOS has run the package to its end.
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { withDos, Key, encodePng, toUnicode, paths } = require('./lib');
const { contactSheet } = require('./support/contact_sheet');

const SFXPACK = path.join(paths.buildDir, 'host', 'sfxpack');

function parseArgs(argv) {
  const options = { dest: 'C:\\PRODUCT', screens: path.join(paths.buildDir, 'try'), text: false };
  const rest = [];
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--dest') options.dest = argv[++i];
    else if (argv[i] === '--screens') options.screens = argv[++i];
    else if (argv[i] === '--text') options.text = true;
    else rest.push(argv[i]);
  }
  if (rest.length !== 1 || !options.dest || !options.screens) {
    console.error('usage: node demo.js PACKAGE.EXE [--dest C:\\DIR] [--screens ROOT] [--text]');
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
    const info = execFileSync(SFXPACK, ['info', '--json', packageFile],
      { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    return JSON.parse(info).payload_name || null;
  } catch {
    return null;
  }
}

// sfxpack verify's verdict, said in a line or with its problems; false when
// the stub would refuse the file, so that there is nothing to run.
function verified(packageFile) {
  let report;
  try {
    report = JSON.parse(execFileSync(SFXPACK, ['verify', '--json', packageFile],
      { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] }));
  } catch (error) {
    if (!error.stdout) {
      console.log(`== sfxpack verify could not check ${packageFile}: ${String(error.stderr || error.message).trim()}`);
      return false;
    }
    report = JSON.parse(error.stdout);
  }
  if (report.good) {
    console.log(`== sfxpack verify ${packageFile}: good`);
    return true;
  }
  console.log(`== sfxpack verify ${packageFile}: bad (${report.problems.length} problem${report.problems.length === 1 ? '' : 's'})`);
  for (const problem of report.problems) console.log(`  - ${problem.text}`);
  if (!report.stub_accepts) {
    console.log('The stub refuses this file as a package: it is not run.');
    return false;
  }
  console.log('The stub accepts it all the same: it is run.');
  return true;
}

// What the autoexec writes when the package has ended.
const ENDED = '(the package has ended: DOS is back)';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const stamp = () => new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);

async function main() {
  const { packageFile, dest, screens, text } = parseArgs(process.argv.slice(2));
  if (!verified(packageFile)) {
    process.exitCode = 1;
    return;
  }
  const contents = new Uint8Array(fs.readFileSync(packageFile));
  const base = path.basename(packageFile).toUpperCase();
  const dosName = /^[A-Z0-9_-]{1,8}\.EXE$/.test(base) ? base : 'SETUP.EXE';
  const runDir = path.join(screens, `${dosName.replace(/\.EXE$/, '').toLowerCase()}-${stamp()}`);
  fs.mkdirSync(runDir, { recursive: true });

  // Each screen kept: a PNG file and one line here (with --text, the screen too).
  const kept = [];
  const show = (screen, title) => {
    const number = String(kept.length + 1).padStart(2, '0');
    const name = `${number}-${title.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-|-$/g, '').slice(0, 40)}.png`;
    fs.writeFileSync(path.join(runDir, name), encodePng(screen.shot));
    kept.push({ shot: screen.shot, caption: `${number} ${title}` });
    console.log(`  ${name.padEnd(48)} ${title}`);
    if (text) console.log(process.stdout.isTTY || process.env.FORCE_COLOR ? colourText(screen) : screen.render());
  };

  // A slow CPU (pauses still run on the BIOS clock) keeps the output
  // window on the screen long enough to be seen.
  const settings = { cpu: { cycles: 'fixed 500' } };
  // After the package, a line of ours and DOS's PAUSE hold the screen the
  // package left (what its setup program wrote last) long enough to be kept.
  const commands = [dosName, 'echo.', `echo ${ENDED}`, 'pause'];
  await withDos({ turbo: false, settings, files: [{ path: dosName, contents }], commands }, async (dos) => {
    console.log(`== ${packageFile} starts in DOSBox-X as C:\\${dosName} (a slow CPU, so that each screen can be seen)`);
    console.log(`   its screens, kept in ${path.relative(paths.repoRoot, runDir)}/:`);
    const hasField = (s) => s.lines().some((line) => FIELD.test(line));
    let dialog = null;
    for (const deadline = Date.now() + 60000; !dos.ended && !dialog; await sleep(50)) {
      if (Date.now() > deadline) throw new Error('no destination dialog within 60 s');
      // (No frame at all is no error once the package has ended.)
      const screen = await dos.screen().catch((error) => { if (dos.ended) return null; throw error; });
      if (screen && hasField(screen)) dialog = screen;
      if (screen && screen.find(ENDED) !== null) break;
    }
    if (!dialog) {
      await dos.type(' ');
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
        const back = screen.find(ENDED) !== null;
        const title = question ? 'Asked to create the directory'
          : back ? 'Back at DOS: the screen the package left' : titleOf(screen, lastStill, lastTitle);
        lastStill = screen;
        if (title) { show(screen, title); lastTitle = title; }
        if (question) await dos.type(question[1]);
      } else if (Date.now() - stillSince > STILL_MS && spaces < 10) {
        console.log(`  (the screen has kept still for ${STILL_MS / 1000} s: Space pressed)`);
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
  if (kept.length === 0) {
    fs.rmSync(runDir, { recursive: true, force: true });
    return;
  }
  const sheet = path.join(runDir, 'contact-sheet.png');
  fs.writeFileSync(sheet, encodePng(contactSheet(kept)));
  console.log(`\n${kept.length} screens in ${path.relative(paths.repoRoot, runDir)}/, all of them in one picture: ` +
    `${path.relative(paths.repoRoot, sheet)}`);
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
