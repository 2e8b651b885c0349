'use strict';
// Every screen of one installation in French, against tests/golden.
const { test } = require('node:test');
const { wholeInstallation } = require('./support/golden-runs');

test('every screen of an installation in French is its golden screen', () => wholeInstallation('fr'));
