'use strict';
// dosbox.conf for a run: the settings that keep DOSBox-X stable, the test's
// own settings over them, and an autoexec that mounts our folder as C:, runs
// the test's commands and then reports that it got to the end.

// The host folder (inside the emulator's file system) that becomes drive C:.
// The bundle root cannot be mounted itself: it holds the emulator's config.
const DRIVE_FOLDER = 'DISK';

const SAFE_SETTINGS = {
  dosbox: { startbanner: 'false', fastbioslogo: 'true' },
  dos: { 'ansi.sys': 'false' },
  cpu: {},
};

// Commands that crashed the emulator's shell in earlier runs.
const UNSAFE_COMMAND = /^\s*@?\s*(cls|attrib)\b/i;

function mergeSettings(extra, turbo) {
  const merged = {};
  for (const [section, values] of Object.entries(SAFE_SETTINGS)) merged[section] = { ...values };
  merged.cpu.turbo = turbo ? 'true' : 'false';
  for (const [section, values] of Object.entries(extra || {})) {
    const name = section.toLowerCase();
    if (name === 'autoexec') throw new Error('the autoexec is built from the commands option');
    merged[name] = { ...(merged[name] || {}) };
    for (const [key, value] of Object.entries(values)) merged[name][key.toLowerCase()] = String(value);
  }
  return merged;
}

// commands: strings, or arrays of strings (flattened), run in order from C:\.
// prelude: the harness's own lines, run before the commands.
function buildConf({ settings, turbo = true, commands = [], prelude = [], mountOptions = '', endMarker }) {
  const merged = mergeSettings(settings, turbo);
  const lines = [];
  for (const [section, values] of Object.entries(merged)) {
    lines.push(`[${section}]`);
    for (const [key, value] of Object.entries(values)) lines.push(`${key}=${value}`);
  }
  const flat = commands.flat(Infinity);
  for (const command of flat) {
    if (typeof command !== 'string' || /[\r\n]/.test(command)) {
      throw new Error(`a command must be one line of text: ${JSON.stringify(command)}`);
    }
    if (UNSAFE_COMMAND.test(command)) throw new Error(`this command crashes the emulator: ${command}`);
  }
  lines.push('[autoexec]', '@echo off',
    `mount c ${DRIVE_FOLDER}${mountOptions ? ` ${mountOptions}` : ''} >NUL`, 'c:',
    ...prelude, ...flat,
    // Redirected, so they never reach the screen; the harness still sees
    // them. Standard output reaches the harness a line at a time, cut at a
    // NUL byte: the empty line ends whatever line a program left open.
    'echo. >NUL', `echo ${endMarker} >NUL`,
    'exit', '');
  const conf = lines.join('\n');
  if (Buffer.byteLength(conf) > MAX_CONF_BYTES) {
    throw new Error(`dosbox.conf would be ${Buffer.byteLength(conf)} bytes (at most ${MAX_CONF_BYTES}): ` +
      'put long command lists into a batch file on C:');
  }
  return conf;
}

// The emulator dies on a dosbox.conf of 4 KiB or more (seen at 4,192 bytes;
// 4,091 worked), so long scripts belong in a batch file on C:.
const MAX_CONF_BYTES = 4000;

// The shell has no %ERRORLEVEL%, and 256 tests do not fit in the autoexec,
// so a batch file on C: turns the ERRORLEVEL into decimal text: it runs one
// equality test per value and appends, as a redirection creates its file
// even when the IF is false.
const ERRORLEVEL_BATCH = 'ERRLVL.BAT';

function errorlevelBatch() {
  const lines = ['@echo off', 'if exist %1 del %1'];
  for (let v = 0; v < 255; v++) lines.push(`if errorlevel ${v} if not errorlevel ${v + 1} echo ${v}>>%1`);
  lines.push('if errorlevel 255 echo 255>>%1');
  return new Uint8Array(Buffer.from(`${lines.join('\r\n')}\r\n`, 'latin1'));
}

// A command that saves the ERRORLEVEL of the command before it in `file`
// (a path on C:, e.g. 'RC.TXT' or 'SUB/RC.TXT'); works from any directory.
function saveErrorlevel(file) {
  const dosFile = file.replace(/\//g, '\\').replace(/^\\/, '').toUpperCase();
  return `call C:\\${ERRORLEVEL_BATCH} C:\\${dosFile}`;
}

module.exports = { DRIVE_FOLDER, ERRORLEVEL_BATCH, buildConf, errorlevelBatch, saveErrorlevel };
