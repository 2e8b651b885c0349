#!/usr/bin/env bash
# Runs the test layers quietly and ends with one line for all of them:
#   tests/run.sh          build, host tests, then (when they pass) end-to-end tests
#   tests/run.sh host     build and host tests
#   tests/run.sh e2e      build and end-to-end tests, on the node of the PATH
# One progress line per layer (kept up to date on a terminal), one line per
# failed test, then e.g. "host 267/267, end-to-end 71/71: PASS". The exit
# status is 0 only when every test ran and passed. Each layer's full output is
# in build/test-logs/; V=1 shows it as it runs.
set -uo pipefail
cd "$(dirname "$0")/.."

LOGS=build/test-logs
mkdir -p "$LOGS"
VERBOSE=${V:-0}
[ "$VERBOSE" = 0 ] && VERBOSE=
TERMINAL=
[ -t 1 ] && [ -z "$VERBOSE" ] && TERMINAL=1

FAILED=()   # "layer: test name", in the order they were found
SUMMARY=()  # "host 267/267", "end-to-end not run", ...

# Rewrites the progress line in place on a terminal; elsewhere only the
# layer's last line is printed.
progress() { [ -n "$TERMINAL" ] && printf '\r\033[K%s' "$1"; }
finish() { if [ -n "$TERMINAL" ]; then printf '\r\033[K%s\n' "$1"; else printf '%s\n' "$1"; fi; }

# Runs a command with its output in LOG, and on the terminal with V=1;
# otherwise each line goes to the function COUNTER as it comes. Returns the
# command's status.
run_logged() {
  local log=$1 counter=$2
  shift 2
  if [ -n "$VERBOSE" ]; then
    "$@" 2>&1 | tee "$log"
  else
    "$@" >"$log" 2>&1 &
    local pid=$!
    # Follow the log while the command runs, for the progress line.
    tail -n +1 -f --pid="$pid" "$log" 2>/dev/null | while IFS= read -r line; do $counter "$line"; done
    wait "$pid"
  fi
}

build() {
  progress "build: the DOS programs and the host tree"
  if ! run_logged "$LOGS/build.log" true "${MAKE:-make}" dos host; then
    finish "build: FAILED (full output in $LOGS/build.log)"
    tail -n 30 "$LOGS/build.log"
    return 1
  fi
  finish "build: done"
}

# CTest's line for a finished test: "12/267 Test #40: Name ....   Passed".
count_host() {
  case $1 in
    *" Test "*"#"*": "*) progress "host: ${1%% *} done" ;;
  esac
}

host_layer() {
  local log=$LOGS/host.log status total passed
  progress "host: starting"
  run_logged "$log" count_host ctest --test-dir build/host -j"${JOBS:-$(nproc)}" --output-on-failure
  status=$?
  # "100% tests passed, 0 tests failed out of 267"
  total=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$log" | tail -n 1)
  if [ -z "$total" ]; then
    finish "host: the tests did not run (full output in $log)"
    tail -n 20 "$log"
    SUMMARY+=("host did not run")
    return 1
  fi
  while IFS= read -r name; do FAILED+=("host: $name"); done < <(
    sed -n '/^The following tests FAILED:/,/^Errors while running CTest/s/^[[:space:]]*[0-9]* - \(.*\)$/\1/p' "$log")
  passed=$((total - ${#FAILED[@]}))
  finish "host: $passed/$total passed$([ "$status" = 0 ] || echo " (full output in $log)")"
  SUMMARY+=("host $passed/$total")
  if [ "$status" != 0 ] && [ "$passed" = "$total" ]; then FAILED+=("host: ctest ended with status $status"); fi
  [ "$status" = 0 ] && [ "$passed" = "$total" ]
}

e2e_count=0
e2e_failed=0
count_e2e() {
  case $1 in
    "ok "*) e2e_count=$((e2e_count + 1)) ;;
    "not ok "*) e2e_count=$((e2e_count + 1)); e2e_failed=$((e2e_failed + 1)) ;;
    *) return ;;
  esac
  progress "end-to-end: $e2e_count tests done, $e2e_failed failed"
}

e2e_layer() {
  local log=$LOGS/e2e.log status total passed layer="end-to-end" failed_here=0
  progress "end-to-end: starting"
  run_logged "$log" count_e2e tests/e2e/run-all.sh
  status=$?
  # The reporter's last line: "# 71 tests, 71 passed, 0 failed (55.2 s)".
  read -r total passed < <(sed -n 's/^# \([0-9]*\) tests, \([0-9]*\) passed, .*/\1 \2/p' "$log" | tail -n 1)
  if [ -z "${total:-}" ]; then
    finish "end-to-end: the run stopped before its report (full output in $log)"
    tail -n 20 "$log"
    SUMMARY+=("end-to-end did not finish")
    return 1
  fi
  # "not ok 12 - dialog.test.js: a test › a subtest (1.2 s)"
  while IFS= read -r name; do FAILED+=("end-to-end: $name"); failed_here=$((failed_here + 1)); done < <(
    sed -n 's/^not ok [0-9]* - \(.*\)$/\1/p' "$log" | sed 's/ ([0-9.]* s)$//')
  local node_version
  node_version=$(sed -n 's/^end-to-end tests on Node \(v[^,]*\),.*/\1/p' "$log" | head -n 1)
  finish "end-to-end: $passed/$total passed on Node ${node_version:-?}$([ "$status" = 0 ] || echo " (full output in $log)")"
  SUMMARY+=("end-to-end $passed/$total")
  if [ "$status" != 0 ] && [ "$failed_here" = 0 ]; then
    FAILED+=("end-to-end: run-all.sh ended with status $status after its report")
  fi
  [ "$status" = 0 ] && [ "$passed" = "$total" ] && [ "$failed_here" = 0 ]
}

summary() {
  local verdict=$1 line
  for name in "${FAILED[@]}"; do printf 'FAILED %s\n' "$name"; done
  line=$(IFS=,; echo "${SUMMARY[*]}" | sed 's/,/, /g')
  printf '%s: %s\n' "$line" "$verdict"
  [ "$verdict" = PASS ]
}

case ${1:-all} in
  all)
    build || { SUMMARY+=("build failed" "end-to-end not run"); summary FAIL; exit; }
    if ! host_layer; then
      echo "end-to-end: not run, as the host tests did not pass"
      SUMMARY+=("end-to-end not run")
      summary FAIL
      exit
    fi
    e2e_layer && summary PASS || summary FAIL ;;
  host)
    build || { SUMMARY+=("build failed"); summary FAIL; exit; }
    host_layer && summary PASS || summary FAIL ;;
  e2e)
    build || { SUMMARY+=("build failed"); summary FAIL; exit; }
    e2e_layer && summary PASS || summary FAIL ;;
  *)
    echo "usage: tests/run.sh [all|host|e2e]" >&2
    exit 2 ;;
esac
