'use strict';
// Every screen of one installation in English, against tests/golden.
const { test } = require('node:test');
const { wholeInstallation } = require('./support/golden-runs');

test('every screen of an installation in English is its golden screen', () => wholeInstallation('en'));
