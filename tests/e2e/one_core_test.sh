#!/usr/bin/env bash
# Starts Vantorin in a copy of its run folder under Xvfb, opens the verify
# window, runs a 1-core test with the mouse, waits until core 1's result field
# turns green and keeps a screenshot. Then saves the result under typed names,
# loads the saved profile through the requester, keeps a screenshot of the
# profile view and closes it, and closes the main window, which must end the
# program with status 0.
# Usage: one_core_test.sh RUN_FOLDER CLOSE_WINDOW_TOOL ARTIFACT_FOLDER
set -euo pipefail
run_folder=$1 close_window=$2 artifacts=$3

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# Client-area offsets of the gadgets (main window: the 1-core and Verify
# buttons; verify window: the middle of core 1's result field).
readonly core1_x=80 core1_y=19
readonly verify_x=338 verify_y=79
readonly result1_x=200 result1_y=15
# Main window: the Load and Save buttons.
readonly load_x=338 load_y=19
readonly save_x=418 save_y=19

work=$(mktemp -d)
xvfb_pid="" app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp -r "$run_folder"/. "$work/run"
mkdir -p "$work/run/data" "$artifacts"

# A free display number, chosen by the server itself.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM

(cd "$work/run" && exec ./vantorin) >"$artifacts/vantorin.log" 2>&1 &
app_pid=$!

# Wait for the program's final caption (start-up includes the system tool).
# xdotool search fails while nothing matches.
wait_window() {  # caption pattern (xdotool regex), what it is, tenths of a second to wait
  local found=""
  for _ in $(seq "${3:-100}"); do
    found=$({ xdotool search --onlyvisible --name "$1" 2>/dev/null || true; } | head -n1)
    [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] || { echo "FAIL: $2 did not open" >&2; return 1; }
  echo "$found"
}
main_window=$(wait_window "^Vantorin V3.0.2$" "the main window" 600)
sleep 0.5

origin() { xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}'; }
click() {
  local window=$1 dx=$2 dy=$3 x y
  read -r x y < <(origin "$window")
  xdotool mousemove --sync $((x + dx)) $((y + dy)) click 1
}

click "$main_window" "$verify_x" "$verify_y"
verify_window=$(wait_window "^Vantorin V3.0.2 - Verify$" "the verify window")

click "$main_window" "$core1_x" "$core1_y"

# Core 1's result field turns pure green once the test has completed.
read -r vx vy < <(origin "$verify_window")
shot="$artifacts/one_core_test.png"
green=""
for _ in $(seq 120); do
  sleep 1
  import -window root "$shot"
  pixel=$(convert "$shot" -format "%[pixel:p{$((vx + result1_x)),$((vy + result1_y))}]" info:)
  case "$pixel" in
    "srgb(0,255,0)" | "lime") green=yes; break ;;
  esac
done
[ -n "$green" ] || { echo "FAIL: core 1 never turned green (last pixel: $pixel)"; exit 1; }
# The completion shows the buttons again a second later; keep that view.
sleep 1.5
import -window root "$shot"
echo "core 1 verified green; screenshot: $shot"

# Save under typed names: the user field has the focus when the dialog opens;
# every typed character is one change, so OK is enabled, reached by Tab.
# The Save button as it shows before the acknowledgement flashes "OK" on it.
save_button_shot() {
  local x y
  read -r x y < <(origin "$main_window")
  import -window root -crop "60x16+$((x + save_x - 30))+$((y + save_y - 8))" "$1"
}
click "$main_window" "$save_x" "$save_y"
names=$(wait_window "^User Name And Test Name" "the name dialog")
xdotool mousemove --sync 5 5  # off the button, so that it shows no hover
sleep 0.3
save_button_shot "$work/save_before.png"
xdotool windowfocus --sync "$names"
xdotool type --delay 20 "Quendrel"
xdotool key Tab
xdotool type --delay 20 "e2e run"
sleep 0.3
import -window root "$artifacts/name_dialog.png"
xdotool key Tab space
profile=""
for _ in $(seq 100); do
  profile=$(find "$work/run/data" -name 'Quendrel_e2e run__*.css' | head -n1)
  [ -n "$profile" ] && break
  sleep 0.1
done
[ -n "$profile" ] || { echo "FAIL: no profile saved: $(ls "$work/run/data")"; exit 1; }
[ -z "$(find "$work/run/data" -name '*.tmp')" ] || { echo "FAIL: the temporary file was left"; exit 1; }
# The acknowledgement (3.75 s) must be seen on the screen: "OK" for 250 ms of
# every 375 ms.
flashed=""
for _ in $(seq 12); do
  save_button_shot "$work/save_now.png"
  if ! compare -metric AE "$work/save_before.png" "$work/save_now.png" null: 2>/dev/null; then
    flashed=yes
    cp "$work/save_now.png" "$artifacts/save_flash.png"
    break
  fi
  sleep 0.1
done
[ -n "$flashed" ] || { echo "FAIL: the Save button never showed its acknowledgement"; exit 1; }
sleep 4

# Load it again: its path typed into the requester.
click "$main_window" "$load_x" "$load_y"
requester=$(wait_window "^Profile Load$" "the requester")
xdotool windowfocus --sync "$requester"
xdotool type --delay 10 "$profile"
xdotool key Return
view=$(wait_window "^Vantorin View  -  Test Name  << e2e run >>$" "the profile view with the test name")
sleep 0.5
view_shot="$artifacts/profile_view.png"
import -window root "$view_shot"
echo "profile $(basename "$profile") shown; screenshot: $view_shot"
"$close_window" "$view"
for _ in $(seq 100); do
  [ -z "$({ xdotool search --onlyvisible --name '^Vantorin View' 2>/dev/null || true; } | head -n1)" ] && break
  sleep 0.1
done

"$close_window" "$main_window"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || { echo "FAIL: the program ended with status $status"; exit 1; }
echo "PASS"
