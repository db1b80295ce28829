#!/usr/bin/env bash
# Starts Vantorin in a copy of its run folder under Xvfb, once without a
# window manager and once under openbox. Each time: the main and verify
# windows cover their outer sizes exactly, Verify brings the verify window
# to the front, and no window shows a strip of another colour along an edge.
# Under openbox the verify window offers no minimise, and a minimise forced
# on it never loses it: Verify brings it back. The layer's own frameless
# window, made after a titled one, keeps its size (e2e_layer_windows, beside
# the close-box tool).
# Usage: window_manager_test.sh RUN_FOLDER CLOSE_WINDOW_TOOL ARTIFACT_FOLDER
run_folder=$1 close_window=$2 artifacts=$3
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb openbox xdotool xprop xwininfo import convert

e2e_begin "$artifacts"
e2e_start_xvfb

fail() { e2e_fail "($wm) $*"; }

# Frame widths: left right top bottom (none without a window manager).
frame() {
  local extents
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',') || true
  echo "${extents:-0 0 0 0}"
}
active() {
  if [ "$wm" = openbox ]; then
    xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p' | xargs printf '%d\n'
  else
    xdotool getwindowfocus
  fi
}
active_is() { [ "$(active)" = "$1" ]; }

# Whether the window with its frame is width x height; sets the caller's
# x y w h (client area) and l r t b (frame).
outer_is() {  # window, width, height
  local extents
  e2e_geometry "$1" || return 1
  x=$E2E_X y=$E2E_Y w=$E2E_W h=$E2E_H
  extents=$(frame "$1")
  read -r l r t b <<<"$extents"
  [ $((w + l + r)) -eq "$2" ] && [ $((h + t + b)) -eq "$3" ]
}
check_outer() {  # window, what, width, height
  local x=0 y=0 w=0 h=0 l=0 r=0 t=0 b=0
  # The window fits its client area once the window manager's frame is
  # known; on a busy machine that takes a moment.
  e2e_poll 30 outer_is "$1" "$3" "$4" ||
    fail "$2 is $((w + l + r))x$((h + t + b)) with its frame ($w x $h inside), not $3x$4 (waited $E2E_WAITED s)"
}

# The mean colour of each outermost pixel line of the client area against
# the band a few pixels further in: a strip of another colour stands out
# from the smooth backgrounds.
# mean CROP [FORMAT]: the crop's mean colour (0 to 255), then FORMAT.
mean() { convert "$shot" -crop "$1" +repage -format "%[fx:int(255*mean.r)] %[fx:int(255*mean.g)] %[fx:int(255*mean.b)]${2:-}\n" info:; }
edges_whole() {  # window, what; a strip's description in fault
  local x y w h edge line band r1 g1 b1 r2 g2 b2 d
  e2e_geometry "$1" || return 1
  x=$E2E_X y=$E2E_Y w=$E2E_W h=$E2E_H
  shot="$artifacts/window_manager_${wm}_${2// /_}.png"
  import -window root "$shot"
  for edge in left right top bottom; do
    case $edge in
      left) line="1x$h+$x+$y" band="4x$h+$((x + 2))+$y" ;;
      right) line="1x$h+$((x + w - 1))+$y" band="4x$h+$((x + w - 6))+$y" ;;
      top) line="${w}x1+$x+$y" band="${w}x4+$x+$((y + 2))" ;;
      bottom) line="${w}x1+$x+$((y + h - 1))" band="${w}x4+$x+$((y + h - 6))" ;;
    esac
    read -r r1 g1 b1 < <(mean "$line")
    # The band's mean and its largest channel difference from the line's.
    read -r r2 g2 b2 d < <(mean "$band" " %[fx:max(abs($r1-int(255*mean.r)),max(abs($g1-int(255*mean.g)),abs($b1-int(255*mean.b))))]")
    [ "$d" -le 12 ] || {
      fault="$2: a strip along the $edge edge ($r1,$g1,$b1 against $r2,$g2,$b2); see $shot"
      return 1
    }
  done
}
# A window still being painted may show one for a moment: only a strip that
# stays counts.
check_edges() {  # window, what
  local fault="no look at it succeeded"
  e2e_wait_painted 60 "($wm) $2" "$1"
  e2e_poll 20 edges_whole "$1" "$2" || fail "$fault (waited $E2E_WAITED s)"
}

run_case() {
  wm=$1
  local main verify
  E2E_WM_PID=""
  if [ "$wm" = openbox ]; then e2e_start_openbox; fi
  e2e_start_vantorin "$run_folder" "$artifacts/window_manager_${wm}.log"
  main=$(e2e_wait_main_window)
  check_outer "$main" "the main window" 480 510
  check_edges "$main" "main window"

  verify=$(e2e_open_verify "$main")
  check_outer "$verify" "the verify window" 438 620
  e2e_poll 30 active_is "$verify" || fail "the verify window opened behind the active window $(active) (waited $E2E_WAITED s)"
  check_edges "$verify" "verify window"

  if [ "$wm" = openbox ]; then
    ! xprop -id "$verify" _NET_WM_ALLOWED_ACTIONS | grep -q MINIMIZE ||
      fail "the verify window can be minimised: $(xprop -id "$verify" _NET_WM_ALLOWED_ACTIONS)"
    # Forced on it anyway, a minimise either is refused or counts as its
    # close box: Verify then shows it again. A refused minimise leaves nothing
    # to wait for, but openbox takes requests in turn: once it has made the
    # main window active as asked afterwards, it has dealt with the minimise.
    xdotool windowminimize "$verify"
    xdotool windowactivate "$main"
    e2e_poll 60 active_is "$main" || fail "openbox never made the main window active (active: $(active); waited $E2E_WAITED s)"
    e2e_click_until 60 "($wm) the minimised verify window is lost" "$main" "$E2E_VERIFY_X" "$E2E_VERIFY_Y" e2e_viewable "$verify"
  fi

  e2e_close_vantorin "$main" "$close_window" "$artifacts/window_manager_${wm}.log"
  layer_case
  [ -z "$E2E_WM_PID" ] || e2e_stop "$E2E_WM_PID"
  echo "$wm: windows whole, verify window active and never lost, frameless window of its size"
}

# The frameless window expects no frame, whatever frame the titled window
# before it was given.
layer_case() {
  local titled frameless
  "$(dirname "$close_window")/e2e_layer_windows" >"$artifacts/window_manager_${wm}_layer.log" 2>&1 &
  E2E_APP_PID=$!
  e2e_track "$E2E_APP_PID"
  titled=$(e2e_wait_window 60 "the layer's titled window" '^Layer titled$')
  check_outer "$titled" "the layer's titled window" 300 200
  # This program waits for its events and never pumps, so none is dropped;
  # a second close box here would end it before its frameless window is seen.
  "$close_window" "$titled"
  frameless=$(e2e_wait_window 60 "the layer's frameless window" '^Layer frameless$')
  check_outer "$frameless" "the layer's frameless window" 200 100
  import -window root "$artifacts/window_manager_${wm}_frameless_window.png"
  e2e_close_vantorin "$frameless" "$close_window" "$artifacts/window_manager_${wm}_layer.log"
}

run_case none
run_case openbox
echo "PASS"
