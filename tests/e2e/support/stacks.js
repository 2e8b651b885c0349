'use strict';
// The sizes of the installer's private interrupt stacks, read from their
// one home, platform/dos/interrupt_stacks.h.
const fs = require('node:fs');
const path = require('node:path');
const { paths } = require('../lib');

function stackSizes() {
  const source = fs.readFileSync(path.join(paths.repoRoot, 'platform', 'dos', 'interrupt_stacks.h'), 'utf8');
  const margin = Number(/#define INTERRUPT_STACK_MARGIN (\d+)/.exec(source)[1]);
  const size = (name) => {
    const m = new RegExp(`#define ${name} \\((\\d+) \\+ INTERRUPT_STACK_MARGIN\\)`).exec(source);
    if (!m) throw new Error(`interrupt_stacks.h: no ${name}`);
    return Number(m[1]) + margin;
  };
  return { margin, capture: size('CAPTURE_STACK_BYTES'), traps: size('TRAP_STACK_BYTES') };
}

module.exports = { stackSizes };
