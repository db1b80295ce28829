#!/usr/bin/env bash
# Starts Vantorin under Xvfb and openbox and opens modal windows: Help over
# the main window, then the "Invalid Profile" box over the profile view. Each
# modal window is transient for the window it was opened from
# (WM_TRANSIENT_FOR), and a click on the main window, whose buttons are dead
# meanwhile, leaves the modal window in front of it (_NET_CLIENT_LIST_STACKING).
# Help, opened again, ends from the keyboard: Tab out of its text, then Space.
# Screenshots after each click, and of Help before the keys.
# Usage: modal_stacking_test.sh RUN_FOLDER CLOSE_WINDOW_TOOL ARTIFACT_FOLDER
run_folder=$1 close_window=$2 artifacts=$3
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb openbox xdotool xprop xwininfo import

# Client-area offsets: the main window's Help and Load buttons, a spot on the
# main window's left edge that neither Help nor the view covers, and the
# middle of the Invalid Profile box's OK button.
readonly help_x=418 help_y=49 load_x=338 load_y=19 free_x=10 free_y=100 ok_x=179 ok_y=95

e2e_begin "$artifacts"
e2e_start_xvfb
e2e_start_openbox
e2e_start_vantorin "$run_folder" "$artifacts/modal_stacking.log"
printf 'not a profile\n' >"$E2E_WORK/run/data/broken.css"

# The window a window is transient for, in decimal; empty when none.
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p' | xargs -r printf '%d\n'; }
# Where a window stands in the stacking order, bottom first.
stack_place() {
  xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr ',' '\n' | xargs -n1 printf '%d\n' |
    grep -nx "$1" | cut -d: -f1
}
above() { (($(stack_place "$1") > $(stack_place "$2"))); }
check_transient() {  # window, what, owner, owner's name
  [ "$(transient_for "$1")" = "$3" ] || fail_with "$2 is not transient for $4: $(xprop -id "$1" WM_TRANSIENT_FOR)"
}
check_above() {  # window, what, other, other's name
  above "$1" "$3" || fail_with "$2 is below $4: $(xprop -root _NET_CLIENT_LIST_STACKING)"
}
fail_with() { e2e_fail "$* (see $shot)"; }
active() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p' | xargs printf '%d\n'; }
active_is() { [ "$(active)" = "$1" ]; }
active_is_not() { ! active_is "$1"; }
# Every look for two seconds at least finds COMMAND true.
stays() {  # command...
  local until=$((SECONDS + 3))
  while ((SECONDS < until)); do
    "$@"
    sleep 0.1
  done
}
# Click the main window where nothing covers it. The program ignores the
# click while a modal window is up; openbox makes the main window active and
# raises it, and the modal windows must stay in front of it. Openbox raises
# in the same step as it focuses, so once the main window has become active
# (it was not before) the click has been dealt with; the stacking order is
# then watched a while, for a window manager that restacks a moment later.
click_main() {  # name of the screenshot, the check of the order
  e2e_wait_until 60 "the main window was still active before the click" active_is_not "$main"
  e2e_click "$main" "$free_x" "$free_y"
  e2e_wait_until 60 "the click did not make the main window active" active_is "$main"
  shot="$artifacts/modal_stacking_$1.png"
  import -window root "$shot"
  shift
  stays "$@"
}
help_on_top() { check_above "$help" "the help window" "$main" "the main window"; }
box_on_top() {
  check_above "$box" "the Invalid Profile box" "$view" "the profile view"
  check_above "$view" "the profile view" "$main" "the main window"
}

main=$(e2e_wait_main_window)
shot="(none yet)"

help=$(e2e_click_open "$main" "$help_x" "$help_y" "the help window" '^HELP Vantorin 2010 V3.0.2$')
click_main help help_on_top
check_transient "$help" "the help window" "$main" "the main window"
e2e_close_until 60 "the help window did not close" "$close_window" "$help" e2e_no_window '^HELP Vantorin'

help=$(e2e_click_open "$main" "$help_x" "$help_y" "the help window" '^HELP Vantorin 2010 V3.0.2$')
e2e_focus "$help" || e2e_fail "the help window never got the keyboard"
import -window root "$artifacts/modal_stacking_help_keys.png"
xdotool key Tab space
e2e_wait_no_window 60 "the help window, after Tab and Space," '^HELP Vantorin'

requester=$(e2e_click_open "$main" "$load_x" "$load_y" "the requester" '^Profile Load$')
e2e_answer_until 60 "the Invalid Profile box did not open after the requester" "$requester" \
  "$E2E_WORK/run/data/broken.css" e2e_window_shown '^Invalid Profile$'
box=$E2E_WINDOW
view=$(e2e_wait_window 60 "the profile view" '^Vantorin View$')
click_main invalid_profile box_on_top
check_transient "$box" "the Invalid Profile box" "$view" "the profile view"
check_transient "$view" "the profile view" "$main" "the main window"
e2e_click_until 60 "the Invalid Profile box did not close after OK" "$box" "$ok_x" "$ok_y" e2e_no_window '^Invalid Profile$'
e2e_close_until 60 "the profile view did not close" "$close_window" "$view" e2e_no_window '^Vantorin View'

e2e_close_vantorin "$main" "$close_window" "$artifacts/modal_stacking.log"
echo "PASS"
