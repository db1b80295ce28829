#!/usr/bin/env bash
# A processor exception must be seen: SIGSEGV sent to the running Vantorin
# (its main window up) and to Vantorin View (its requester up) under Xvfb
# (with openbox where installed). Each time the program's windows must go, a
# box titled "Processor exception" naming the exception must appear
# (screenshots kept), and closing it (OK for Vantorin, the close box for
# Vantorin View) must end the program with status 128 + 11.
# Usage: exception_box_test.sh RUN_FOLDER CLOSE_WINDOW_TOOL ARTIFACT_FOLDER
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
run_folder=$1 close_window=$2 artifacts=$3
e2e_require Xvfb xdotool xwininfo import

e2e_begin "$artifacts"
e2e_start_xvfb
if command -v openbox >/dev/null && command -v xprop >/dev/null; then
  e2e_start_openbox
fi

press_return() { e2e_focus "$1" && xdotool key Return; }

# Sends SIGSEGV to the program once its window is up, checks the box and the
# program's line on standard error, closes the box as told and checks the
# status.
crash_and_close() {  # name, program, caption of its window, how to close the box: ok|closebox
  local name=$1 program=$2 caption=$3 close=$4 log="$artifacts/$1_exception.log" box
  e2e_start_vantorin "$run_folder" "$log" "$program"
  e2e_wait_window 60 "the window of $program" "$caption" >/dev/null
  kill -SEGV "$E2E_APP_PID"
  box=$(e2e_wait_window 60 "the exception box of $program" '^Processor exception$')
  e2e_wait_until 30 "no look at the windows succeeded" e2e_windows "$caption"
  [[ -z $E2E_WINDOWS ]] || e2e_fail "the window of $program stayed beside the box"
  e2e_wait_painted 60 "the exception box of $program" "$box"
  import -window root "$artifacts/$name.png"
  grep -qx "Processor exception: Segmentation fault (SIGSEGV)" "$log" || e2e_fail "no exception line from $program"
  if [[ $close == ok ]]; then
    e2e_act_until 60 "$program did not end after Return in its box" press_return "$box" -- e2e_ended "$E2E_APP_PID"
  else
    e2e_close_until 60 "$program did not end after the box's close box" "$close_window" "$box" e2e_ended "$E2E_APP_PID"
  fi
  e2e_expect_exit "$E2E_APP_PID" $((128 + 11)) "$program" "$log"
  echo "$program: box shown (screenshot $artifacts/$name.png)"
}

crash_and_close vantorin vantorin '^Vantorin V3.0.2$' ok
crash_and_close vantorin_view vantorin-view '^Load Profile$' closebox
echo "PASS"
