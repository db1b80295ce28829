# shellcheck shell=bash
# Shared parts of the end-to-end scripts; sourced, never run on its own.
#
#   e2e_require TOOL...          skip the test (status 77) when a tool is missing
#   e2e_fail MESSAGE...          report a failure on stderr and exit 1
#   e2e_start_xvfb               start Xvfb on a display it picks itself (-displayfd)
#                                and export DISPLAY; fail when it never answers
#   e2e_track PID                a process that cleanup ends (in reverse order)
#   e2e_untrack PID              one that has ended and been waited for
#   e2e_wait_until SECONDS WHAT COMMAND...
#                                run COMMAND every 0.1 s until it succeeds; fail
#                                naming WHAT once SECONDS have passed
#   e2e_wait_window SECONDS WHAT PATTERN
#                                print the id of the first visible window whose
#                                name matches PATTERN (xdotool regex) once one shows
#   e2e_wait_no_window SECONDS WHAT PATTERN
#                                wait until no visible window's name matches PATTERN
#
# Sourcing it sets `set -euo pipefail`, makes the scratch folder $E2E_WORK and a
# trap that ends the tracked processes and removes that folder on exit.
set -euo pipefail

E2E_WORK=$(mktemp -d)
e2e_pids=()

e2e_cleanup() {
  local i
  for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do
    kill "${e2e_pids[i]}" 2>/dev/null || true
  done
  rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

e2e_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

e2e_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || {
      echo "SKIP: $tool is not installed"
      exit 77
    }
  done
}

e2e_track() { e2e_pids+=("$1"); }
e2e_untrack() {
  local i
  for i in "${!e2e_pids[@]}"; do
    [[ ${e2e_pids[i]} != "$1" ]] || unset 'e2e_pids[i]'
  done
  e2e_pids=("${e2e_pids[@]}")
}

e2e_wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || e2e_fail "$what (waited ${seconds} s)"
    sleep 0.1
  done
}

# Helpers of the waits below (called through e2e_wait_until).
e2e_xvfb_ready() {
  [[ -s $E2E_WORK/xvfb.display ]] && return 0
  kill -0 "$1" 2>/dev/null || e2e_fail "Xvfb ended at start: $(cat "$E2E_WORK/xvfb.log")"
  return 1
}
e2e_no_window() { [[ -z $(xdotool search --onlyvisible --name "$1" 2>/dev/null) ]]; }

e2e_start_xvfb() {
  local xvfb_pid display
  # The server writes the display number to fd 3 once it accepts connections.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$E2E_WORK/xvfb.display" >"$E2E_WORK/xvfb.log" 2>&1 &
  xvfb_pid=$!
  e2e_track "$xvfb_pid"
  e2e_wait_until 20 "Xvfb never reported its display" e2e_xvfb_ready "$xvfb_pid"
  display=$(head -n1 "$E2E_WORK/xvfb.display")
  export DISPLAY=":$display"
  xdotool getdisplaygeometry >/dev/null 2>&1 || e2e_fail "display $DISPLAY does not answer"
  unset QT_QPA_PLATFORM
}

e2e_wait_window() {
  local seconds=$1 what=$2 pattern=$3 found
  found=$(timeout "$seconds" xdotool search --sync --onlyvisible --name "$pattern" 2>/dev/null | head -n1) || true
  [[ -n $found ]] || e2e_fail "$what did not open (waited ${seconds} s)"
  echo "$found"
}

e2e_wait_no_window() { e2e_wait_until "$1" "$2 did not close" e2e_no_window "$3"; }
