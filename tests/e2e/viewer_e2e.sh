#!/usr/bin/env bash
# End to end: the real Vantorin View under Xvfb. xdotool types a saved
# profile's path into its requester; the report must appear beside the
# profile, byte for byte, and the desktop opener (a stand-in on PATH that
# records its argument) must be asked to show it.
# Arguments: the vantorin-view program, the fixture folder (tests/data).
set -euo pipefail
viewer=$1
data=$2

work=$(mktemp -d)
xvfb_pid=
viewer_pid=
cleanup() {
  [[ -n $viewer_pid ]] && kill "$viewer_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/bin" "$work/profiles" "$work/runtime"
chmod 700 "$work/runtime"
profile="$work/profiles/night run.css"
cp "$data/sample.css" "$profile"
cat >"$work/bin/xdg-open" <<'OPENER'
#!/bin/sh
printf '%s' "$1" >"$OPENED_FILE.part" && mv "$OPENED_FILE.part" "$OPENED_FILE"
OPENER
chmod +x "$work/bin/xdg-open"

# A display of its own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
export PATH="$work/bin:$PATH" OPENED_FILE="$work/opened" XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM

"$viewer" >"$work/viewer.out" 2>&1 &
viewer_pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Load Profile$' | head -n 1) ||
  fail "the requester did not appear"
xdotool windowfocus --sync "$window"
xdotool type --delay 10 "$profile"
xdotool key Return

status=0
wait "$viewer_pid" || status=$?
viewer_pid=
[[ $status -eq 0 ]] || fail "the viewer ended with status $status: $(cat "$work/viewer.out")"

cmp -s "$profile.html" "$data/sample.css.html" || fail "the report is missing or differs from sample.css.html"
for _ in $(seq 100); do [[ -e $work/opened ]] && break; sleep 0.1; done
expected="file://$(printf '%s' "$profile.html" | sed 's/ /%20/g')"
[[ -e $work/opened ]] || fail "the opener was not started"
[[ $(cat "$work/opened") == "$expected" ]] || fail "the opener got '$(cat "$work/opened")', not '$expected'"
echo "PASS: report written and handed to the opener"
