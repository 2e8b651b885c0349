'use strict';
// What every package built from the sample extractor carries before its
// archive: the stub and the extractor, both as shipped (packed by mzpack).
// make bench and make bench-extract print these lines.
const fs = require('node:fs');
const path = require('node:path');
const { paths } = require('../lib');

const EXTRACT_GOAL = 8192;
const FIXED_GOAL = 18000;

const bytes = (file) => fs.statSync(path.join(paths.dosBuildDir, file)).size;
const verdict = (n, goal) => (n < goal ? `${goal - n} under the goal of ${goal}` : `${n - goal + 1} too many for the goal of under ${goal}`);

function fixedCostLines() {
  const stub = bytes('STUB.EXE');
  const extract = bytes('payloads/EXTRACT.EXE');
  return [
    `EXTRACT.EXE: ${extract} bytes (${verdict(extract, EXTRACT_GOAL)}); unpacked (EXTFULL.EXE): ${bytes('payloads/EXTFULL.EXE')} bytes`,
    `stub plus extractor (STUB.EXE + EXTRACT.EXE): ${stub + extract} bytes (${verdict(stub + extract, FIXED_GOAL)})`,
  ];
}

module.exports = { fixedCostLines };
