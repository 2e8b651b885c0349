'use strict';
// The report of run-all.sh (node --test --test-reporter=lib/reporter.js):
// one line per test, subtests included and named after their parent, each
// failure in full, what the tests say about themselves (t.diagnostic) and
// what they write to stderr, then a plan that counts the same tests as the
// summary below it. Node's own TAP report numbers only the top-level tests
// in its plan but counts subtests too in its summary.
const path = require('node:path');
const { inspect } = require('node:util');

const seconds = (ms) => `${(ms / 1000).toFixed(1)} s`;
const indent = (text) => text.replace(/\s+$/, '').split('\n').map((line) => `    ${line}`).join('\n');

// The error a failed test threw (node wraps it in ERR_TEST_FAILURE).
function failureText(error) {
  if (!error) return 'failed';
  const cause = error.code === 'ERR_TEST_FAILURE' && error.cause ? error.cause : error;
  return inspect(cause, { depth: 4 });
}

module.exports = async function* report(source) {
  let number = 0;
  let failed = 0;
  const started = Date.now();
  const names = new Map(); // file + nesting -> name of the running test at that depth
  const where = (data) => (data.file ? `${path.basename(data.file)}: ` : '');
  const fullName = (data) => {
    const parents = [];
    for (let n = 0; n < data.nesting; n++) parents.push(names.get(`${data.file}#${n}`));
    return [...parents, data.name].join(' › ');
  };

  for await (const { type, data } of source) {
    switch (type) {
      case 'test:start':
        names.set(`${data.file}#${data.nesting}`, data.name);
        break;
      case 'test:pass':
      case 'test:fail': {
        // A test file is reported as a test of its own only when it fails
        // outside any test (it could not be loaded, or it crashed).
        if (data.file && data.name === data.file && type === 'test:pass') break;
        number++;
        const time = data.details && data.details.duration_ms !== undefined ? ` (${seconds(data.details.duration_ms)})` : '';
        const skip = data.skip ? ' # SKIP' : data.todo ? ' # TODO' : '';
        if (type === 'test:pass') {
          yield `ok ${number} - ${where(data)}${fullName(data)}${time}${skip}\n`;
        } else {
          failed++;
          yield `not ok ${number} - ${where(data)}${fullName(data)}${time}\n${indent(failureText(data.details && data.details.error))}\n`;
        }
        break;
      }
      case 'test:diagnostic':
        // Node's own summary comes as diagnostics outside any file: ours
        // follows the plan.
        if (data.file) yield `# ${where(data)}${data.message}\n`;
        break;
      case 'test:stderr':
      case 'test:stdout':
        yield `# ${where(data)}${data.message.replace(/\n$/, '').replace(/\n/g, `\n# ${where(data)}`)}\n`;
        break;
      default:
        break;
    }
  }
  yield `1..${number}\n# ${number} tests, ${number - failed} passed, ${failed} failed (${seconds(Date.now() - started)})\n`;
};
