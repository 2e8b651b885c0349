'use strict';
// The error boxes after the dialog that DOSBox-X can bring about, against
// tests/golden. The others (a critical error, no DOS memory, a payload
// ended by Ctrl-C or by a critical error) are compared on the simulated PC
// only: see README.md.
const { test } = require('node:test');
const { failureBoxes } = require('./support/golden-runs');

test('every error box DOSBox-X can bring about after the dialog is its golden screen', () => failureBoxes());
