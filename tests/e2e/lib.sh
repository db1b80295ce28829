# shellcheck shell=bash
# Shared parts of the end-to-end scripts; sourced, never run on its own.
#
# Set-up and processes
#   e2e_require TOOL...          skip the test (status 77) when a tool is missing
#   e2e_begin ARTIFACT_FOLDER    make the folder for screenshots and logs and, in
#                                it, a fresh work folder $E2E_WORK (SCRIPT.work)
#   e2e_fail MESSAGE...          report a failure on stderr and exit 1
#   e2e_log FILE                 a log whose end a failed run shows
#   e2e_start_xvfb               start Xvfb on a display it picks itself (-displayfd),
#                                export DISPLAY and a private XDG_RUNTIME_DIR; fail
#                                when it never answers
#   e2e_start_openbox            start openbox on that display and wait until it
#                                manages it; its pid in E2E_WM_PID; fail at once
#                                when it ends
#   e2e_start_vantorin RUN_FOLDER LOG [PROGRAM]
#                                start PROGRAM (vantorin) in $E2E_WORK/run, a fresh
#                                copy of RUN_FOLDER with a data folder; its output
#                                goes to LOG (shown on failure), its pid to E2E_APP_PID
#   e2e_expect_exit PID STATUS WHAT [LOG]
#                                wait for a started process (60 s at most); fail
#                                unless it ended with STATUS (showing the end of its LOG)
#   e2e_close_until SECONDS WHAT CLOSE_WINDOW_TOOL WINDOW COMMAND...
#                                press the window's close box, then wait for
#                                COMMAND to succeed; press it again when it has
#                                not after $E2E_CLICK_LOOK s; fail naming WHAT
#                                after SECONDS
#   e2e_close_vantorin WINDOW CLOSE_WINDOW_TOOL LOG
#                                press the main window's close box until the
#                                program has ended; fail unless with status 0
#   e2e_track PID                a process that cleanup ends (in reverse order)
#   e2e_untrack PID              one that has ended and been waited for
#   e2e_stop PID                 end a tracked process now and wait for it
#   e2e_cpu_ticks PID            processor time so far, in clock ticks, of every
#                                thread but the main one (which draws, flashes and
#                                takes the clicks; the test kernels run beside it)
#
# Waiting (every wait has a limit in seconds and names what it waits for; a
# look that fails, such as a search that meets a window closing meanwhile,
# means "not yet", never an answer)
#   e2e_poll SECONDS COMMAND...  run COMMAND every 0.1 s until it succeeds; status 1
#                                once SECONDS have passed; the time it really
#                                waited in E2E_WAITED (seconds, one decimal)
#   e2e_wait_until SECONDS WHAT COMMAND...
#                                the same, failing naming WHAT and that time
#   e2e_wait_window SECONDS WHAT PATTERN
#                                print the id of the first visible window whose
#                                name matches PATTERN (xdotool regex) once one shows
#   e2e_wait_no_window SECONDS WHAT PATTERN
#                                wait until no visible window's name matches PATTERN
#   e2e_wait_file SECONDS WHAT FOLDER NAME
#                                wait for a file matching NAME (find -name) below
#                                FOLDER; its path in E2E_FILE
#   e2e_windows PATTERN          look once for the visible windows whose name
#                                matches PATTERN; their ids in E2E_WINDOWS; fails
#                                when the look itself failed
#   e2e_window_shown PATTERN     succeed when a visible window's name matches
#                                PATTERN; its id in E2E_WINDOW
#   e2e_no_window PATTERN        succeed when a look found no such window
#   e2e_viewable WINDOW          succeed when the window is mapped and shown
#   e2e_focus WINDOW             give the window the keyboard focus; status 1 when
#                                it has not got it after 30 s
#
# Clicks on Vantorin's main window. Its timer's pumps take the oldest queued
# event off the queue unseen, so now and then a click is lost without a
# trace: a script clicks again until it sees what the click does.
#   e2e_click_until SECONDS WHAT WINDOW DX DY COMMAND...
#                                click there, then wait for COMMAND to succeed;
#                                click again when it has not after
#                                $E2E_CLICK_LOOK s; fail naming WHAT after SECONDS
#   e2e_click_open WINDOW DX DY WHAT PATTERN
#                                click there until a window whose name matches
#                                PATTERN shows (WHAT names it); print its id
#
# Windows and the screen (offsets from a window's client area, which stays
# right under a reparenting window manager)
#   e2e_client WINDOW            print the client area: x y width height; fails
#                                when the window is gone
#   e2e_click WINDOW DX DY [OPTION...]
#                                click there; OPTIONs go to xdotool click
#                                (--repeat N --delay MS)
#   e2e_pixel WINDOW DX DY [SCREENSHOT]
#                                print the colour there ("R,G,B", 0 to 255) on the
#                                screen now or in a screenshot of the whole screen
#   e2e_wait_pixel SECONDS WHAT WINDOW DX DY COLOUR...
#                                wait until it shows one of the COLOURs; the one
#                                seen in E2E_COLOUR
#   e2e_wait_green SECONDS WHAT WINDOW DX DY
#                                wait for a core's result field (named WHAT) to show
#                                its verdict; fail unless it is green
#   e2e_wait_painted SECONDS WHAT WINDOW
#                                wait until the window's client area shows more than
#                                one colour (the server's blank before its first paint)
#   e2e_wait_main_window         print the main window's id once start-up is done
#   e2e_press_verify MAIN        press the main window's Verify button once
#   e2e_open_verify MAIN         press Verify; print the verify window's id once it shows
#   e2e_run_one_core MAIN VERIFY run the first test of a run, on 1 core: wait until
#                                core 1's result field shows green, then for the
#                                button panel; the program's processor ticks from
#                                the click to the verdict in E2E_ONE_CORE_TICKS
#   e2e_open_name_dialog MAIN    press Save; print the name dialog's id once it shows
#   e2e_type_names DIALOG USER TEST
#                                type both names into the name dialog (not confirmed)
#   e2e_confirm_names DIALOG     once its OK is enabled, reach it by Tab and press it
#   e2e_answer_requester WINDOW PATH
#                                type a path into a file requester and confirm it
#   e2e_answer_until SECONDS WHAT WINDOW PATH COMMAND...
#                                answer it, then wait for COMMAND to succeed; answer
#                                again while it is still up and COMMAND has not
#                                after $E2E_CLICK_LOOK s; fail naming WHAT after SECONDS
#
# Sourcing it sets `set -eEuo pipefail` and traps: a command that fails
# unexpectedly is named with its line, and on exit the tracked processes are
# ended. A failed run first says what it holds: which tracked processes have
# ended, the last lines of every log, a screenshot of the screen, and where
# the artifact and work folders are; both are kept for a look afterwards.
set -eEuo pipefail

