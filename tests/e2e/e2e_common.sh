# shellcheck shell=bash
# Helpers of the end-to-end scripts, sourced by them: the tools check, a
# scratch folder cleaned on exit, Xvfb on a display it chooses itself,
# Vantorin started in a copy of its run folder, windows found by caption,
# clicks at client offsets and screenshot pixels.

# Exits with status 77 (skipped) when one of the tools is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}

work=$(mktemp -d)
xvfb_pid="" app_pid=""
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number, chosen by the server itself; sets DISPLAY.
start_xvfb() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  unset QT_QPA_PLATFORM
}

# Starts Vantorin in "$work/run", a copy of its run folder; its output goes
# to the given log.
start_vantorin() {  # run folder, log file
  cp -r "$1"/. "$work/run"
  mkdir -p "$work/run/data"
  (cd "$work/run" && exec ./vantorin) >"$2" 2>&1 &
  app_pid=$!
}

# Prints the first visible window whose caption matches (xdotool regex).
wait_window() {  # caption pattern, what it is, tenths of a second to wait
  local found=""
  for _ in $(seq "${3:-100}"); do
    found=$({ xdotool search --onlyvisible --name "$1" 2>/dev/null || true; } | head -n1)
    [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] || { echo "FAIL: $2 did not open" >&2; return 1; }
  echo "$found"
}

origin() { xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}'; }

# Clicks a window's client offset; further xdotool click options may follow
# (--repeat N --delay MS).
click() {
  local window=$1 dx=$2 dy=$3 x y
  shift 3
  read -r x y < <(origin "$window")
  xdotool mousemove --sync $((x + dx)) $((y + dy)) click "$@" 1
}

# The colour of a window's client offset in a screenshot of the whole screen.
pixel() {  # screenshot, window, dx, dy
  local x y
  read -r x y < <(origin "$2")
  convert "$1" -format "%[pixel:p{$((x + $3)),$((y + $4))}]" info:
}

is_green() { [ "$1" = "srgb(0,255,0)" ] || [ "$1" = "lime" ]; }

# Processor time of a process so far, in clock ticks (user plus system).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Presses the main window's close box, which must end the program with 0.
close_main_window() {  # close-window tool, main window
  local status=0
  "$1" "$2"
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || { echo "FAIL: the program ended with status $status"; exit 1; }
}
