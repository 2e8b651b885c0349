#!/usr/bin/env bash
# Runs every tests/e2e/*.test.js, one process per file (so one emulator per
# file), E2E_JOBS files at a time (default 4). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

if [ ! -d node_modules/emulators ]; then
  npm ci --no-audit --no-fund
fi

# Cut the glyph atlas of the default machine once, before the files start in
# parallel (each would otherwise cut its own on a fresh machine).
node -e "require('./lib').loadAtlas().catch((e) => { console.error(e); process.exit(1); })"

shopt -s nullglob
files=(*.test.js)
if [ ${#files[@]} -eq 0 ]; then
  echo "no end-to-end test files" >&2
  exit 1
fi
exec node --test --test-concurrency="${E2E_JOBS:-4}" "${files[@]}"