E2E_NAME=$(basename "$0" .sh)
E2E_ARTIFACTS="" E2E_WORK=""
e2e_pids=() e2e_logs=()

# Colours of the result fields and the button panel's face, for the scripts.
# shellcheck disable=SC2034
readonly E2E_GREEN="0,255,0" E2E_RED="255,0,0" E2E_FACE="245,245,245"
# Client-area offsets of the gadgets. Main window: the 1-core, Save and
# Verify buttons; verify window: the middle of core 1's result field.
# shellcheck disable=SC2034
readonly E2E_CORE1_X=80 E2E_CORE1_Y=19 E2E_SAVE_X=418 E2E_SAVE_Y=19 E2E_VERIFY_X=338 E2E_VERIFY_Y=79
# shellcheck disable=SC2034
readonly E2E_RESULT_X=200 E2E_RESULT1_Y=15
# Name dialog: the middle of its OK button's caption.
# shellcheck disable=SC2034
readonly E2E_NAMES_OK_X=412 E2E_NAMES_OK_Y=89
# Seconds to look for a click's effect before clicking again: far longer than
# the program takes on a busy machine, since a click that was only slow would
# act twice.
readonly E2E_CLICK_LOOK=10

e2e_begin() {
  E2E_ARTIFACTS=$1
  E2E_WORK=$E2E_ARTIFACTS/$E2E_NAME.work
  rm -rf "$E2E_WORK"
  mkdir -p "$E2E_WORK"
}

e2e_log() {
  local log
  for log in "${e2e_logs[@]}"; do [[ $log != "$1" ]] || return 0; done
  e2e_logs+=("$1")
}

