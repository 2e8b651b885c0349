'use strict';
// Every screen of one installation in Spanish, against tests/golden.
const { test } = require('node:test');
const { wholeInstallation } = require('./support/golden-runs');

test('every screen of an installation in Spanish is its golden screen', () => wholeInstallation('es'));
