'use strict';
// What every package built from the sample extractor carries before its
// archive: the stub and the extractor, both as shipped (packed by mzpack).
// A package that takes the DOS country's language carries EXTRACT.EXE,
// which holds every language's texts; one that forces a language carries
// that language's build alone (EXTRACT-fr.EXE, ...; none: no texts), so
// both figures are given, the forced one for the largest of those builds.
// make bench and make bench-extract print these lines.
const fs = require('node:fs');
const path = require('node:path');
const { paths } = require('../lib');

const EXTRACT_GOAL = 8192;
const FIXED_GOAL = 18000;
const FORCED = ['en', 'fr', 'de', 'it', 'es', 'none'];

const bytes = (file) => fs.statSync(path.join(paths.dosBuildDir, file)).size;
const verdict = (n, goal) => (n < goal ? `${goal - n} under the goal of ${goal}` : `${n - goal + 1} too many for the goal of under ${goal}`);

function fixedCostLines() {
  const stub = bytes('STUB.EXE');
  const extract = bytes('payloads/EXTRACT.EXE');
  const forced = FORCED.map((language) => ({ language, size: bytes(`payloads/EXTRACT-${language}.EXE`) }));
  const largest = forced.reduce((a, b) => (b.size > a.size ? b : a));
  return [
    `EXTRACT.EXE (every language, --language auto): ${extract} bytes (${verdict(extract, EXTRACT_GOAL)}); unpacked (EXTFULL.EXE): ${bytes('payloads/EXTFULL.EXE')} bytes`,
    `EXTRACT-<language>.EXE (a forced language): ${forced.map((f) => `${f.language} ${f.size}`).join(', ')} bytes; the largest, ${largest.language}: ${verdict(largest.size, EXTRACT_GOAL)}`,
    `stub plus extractor, --language auto (STUB.EXE + EXTRACT.EXE): ${stub + extract} bytes (${verdict(stub + extract, FIXED_GOAL)})`,
    `stub plus extractor, a forced language (STUB.EXE + EXTRACT-${largest.language}.EXE): ${stub + largest.size} bytes (${verdict(stub + largest.size, FIXED_GOAL)})`,
  ];
}

module.exports = { fixedCostLines };
