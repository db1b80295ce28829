#!/usr/bin/env bash
# Clicks that wait in the queue start one test, not one each. Under Xvfb:
# opens Verify, runs a 1-core test, saves it under typed names, and while
# "OK" flashes on Save (the program sleeps between its pumps) clicks the
# 2-core button again and again. Then exactly one 2-core test must run: cores
# 1 and 2 end green, the panel shows again, and the processor time of the
# 2-core phase is that of two kernel runs, not four or more (measured against
# the 1-core test's). Closing the main window must end the program with 0.
# Usage: queued_clicks_test.sh RUN_FOLDER CLOSE_WINDOW_TOOL ARTIFACT_FOLDER
set -euo pipefail
run_folder=$1 close_window=$2 artifacts=$3
# shellcheck source=e2e_common.sh
. "$(dirname "$0")/e2e_common.sh"
require_tools Xvfb xdotool import convert

# Client-area offsets: main window's 1-core, 2-core, Verify and Save
# buttons; verify window's result fields of cores 1 and 2.
readonly core1_x=80 core1_y=19 core2_x=220 core2_y=19
readonly verify_x=338 verify_y=79 save_x=418 save_y=19
readonly result_x=200 result1_y=15 result2_y=38

mkdir -p "$artifacts"
start_xvfb
start_vantorin "$run_folder" "$artifacts/queued_clicks.log"
main_window=$(wait_window "^Vantorin V3.0.2$" "the main window" 600)
sleep 0.5
click "$main_window" "$verify_x" "$verify_y"
verify_window=$(wait_window "^Vantorin V3.0.2 - Verify$" "the verify window")

shot="$work/shot.png"
# Waits until a core's result field shows its verdict, green or red, and
# prints that colour; fails when none shows within the time.
wait_verdict() {  # seconds, result field y offset
  local end=$((SECONDS + $1)) colour=""
  while [ "$SECONDS" -lt "$end" ]; do
    sleep 0.2
    import -window root "$shot"
    colour=$(pixel "$shot" "$verify_window" "$result_x" "$2")
    case "$colour" in "srgb(0,255,0)" | lime | "srgb(255,0,0)" | red) echo "$colour"; return 0 ;; esac
  done
  echo "$colour"
  return 1
}

before=$(cpu_ticks "$app_pid")
click "$main_window" "$core1_x" "$core1_y"
colour=$(wait_verdict 120 "$result1_y") || { echo "FAIL: the 1-core test never ended ($colour)"; exit 1; }
is_green "$colour" || { echo "FAIL: core 1 is $colour after the 1-core test"; exit 1; }
one_core=$(($(cpu_ticks "$app_pid") - before))
sleep 1.5  # the completion shows the buttons again a second later

before=$(cpu_ticks "$app_pid")
click "$main_window" "$save_x" "$save_y"
names=$(wait_window "^User Name And Test Name" "the name dialog")
xdotool windowfocus --sync "$names"
xdotool type --delay 20 "Quendrel"
xdotool key Tab
xdotool type --delay 20 "queued"
xdotool key Tab space
for _ in $(seq 100); do
  [ -n "$(find "$work/run/data" -name 'Quendrel_queued__*.css')" ] && break
  sleep 0.05
done
[ -n "$(find "$work/run/data" -name 'Quendrel_queued__*.css')" ] || { echo "FAIL: no profile saved"; exit 1; }
# The profile is written: the flashes (3.75 s) run now. Twelve clicks, a
# quarter of a second apart, all while the button panel shows.
click "$main_window" "$core2_x" "$core2_y" --repeat 12 --delay 250

# Core 2's field is white until the 2-core test ends.
colour=$(wait_verdict 120 "$result2_y") || { echo "FAIL: the 2-core test never ended ($colour)"; exit 1; }
# A second test, had one been queued, would reset the fields to white now.
sleep 3
import -window root "$artifacts/queued_clicks.png"
for y in "$result1_y" "$result2_y"; do
  colour=$(pixel "$artifacts/queued_clicks.png" "$verify_window" "$result_x" "$y")
  is_green "$colour" || { echo "FAIL: a result field is $colour after the 2-core test"; exit 1; }
done
two_core=$(($(cpu_ticks "$app_pid") - before))
echo "processor time: 1-core test $one_core ticks, 2-core phase $two_core ticks"
# One 2-core test runs the kernel twice; a second start over it, four times.
[ "$two_core" -lt $((3 * one_core)) ] || { echo "FAIL: more than one 2-core test ran"; exit 1; }
echo "one 2-core test, cores 1 and 2 green; screenshot: $artifacts/queued_clicks.png"

close_main_window "$close_window" "$main_window"
echo "PASS"