# What a failed run holds, on stderr (ctest shows it with the test's output).
e2e_report() {
  local status=$1 pid state log shot
  echo "---- $E2E_NAME failed with status $status"
  for pid in "${e2e_pids[@]}"; do
    state=running
    e2e_ended "$pid" && state="has ENDED"
    echo "process $pid ($(cat "/proc/$pid/comm" 2>/dev/null || echo gone)): $state"
  done
  for log in "${e2e_logs[@]}"; do
    if [[ -s $log ]]; then
      echo "---- last lines of $log:"
      tail -n 25 "$log"
    else
      echo "---- $log: empty or missing"
    fi
  done
  if [[ -n $E2E_ARTIFACTS && -n ${DISPLAY:-} ]]; then
    shot=$E2E_ARTIFACTS/${E2E_NAME}_failure.png
    if timeout 30 import -window root "$shot" 2>/dev/null; then
      echo "screenshot at the failure: $shot"
    else
      echo "no screenshot at the failure: the display does not answer"
    fi
  fi
  [[ -z $E2E_ARTIFACTS ]] || echo "screenshots and logs: $E2E_ARTIFACTS; work folder: $E2E_WORK"
  echo "----"
}

e2e_on_exit() {
  local status=$? i
  trap - ERR
  set +e
  ((status == 0 || status == 77)) || e2e_report "$status" >&2
  for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do
    kill "${e2e_pids[i]}" 2>/dev/null
  done
  return "$status"
}
trap e2e_on_exit EXIT
# Inherited (set -E) by functions and command substitutions, so the
# innermost failing command is the one named.
trap 'echo "FAIL: \"$BASH_COMMAND\" ended with status $? (${BASH_SOURCE[0]##*/} line $LINENO${FUNCNAME:+, in $FUNCNAME})" >&2' ERR

e2e_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

e2e_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || {
      echo "SKIP: $tool is not installed"
      exit 77
    }
  done
}

e2e_track() { e2e_pids+=("$1"); }
e2e_untrack() {
  local i
  for i in "${!e2e_pids[@]}"; do
    [[ ${e2e_pids[i]} != "$1" ]] || unset 'e2e_pids[i]'
  done
  e2e_pids=("${e2e_pids[@]}")
}
e2e_stop() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  e2e_untrack "$1"
}

e2e_expect_exit() {
  local pid=$1 expected=$2 what=$3 log=${4:-} status=0
  e2e_poll 60 e2e_ended "$pid" || e2e_fail "$what did not end (waited $E2E_WAITED s)"
  wait "$pid" || status=$?
  e2e_untrack "$pid"
  ((status == expected)) || e2e_fail "$what ended with status $status, not $expected${log:+; its output:
$(tail -n 20 "$log")}"
}

# The process's time (ended threads' included) less its main thread's: the
# main thread's grows with the load on a busy machine while it repaints and
# sleeps between its pumps, and would swamp the kernels' counts.
e2e_cpu_ticks() {
  local all main
  all=$(awk '{print $14 + $15}' "/proc/$1/stat")
  main=$(awk '{print $14 + $15}' "/proc/$1/task/$1/stat")
  echo $((all - main))
}

