#!/usr/bin/env bash
# A processor exception must be seen: SIGSEGV sent to the running Vantorin
# (its main window up) and to Vantorin View (its requester up) under Xvfb
# (with openbox where installed). Each time the program's windows must go, a
# box titled "Processor exception" naming the exception must appear
# (screenshots kept), and closing it (OK for Vantorin, the close box for
# Vantorin View) must end the program with status 128 + 11.
# Usage: exception_box_test.sh RUN_FOLDER CLOSE_WINDOW_TOOL ARTIFACT_FOLDER
set -euo pipefail
run_folder=$1 close_window=$2 artifacts=$3

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid="" wm_pid="" app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cp -r "$run_folder"/. "$work/run"
mkdir -p "$work/run/data" "$work/runtime" "$artifacts"
chmod 700 "$work/runtime"

# A free display number, chosen by the server itself.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")" XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  wm_pid=$!
fi

# The first visible window whose caption matches, waited for up to a time.
wait_window() {  # caption pattern (xdotool regex), what it is, seconds to wait
  local found
  found=$(timeout "${3:-10}" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null || true)
  [ -n "$found" ] || fail "$2 did not appear"
  echo "${found%%$'\n'*}"
}

# Sends SIGSEGV to the program once its window is up, checks the box and the
# program's line on standard error, closes the box as told and checks the
# status.
crash_and_close() {  # name, program, caption of its window, how to close the box: ok|closebox
  local name=$1 program=$2 caption=$3 close=$4 log="$artifacts/$1_exception.log"
  (cd "$work/run" && exec "./$program") >"$log" 2>&1 &
  app_pid=$!
  wait_window "$caption" "the window of $program" 60 >/dev/null
  sleep 0.5
  kill -SEGV "$app_pid"
  local box
  box=$(wait_window "^Processor exception$" "the exception box of $program")
  [ -z "$({ xdotool search --onlyvisible --name "$caption" 2>/dev/null || true; } | head -n1)" ] ||
    fail "the window of $program stayed beside the box"
  sleep 0.5
  import -window root "$artifacts/$name.png"
  grep -qx "Processor exception: Segmentation fault (SIGSEGV)" "$log" || fail "no exception line from $program"
  if [ "$close" = ok ]; then
    xdotool windowfocus --sync "$box" key Return
  else
    "$close_window" "$box"
  fi
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq $((128 + 11)) ] || fail "$program ended with status $status"
  echo "$program: box shown (screenshot $artifacts/$name.png), status $status"
}

crash_and_close vantorin vantorin "^Vantorin V3.0.2$" ok
crash_and_close vantorin_view vantorin-view "^Load Profile$" closebox
echo "PASS"
