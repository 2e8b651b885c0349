'use strict';
// The real STUB.EXE started with switches in DOSBox-X: the usage text on
// standard output in the system's language, and what a batch file's
// ERRORLEVEL sees.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { withDos, saveErrorlevel } = require('./lib');
const { buildPackage, QUIET_PAYLOAD } = require('./support/package');
const { messageText, consoleText } = require('./support/messages');

// The program's name, then the usage text with each line ending in CR LF.
const usage = (name, language) => name + messageText('MSG_USAGE', language).replace(/\n/g, '\r\n');

test('/? on a German system prints the German usage text and ends with 0; a bad switch with 2', async () => {
  const pkg = buildPackage({ payload: QUIET_PAYLOAD });
  await withDos({
    atlas: false,
    settings: { config: { country: 49 } },
    files: [{ path: 'SETUP.EXE', contents: pkg }],
    commands: ['SETUP.EXE /? >HELP.TXT', saveErrorlevel('HELP.RC'),
      'SETUP.EXE /S /X >BAD.TXT', saveErrorlevel('BAD.RC'),
      'SETUP.EXE /L:fr -? >FR.TXT', saveErrorlevel('FR.RC')],
  }, async (dos) => {
    await dos.waitForEnd({ timeout: 30000 });
    assert.equal(consoleText(await dos.readFile('HELP.TXT')), usage('SETUP', 'de'));
    assert.equal(await dos.exitCode('HELP.RC'), 0);
    assert.equal(consoleText(await dos.readFile('BAD.TXT')), usage('SETUP', 'de'));
    assert.equal(await dos.exitCode('BAD.RC'), 2);
    assert.equal(consoleText(await dos.readFile('FR.TXT')), usage('SETUP', 'fr'));
    assert.equal(await dos.exitCode('FR.RC'), 0);
    const names = (await dos.listFiles()).map((f) => f.path).sort();
    assert.deepEqual(names.filter((n) => !/\.(TXT|RC)$/.test(n)), ['ERRLVL.BAT', 'SETUP.EXE'], 'nothing else written');
  });
});