# Microseconds of the clock, for the times the waits report.
e2e_now() { E2E_NOW=${EPOCHREALTIME//[!0-9]/}; }
# The time since START (microseconds) in E2E_WAITED, in seconds.
e2e_waited() {
  e2e_now
  local us=$((E2E_NOW - $1))
  printf -v E2E_WAITED '%d.%d' $((us / 1000000)) $((us % 1000000 / 100000))
}

e2e_poll() {
  local limit=$(($1 * 1000000)) start
  shift
  e2e_now
  start=$E2E_NOW
  until "$@"; do
    e2e_now
    if ((E2E_NOW - start >= limit)); then
      e2e_waited "$start"
      return 1
    fi
    sleep 0.1
  done
  e2e_waited "$start"
}

e2e_wait_until() {
  local seconds=$1 what=$2
  shift 2
  e2e_poll "$seconds" "$@" || e2e_fail "$what (waited $E2E_WAITED s)"
}

# Helpers of the waits below (called through e2e_poll).
e2e_xvfb_ready() {
  [[ -s $E2E_WORK/xvfb.display ]] && return 0
  ! e2e_ended "$1" || e2e_fail "Xvfb ended at start"
  return 1
}
e2e_display_answers() {
  xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
  ! e2e_ended "$1" || e2e_fail "Xvfb ended"
  return 1
}
# xdotool ends on the first X error, such as that of a window that closed
# during the search, and says so on stderr: anything but window ids in its
# output makes the look a failed one. No match is status 1 with no output.
e2e_windows() {
  E2E_WINDOWS=$(xdotool search --onlyvisible --name "$1" 2>&1) || true
  [[ $E2E_WINDOWS != *[!0-9$'\n']* ]]
}
e2e_no_window() { e2e_windows "$1" && [[ -z $E2E_WINDOWS ]]; }
e2e_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
e2e_focused() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }
# Asked again on every look: a request the window manager or the program
# passed over is not waited for.
e2e_focus_now() {
  e2e_focused "$1" && return 0
  xdotool windowfocus "$1" 2>/dev/null || true
  return 1
}
e2e_window_shown() {
  e2e_windows "$1" && [[ -n $E2E_WINDOWS ]] || return 1
  E2E_WINDOW=${E2E_WINDOWS%%$'\n'*}
}
# A process that has ended stays a zombie until the script waits for it.
e2e_ended() { [[ ! -e /proc/$1 || $(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) == Z ]]; }
e2e_wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
  ! e2e_ended "$E2E_WM_PID" || e2e_fail "openbox ended before it managed the display"
  return 1
}
e2e_file_found() {
  E2E_FILE=$(find "$1" -name "$2" | head -n1)
  [[ -n $E2E_FILE ]]
}
e2e_pixel_among() {
  local window=$1 dx=$2 dy=$3 colour
  shift 3
  E2E_COLOUR=$(e2e_pixel "$window" "$dx" "$dy") || return 1
  for colour in "$@"; do
    [[ $E2E_COLOUR == "$colour" ]] && return 0
  done
  return 1
}
# Disabled, OK's caption is grey; enabled, it is drawn in black.
e2e_names_ok_enabled() {
  local darkest
  e2e_geometry "$1" || return 1
  darkest=$(import -window root -crop "24x9+$((E2E_X + E2E_NAMES_OK_X - 12))+$((E2E_Y + E2E_NAMES_OK_Y - 4))" \
    -colorspace gray -format '%[fx:int(255*minima)]' info:) || return 1
  ((darkest < 64))
}
# The first test of a run has been started: the button panel is hidden, or
# it has already shown again with core 1's field green (white before).
e2e_test_started() {
  ! e2e_pixel_among "$1" "$((E2E_SAVE_X - 30))" "$E2E_SAVE_Y" "$E2E_FACE" ||
    e2e_pixel_among "$2" "$E2E_RESULT_X" "$E2E_RESULT1_Y" "$E2E_GREEN"
}
e2e_painted() {
  local colours
  e2e_geometry "$1" || return 1
  colours=$(import -window root -crop "${E2E_W}x${E2E_H}+$E2E_X+$E2E_Y" -format '%k' info:) || return 1
  ((colours > 1))
}

