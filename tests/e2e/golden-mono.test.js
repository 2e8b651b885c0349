'use strict';
// Every screen of one installation on a monochrome adapter (an MDA), against
// tests/golden.
const { test } = require('node:test');
const { wholeInstallation } = require('./support/golden-runs');

test('every screen of an installation on an MDA is its golden screen', () => wholeInstallation('en', { mono: true }));
