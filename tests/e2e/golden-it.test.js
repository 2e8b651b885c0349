'use strict';
// Every screen of one installation in Italian, against tests/golden.
const { test } = require('node:test');
const { wholeInstallation } = require('./support/golden-runs');

test('every screen of an installation in Italian is its golden screen', () => wholeInstallation('it'));