e2e_start_xvfb() {
  local xvfb_pid display
  # The server writes the display number to fd 3 once it accepts connections.
  # Left alone, it resets whenever its last client leaves and then drops the
  # connections that it has accepted but not yet set up: a window manager or
  # program starting while one of the scripts' looks (xprop, xdotool) ends
  # would find the display closed on it and end. Hence -noreset.
  e2e_log "$E2E_WORK/xvfb.log"
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$E2E_WORK/xvfb.display" \
    >"$E2E_WORK/xvfb.log" 2>&1 &
  xvfb_pid=$!
  e2e_track "$xvfb_pid"
  # A busy machine has taken over 20 s to start it; both waits end at once
  # when it has ended.
  e2e_wait_until 60 "Xvfb never reported its display" e2e_xvfb_ready "$xvfb_pid"
  display=$(head -n1 "$E2E_WORK/xvfb.display")
  export DISPLAY=":$display"
  e2e_wait_until 60 "display $DISPLAY does not answer" e2e_display_answers "$xvfb_pid"
  # Qt wants a runtime folder of its own and must not pick another platform.
  mkdir -m 700 "$E2E_WORK/runtime"
  export XDG_RUNTIME_DIR="$E2E_WORK/runtime"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

# Openbox gets folders of its own: at start it removes and rewrites its log
# in the cache folder, which every copy shares under one HOME, and it reads
# the user's rc.xml, whose theme would change the frames that the scripts
# measure. Nor may it join a session manager named in the environment.
e2e_start_openbox() {
  local home=$E2E_WORK/openbox
  mkdir -p "$home/config" "$home/cache"
  e2e_log "$E2E_WORK/openbox.log"
  e2e_log "$home/cache/openbox/openbox.log"
  XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
    openbox --sm-disable >"$E2E_WORK/openbox.log" 2>&1 &
  E2E_WM_PID=$!
  e2e_track "$E2E_WM_PID"
  e2e_wait_until 60 "openbox never managed the display" e2e_wm_ready
}

e2e_start_vantorin() {
  local run_folder=$1 log=$2 program=${3:-vantorin}
  rm -rf "$E2E_WORK/run"
  cp -r "$run_folder"/. "$E2E_WORK/run"
  mkdir -p "$E2E_WORK/run/data"
  e2e_log "$log"
  (cd "$E2E_WORK/run" && exec "./$program") >"$log" 2>&1 &
  E2E_APP_PID=$!
  e2e_track "$E2E_APP_PID"
}

e2e_wait_window() {
  e2e_wait_until "$1" "$2 did not open" e2e_window_shown "$3"
  echo "$E2E_WINDOW"
}

e2e_focus() { e2e_poll 30 e2e_focus_now "$1"; }

e2e_wait_no_window() { e2e_wait_until "$1" "$2 did not close" e2e_no_window "$3"; }

e2e_wait_file() { e2e_wait_until "$1" "$2" e2e_file_found "$3" "$4"; }

# Does ACTION, then looks for its effect (COMMAND) for $E2E_CLICK_LOOK s, until
# it shows; fails naming WHAT once SECONDS have passed.
e2e_act_until() {  # seconds, what, action (one word), its arguments..., --, command...
  local limit=$(($1 * 1000000)) what=$2 action=() start
  shift 2
  while [[ $1 != -- ]]; do
    action+=("$1")
    shift
  done
  shift
  e2e_now
  start=$E2E_NOW
  until "${action[@]}"; e2e_poll "$E2E_CLICK_LOOK" "$@"; do
    e2e_now
    if ((E2E_NOW - start >= limit)); then
      e2e_waited "$start"
      e2e_fail "$what (tried for $E2E_WAITED s)"
    fi
  done
}

e2e_close_until() {
  local seconds=$1 what=$2 close_window=$3 window=$4
  shift 4
  e2e_act_until "$seconds" "$what" "$close_window" "$window" -- "$@"
}

e2e_close_vantorin() {
  e2e_close_until 60 "the program did not end after its close box" "$2" "$1" e2e_ended "$E2E_APP_PID"
  e2e_expect_exit "$E2E_APP_PID" 0 "the program" "$3"
}

# xwininfo, not xdotool's geometry: under a reparenting window manager the
# latter adds the frame's offset twice.
e2e_client() {
  local info
  info=$(xwininfo -id "$1" 2>&1) || return 1
  awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
       /^ *Width:/{w=$2} /^ *Height:/{h=$2} END{print x, y, w, h}' <<<"$info"
}
# The client area in E2E_X E2E_Y E2E_W E2E_H; fails when the window is gone.
e2e_geometry() {
  local geometry
  geometry=$(e2e_client "$1") || return 1
  read -r E2E_X E2E_Y E2E_W E2E_H <<<"$geometry"
}

e2e_click() {
  local window=$1 dx=$2 dy=$3
  shift 3
  e2e_geometry "$window" || return 1
  # The server takes XTest's motion and click in turn: no need to wait between.
  xdotool mousemove $((E2E_X + dx)) $((E2E_Y + dy)) click "$@" 1
}

e2e_pixel() {
  local window=$1 dx=$2 dy=$3 shot=${4:-}
  local format='%[fx:int(255*r+.5)],%[fx:int(255*g+.5)],%[fx:int(255*b+.5)]'
  e2e_geometry "$window" || return 1
  if [[ -n $shot ]]; then
    convert "$shot" -crop "1x1+$((E2E_X + dx))+$((E2E_Y + dy))" -format "$format" info:
  else
    import -window root -crop "1x1+$((E2E_X + dx))+$((E2E_Y + dy))" -format "$format" info:
  fi
}

e2e_click_until() {
  local seconds=$1 what=$2 window=$3 dx=$4 dy=$5
  shift 5
  e2e_act_until "$seconds" "$what" e2e_click "$window" "$dx" "$dy" -- "$@"
}

e2e_click_open() {
  e2e_click_until 60 "$4 did not open" "$1" "$2" "$3" e2e_window_shown "$5"
  echo "$E2E_WINDOW"
}

e2e_wait_pixel() {
  local seconds=$1 what=$2
  shift 2
  E2E_COLOUR=""
  e2e_poll "$seconds" e2e_pixel_among "$@" || e2e_fail "$what (waited $E2E_WAITED s; last colour $E2E_COLOUR)"
}

e2e_wait_green() {
  e2e_wait_pixel "$1" "$2 showed no verdict" "$3" "$4" "$5" "$E2E_GREEN" "$E2E_RED"
  [[ $E2E_COLOUR == "$E2E_GREEN" ]] || e2e_fail "$2 is red"
}

e2e_wait_painted() { e2e_wait_until "$1" "$2 was never painted" e2e_painted "$3"; }

# The final caption appears once start-up (with the system tool) is done.
e2e_wait_main_window() { e2e_wait_window 120 "the main window" '^Vantorin V3.0.2$'; }

e2e_press_verify() { e2e_click "$1" "$E2E_VERIFY_X" "$E2E_VERIFY_Y"; }

e2e_open_verify() { e2e_click_open "$1" "$E2E_VERIFY_X" "$E2E_VERIFY_Y" "the verify window" '^Vantorin V3.0.2 - Verify$'; }

e2e_run_one_core() {
  local before
  before=$(e2e_cpu_ticks "$E2E_APP_PID")
  e2e_click_until 60 "the 1-core test did not start" "$1" "$E2E_CORE1_X" "$E2E_CORE1_Y" e2e_test_started "$1" "$2"
  e2e_wait_green 120 "core 1's result after the 1-core test" "$2" "$E2E_RESULT_X" "$E2E_RESULT1_Y"
  # shellcheck disable=SC2034
  E2E_ONE_CORE_TICKS=$(($(e2e_cpu_ticks "$E2E_APP_PID") - before))
  # The completion shows the button panel again a second later; until then the
  # Save button's place shows the panel's background, not the button's face.
  e2e_wait_pixel 60 "the buttons did not show again" "$1" "$((E2E_SAVE_X - 30))" "$E2E_SAVE_Y" "$E2E_FACE"
}

e2e_open_name_dialog() { e2e_click_open "$1" "$E2E_SAVE_X" "$E2E_SAVE_Y" "the name dialog" '^User Name And Test Name'; }

# The user field has the focus when the dialog opens; Tab reaches the test
# name's field.
e2e_type_names() {
  e2e_focus "$1" || e2e_fail "the name dialog never got the keyboard focus (waited $E2E_WAITED s)"
  xdotool type --delay 20 "$2"
  xdotool key Tab
  xdotool type --delay 20 "$3"
}

# The dialog enables OK while it handles the typed changes; a Tab that it
# takes before then (a busy machine lets keys pile up) passes OK by.
e2e_confirm_names() {
  e2e_wait_until 60 "OK of the name dialog was never enabled" e2e_names_ok_enabled "$1"
  xdotool key Tab space
}

# Over what its field holds: the path typed again replaces the first.
e2e_answer_requester() {
  e2e_focus "$1" || return 1
  xdotool key ctrl+a
  xdotool type --delay 10 "$2"
  xdotool key Return
}

# Qt's requester drops nothing, but keys typed before it has the focus are
# lost: while it stays up, its field is typed over again.
e2e_retype_answer() {
  e2e_viewable "$1" || return 0
  e2e_answer_requester "$1" "$2"
}

e2e_answer_until() {
  local seconds=$1 what=$2 requester=$3 path=$4
  shift 4
  e2e_act_until "$seconds" "$what" e2e_retype_answer "$requester" "$path" -- "$@"
}
