'use strict';
// make demo: installs a package in DOSBox-X through the keyboard, the way a
// user would, and shows every screen on the way (as coloured text here and
// as PNG files), then lists what was installed.
//
//   node demo.js SETUP.EXE [DESTINATION]
const fs = require('fs');
const path = require('path');
const { withDos, Key, toUnicode, paths } = require('./lib');

const packageFile = process.argv[2];
const destination = (process.argv[3] || 'C:\\STARS').toUpperCase();
if (!packageFile) {
  console.error('usage: node demo.js SETUP.EXE [DESTINATION]');
  process.exit(1);
}

// The standard 16 text colours as xterm-256 colour numbers.
const ANSI = [16, 19, 34, 37, 124, 127, 130, 250, 244, 63, 83, 87, 203, 207, 227, 231];

function colourText(screen) {
  const rows = screen.cells.map((line) => line.map((c) => {
    const fg = c.fg === null ? 7 : c.fg;
    const bg = c.bg === null ? 0 : c.bg;
    const ch = c.ch === null ? '?' : toUnicode(c.ch);
    return `\x1b[38;5;${ANSI[fg]};48;5;${ANSI[bg]}m${ch}`;
  }).join('') + '\x1b[0m');
  return rows.join('\n');
}

let shotNumber = 0;
function show(dos, screen, title) {
  shotNumber++;
  const name = `demo-${shotNumber}-${title.toLowerCase().replace(/[^a-z0-9]+/g, '-')}`;
  const file = dos.png(name, screen.shot);
  console.log(`\n== ${shotNumber}. ${title}  (${path.relative(process.cwd(), file)})`);
  console.log(process.stdout.isTTY || process.env.FORCE_COLOR ? colourText(screen) : screen.render());
}

async function main() {
  const contents = new Uint8Array(fs.readFileSync(packageFile));
  // A slow CPU (pauses still run on the BIOS clock) keeps the extractor's
  // output window on the screen long enough to be seen.
  const settings = { cpu: { cycles: 'fixed 1000' } };
  await withDos({ turbo: false, settings, files: [{ path: 'SETUP.EXE', contents }], commands: ['SETUP.EXE'] }, async (dos) => {
    show(dos, await dos.waitForText('Where do you want', { timeout: 30000 }), 'The destination dialog');

    // The first key typed replaces the offered directory.
    await dos.type(destination);
    show(dos, await dos.waitForText(`[${destination}`, { timeout: 10000 }), `Typed ${destination}`);
    await dos.press(Key.Enter);
    show(dos, await dos.waitForText('Create', { timeout: 10000 }), 'Asked to create the directory');
    await dos.type('Y');
    show(dos, await dos.waitForText('Extracting files', { timeout: 15000, interval: 5 }), 'Extracting');
    // The extractor's lines in the output window. The window is hidden as
    // soon as the extractor ends, so look for its first line, not its last
    // (it may still finish before a frame shows it: then this screen is
    // skipped).
    const output = await dos.waitForText(' bytes', { timeout: 3000, interval: 5 }).catch(() => null);
    if (output) show(dos, output, 'The payload runs in the output window');

    // The extractor's output scrolls in the output window, then the
    // product's INSTALL.BAT runs on a cleared screen and pauses.
    show(dos, await dos.waitForText('installed in this directory', { timeout: 30000 }),
      'The setup program runs');
    await dos.press(Key.Space);
    await dos.waitForEnd({ timeout: 30000 });

    const prefix = destination.replace(/^C:\\/, '').replace(/\\/g, '/');
    const files = (await dos.listFiles()).filter((f) => f.path.startsWith(`${prefix}/`));
    console.log(`\n== Installed in ${destination}:`);
    for (const f of files) console.log(`  ${f.path.slice(prefix.length + 1).padEnd(14)} ${f.dir ? '<DIR>' : `${f.size} bytes`}`);
    const leftover = files.some((f) => /EXTRACT\.EXE$/.test(f.path));
    console.log(leftover ? 'The payload copy was left behind!' : 'The payload copy was deleted.');
    if (leftover || files.length === 0) process.exitCode = 1;
  });
  console.log(`\nScreens saved under ${path.relative(process.cwd(), paths.artifactsDir)}/demo-*.png`);
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
