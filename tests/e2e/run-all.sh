#!/usr/bin/env bash
# Runs every tests/e2e/*.test.js, one process per file (so one emulator per
# file), E2E_JOBS files at a time, and reports one line per test
# (lib/reporter.js). Exits non-zero on any failure. The node on the PATH runs
# them: PATH=DIR:$PATH ./run-all.sh runs them on another Node.
set -euo pipefail
cd "$(dirname "$0")"

../../tools/bootstrap

# Cut the glyph atlas of the default machine once, before the files start in
# parallel (each would otherwise cut its own on a fresh machine).
node -e "require('./lib').loadAtlas().catch((e) => { console.error(e); process.exit(1); })"

shopt -s nullglob
files=(*.test.js)
if [ ${#files[@]} -eq 0 ]; then
  echo "no end-to-end test files" >&2
  exit 1
fi
# Without E2E_JOBS: one file per core, as many as the memory holds (a test
# file's process peaks at about 430 MB; 512 MB are counted for each).
if [ -z "${E2E_JOBS:-}" ]; then
  memory_mb=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo)
  E2E_JOBS=$(nproc)
  if [ $((memory_mb / 512)) -lt "$E2E_JOBS" ]; then E2E_JOBS=$((memory_mb / 512)); fi
  if [ "$E2E_JOBS" -lt 1 ]; then E2E_JOBS=1; fi
fi
echo "end-to-end tests on Node $(node --version), $E2E_JOBS files at a time"
exec node --test --test-concurrency="$E2E_JOBS" \
  --test-reporter="$PWD/lib/reporter.js" --test-reporter-destination=stdout "${files[@]}"
