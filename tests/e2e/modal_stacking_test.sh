#!/usr/bin/env bash
# Starts Vantorin under Xvfb and openbox and opens modal windows: Help over
# the main window, then the "Invalid Profile" box over the profile view. Each
# modal window is transient for the window it was opened from
# (WM_TRANSIENT_FOR), and a click on the main window, whose buttons are dead
# meanwhile, leaves the modal window in front of it (_NET_CLIENT_LIST_STACKING).
# Screenshots after each click.
# Usage: modal_stacking_test.sh RUN_FOLDER CLOSE_WINDOW_TOOL ARTIFACT_FOLDER
run_folder=$1 close_window=$2 artifacts=$3
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb openbox xdotool xprop xwininfo import

# Client-area offsets: the main window's Help and Load buttons, a spot on the
# main window's left edge that neither Help nor the view covers, and the
# middle of the Invalid Profile box's OK button.
readonly help_x=418 help_y=49 load_x=338 load_y=19 free_x=10 free_y=100 ok_x=179 ok_y=95

mkdir -p "$artifacts"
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
active_is() { [ "$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p' | xargs printf '%d\n')" = "$1" ]; }
# Click the main window where nothing covers it; the window manager makes it
# active, and the modal windows must stay in front of it.
click_main() {
  e2e_click "$main" "$free_x" "$free_y"
  e2e_wait_until 5 "the click did not reach the main window" active_is "$main"
  sleep 0.3  # a restacking, if any, comes with the activation
  shot="$artifacts/modal_stacking_$1.png"
  import -window root "$shot"
}

main=$(e2e_wait_main_window)
shot="(none yet)"

e2e_click "$main" "$help_x" "$help_y"
help=$(e2e_wait_window 10 "the help window" '^HELP Vantorin 2010 V3.0.2$')
click_main help
check_above "$help" "the help window" "$main" "the main window"
check_transient "$help" "the help window" "$main" "the main window"
"$close_window" "$help"
e2e_wait_no_window 10 "the help window" '^HELP Vantorin'

e2e_click "$main" "$load_x" "$load_y"
requester=$(e2e_wait_window 10 "the requester" '^Profile Load$')
e2e_answer_requester "$requester" "$E2E_WORK/run/data/broken.css"
box=$(e2e_wait_window 10 "the Invalid Profile box" '^Invalid Profile$')
view=$(e2e_wait_window 10 "the profile view" '^Vantorin View$')
click_main invalid_profile
check_above "$box" "the Invalid Profile box" "$view" "the profile view"
check_above "$view" "the profile view" "$main" "the main window"
check_transient "$box" "the Invalid Profile box" "$view" "the profile view"
check_transient "$view" "the profile view" "$main" "the main window"
e2e_click "$box" "$ok_x" "$ok_y"
e2e_wait_no_window 10 "the Invalid Profile box" '^Invalid Profile$'
"$close_window" "$view"
e2e_wait_no_window 10 "the profile view" '^Vantorin View'

"$close_window" "$main"
e2e_expect_exit "$E2E_APP_PID" 0 "Vantorin" "$artifacts/modal_stacking.log"
echo "PASS"
