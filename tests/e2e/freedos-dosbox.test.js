'use strict';
// The golden installation once more, on FreeDOS booted inside DOSBox-X
// (lib/dosbox-freedos.js): FreeDOS's kernel on DOSBox-X's BIOS and VGA,
// where freedos.test.js has it on SeaBIOS in QEMU and the other tests
// DOSBox-X's own DOS. Every screen is the golden one.
const { test } = require('node:test');
const { withFreedosInDosbox } = require('./lib');
const { wholeInstallation } = require('./support/golden-runs');

test('FreeDOS in DOSBox-X: one whole installation shows the golden screens', async () => {
  await wholeInstallation('en', { session: withFreedosInDosbox });
});
