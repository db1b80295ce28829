#!/usr/bin/env bash
# End to end: the real Vantorin View under Xvfb. xdotool types a saved
# profile's path into its requester; the report must appear beside the
# profile, byte for byte, and the desktop opener (a stand-in on PATH that
# records its argument) must be asked to show it. Then, with an opener that
# fails, the report is still written, the viewer names it on standard error
# and in its box, and ends with status 0 once the box's OK is pressed.
# Usage: viewer_e2e.sh VIEWER_PROGRAM FIXTURE_FOLDER (tests/data) ARTIFACT_FOLDER
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
viewer=$1 data=$2 artifacts=$3
e2e_require Xvfb xdotool
e2e_begin "$artifacts"
work=$E2E_WORK

mkdir -p "$work/bin" "$work/profiles"
profile="$work/profiles/night run.css"
cp "$data/sample.css" "$profile"
cat >"$work/bin/xdg-open" <<'OPENER'
#!/bin/sh
printf '%s' "$1" >"$OPENED_FILE.part" && mv "$OPENED_FILE.part" "$OPENED_FILE"
OPENER
chmod +x "$work/bin/xdg-open"

e2e_start_xvfb
export PATH="$work/bin:$PATH" OPENED_FILE="$work/opened"

e2e_log "$work/viewer.out"
"$viewer" >"$work/viewer.out" 2>&1 &
viewer_pid=$!
e2e_track "$viewer_pid"

window=$(e2e_wait_window 60 "the requester" '^Load Profile$')
e2e_answer_until 60 "the viewer did not end after the requester" "$window" "$profile" e2e_ended "$viewer_pid"

e2e_expect_exit "$viewer_pid" 0 "the viewer" "$work/viewer.out"

cmp -s "$profile.html" "$data/sample.css.html" || e2e_fail "the report is missing or differs from sample.css.html"
# The opener runs detached and may finish after the viewer has ended.
e2e_wait_until 30 "the opener was not started" test -e "$work/opened"
expected="file://$(printf '%s' "$profile.html" | sed 's/ /%20/g')"
[[ $(cat "$work/opened") == "$expected" ]] || e2e_fail "the opener got '$(cat "$work/opened")', not '$expected'"
echo "PASS: report written and handed to the opener"

# The middle of the box's OK button (75 x 23), from its client area, where
# the button's top-left corner shows at (192, 124).
readonly BOX_OK_X=229 BOX_OK_Y=135
printf '#!/bin/sh\nexit 1\n' >"$work/bin/xdg-open"
rm -f "$profile.html"
e2e_log "$work/viewer_not_shown.out"
"$viewer" >"$work/viewer_not_shown.out" 2>&1 &
viewer_pid=$!
e2e_track "$viewer_pid"

window=$(e2e_wait_window 60 "the requester" '^Load Profile$')
e2e_answer_until 60 "the viewer showed no box after the requester" "$window" "$profile" \
  e2e_window_shown '^Report Not Shown$'
box=$E2E_WINDOW
e2e_wait_painted 30 "the box" "$box"
import -window root "$artifacts/viewer_report_not_shown.png"
cmp -s "$profile.html" "$data/sample.css.html" || e2e_fail "no report, or not the whole report, while the box shows"
said=$(head -n2 "$work/viewer_not_shown.out")
[[ $said == "No program could show the report. It is saved as:"$'\n'"$profile.html" ]] ||
  e2e_fail "standard error said '$said'"
e2e_click_until 60 "the viewer did not end after the box's OK" "$box" "$BOX_OK_X" "$BOX_OK_Y" e2e_ended "$viewer_pid"
e2e_expect_exit "$viewer_pid" 0 "the viewer with no working opener" "$work/viewer_not_shown.out"
echo "PASS: with no working opener, the report is named on standard error and in a box" \
  "(screenshot $artifacts/viewer_report_not_shown.png)"
