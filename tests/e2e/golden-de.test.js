'use strict';
// Every screen of one installation in German, against tests/golden.
const { test } = require('node:test');
const { wholeInstallation } = require('./support/golden-runs');

test('every screen of an installation in German is its golden screen', () => wholeInstallation('de'));
