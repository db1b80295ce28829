#!/usr/bin/env bash
# Starts Vantorin in a copy of its run folder under Xvfb, opens the verify
# window, runs a 1-core test with the mouse, waits until core 1's result field
# turns green and keeps a screenshot. Then saves the result under typed names,
# loads the saved profile through the requester, keeps a screenshot of the
# profile view and closes it, and closes the main window, which must end the
# program with status 0.
# Usage: one_core_test.sh RUN_FOLDER CLOSE_WINDOW_TOOL ARTIFACT_FOLDER WATCH_CHANGE_TOOL
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
run_folder=$1 close_window=$2 artifacts=$3 watch_change=$4
e2e_require Xvfb xdotool xwininfo import convert compare

# Client-area offset of the main window's Load button.
readonly load_x=338 load_y=19

e2e_begin "$artifacts"
work=$E2E_WORK
e2e_start_xvfb
e2e_start_vantorin "$run_folder" "$artifacts/vantorin.log"

# The Save button as it shows now (60 x 16 around its middle).
save_button_shot() {
  e2e_geometry "$main_window" || return 1
  import -window root -crop "60x16+$((E2E_X + E2E_SAVE_X - 30))+$((E2E_Y + E2E_SAVE_Y - 8))" +repage "$1"
}
# Succeeds when two pictures are the same, fails when they differ; an error
# of compare itself (status 2) ends the test.
same_picture() {
  local status=0
  compare -metric AE "$1" "$2" null: 2>/dev/null || status=$?
  ((status < 2)) || e2e_fail "compare could not read $1 or $2"
  return "$status"
}

main_window=$(e2e_wait_main_window)
verify_window=$(e2e_open_verify "$main_window")

# Core 1's result field turns pure green once the test has completed.
e2e_run_one_core "$main_window" "$verify_window"
shot="$artifacts/one_core_test.png"
import -window root "$shot"
echo "core 1 verified green; screenshot: $shot"

# Save under typed names: every typed character is one change, so OK is
# enabled, reached by Tab.
names=$(e2e_open_name_dialog "$main_window")
# Off the button, so that it shows no hover; the acknowledgement, "OK"
# flashed on it, is watched for once the button has settled.
xdotool mousemove 5 5
save_button_shot "$work/save_before.png"
settled() {
  save_button_shot "$work/save_now.png"
  same_picture "$work/save_before.png" "$work/save_now.png" || {
    mv "$work/save_now.png" "$work/save_before.png"
    return 1
  }
}
e2e_wait_until 30 "the Save button kept changing" settled
e2e_type_names "$names" Quendrel "e2e run"
import -window root "$artifacts/name_dialog.png"

# The acknowledgement (3.75 s) must be seen on the screen: "OK" for 250 ms of
# every 375 ms. A screenshot program started per look takes a second or more
# on a busy machine, so one watcher looks all the time, from before OK is
# pressed.
"$watch_change" "$main_window" $((E2E_SAVE_X - 30)) $((E2E_SAVE_Y - 8)) 60 16 60 "$work/save_flash.ppm" \
  >"$work/watch.out" 2>&1 &
watcher=$!
e2e_track "$watcher"
watcher_ready() {
  grep -qx ready "$work/watch.out" && return 0
  ! e2e_ended "$watcher" || e2e_fail "the watcher ended: $(cat "$work/watch.out")"
  return 1
}
e2e_wait_until 30 "the watcher did not start" watcher_ready
e2e_confirm_names "$names"

e2e_wait_file 60 "no profile was saved" "$work/run/data" 'Quendrel_e2e run__*.css'
profile=$E2E_FILE
[[ -z $(find "$work/run/data" -name '*.tmp') ]] || e2e_fail "the temporary file was left"
watch_status=0
wait "$watcher" || watch_status=$?
e2e_untrack "$watcher"
((watch_status == 0)) || e2e_fail "the Save button never showed its acknowledgement: $(cat "$work/watch.out")"
convert "$work/save_flash.ppm" "$artifacts/save_flash.png"

# Load it again: its path typed into the requester. A click during the
# flashes may be dropped; it is then repeated.
requester=$(e2e_click_open "$main_window" "$load_x" "$load_y" "the requester" '^Profile Load$')
e2e_answer_until 60 "the profile view with the test name did not open" "$requester" "$profile" \
  e2e_window_shown '^Vantorin View  -  Test Name  << e2e run >>$'
view=$E2E_WINDOW
view_shot="$artifacts/profile_view.png"
import -window root "$view_shot"
echo "profile $(basename "$profile") shown; screenshot: $view_shot"
e2e_close_until 60 "the profile view did not close" "$close_window" "$view" e2e_no_window '^Vantorin View'

e2e_close_vantorin "$main_window" "$close_window" "$artifacts/vantorin.log"
echo "PASS"
