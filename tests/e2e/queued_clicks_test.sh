#!/usr/bin/env bash
# Clicks that wait in the queue start one test, not one each. Under Xvfb:
# opens Verify, runs a 1-core test, saves it under typed names, and while
# "OK" flashes on Save (the program sleeps between its pumps) clicks the
# 2-core button again and again. Then exactly one 2-core test must run: cores
# 1 and 2 end green, the panel shows again, and the processor time of the
# 2-core phase is that of two kernel runs, not four or more (measured against
# the 1-core test's, the main thread's left out of both). Closing the main window must end the program with 0.
# Usage: queued_clicks_test.sh RUN_FOLDER CLOSE_WINDOW_TOOL ARTIFACT_FOLDER
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
run_folder=$1 close_window=$2 artifacts=$3
e2e_require Xvfb xdotool xwininfo import convert

# Client-area offsets: main window's 2-core button; verify window's result
# field of core 2.
readonly core2_x=220 core2_y=19 result2_y=38

e2e_begin "$artifacts"
e2e_start_xvfb
e2e_start_vantorin "$run_folder" "$artifacts/queued_clicks.log"
app=$E2E_APP_PID
main_window=$(e2e_wait_main_window)
verify_window=$(e2e_open_verify "$main_window")

e2e_run_one_core "$main_window" "$verify_window"
one_core=$E2E_ONE_CORE_TICKS

names=$(e2e_open_name_dialog "$main_window")
e2e_type_names "$names" Quendrel queued
e2e_confirm_names "$names"
e2e_wait_file 60 "no profile was saved" "$E2E_WORK/run/data" 'Quendrel_queued__*.css'
# The profile is written: the flashes (3.75 s) run now. The 2-core phase's
# processor time counts from here, leaving out the name dialog's, which
# grows on a busy machine. Twelve clicks, a quarter of a second apart, all
# while the button panel shows.
before=$(e2e_cpu_ticks "$app")
e2e_click "$main_window" "$core2_x" "$core2_y" --repeat 12 --delay 250

# Core 2's field is white until the 2-core test ends.
e2e_wait_green 120 "core 2's result after the 2-core test" "$verify_window" "$E2E_RESULT_X" "$result2_y"
# Nothing marks that no second test follows: one started by a queued click
# would reset the fields to white before the button panel shows again, so
# look again once it does.
e2e_wait_pixel 60 "the buttons did not show again" "$main_window" "$((E2E_SAVE_X - 30))" "$E2E_SAVE_Y" "$E2E_FACE"
shot="$artifacts/queued_clicks.png"
import -window root "$shot"
for y in "$E2E_RESULT1_Y" "$result2_y"; do
  colour=$(e2e_pixel "$verify_window" "$E2E_RESULT_X" "$y" "$shot")
  [[ $colour == "$E2E_GREEN" ]] || e2e_fail "a result field is $colour after the 2-core test"
done
two_core=$(($(e2e_cpu_ticks "$app") - before))
echo "processor time: 1-core test $one_core ticks, 2-core phase $two_core ticks"
# One 2-core test runs the kernel twice; a second start over it, four times.
# Two kernels side by side never take less time each than one alone, but on
# a busy machine they take more: one test has come to three times the 1-core
# test's. Four runs come to four times at least. A coarse backstop:
# tests/bench/startup_test.cpp checks that exactly one ran.
((two_core < 4 * one_core)) || e2e_fail "more than one 2-core test ran"
echo "one 2-core test, cores 1 and 2 green; screenshot: $shot"

e2e_close_vantorin "$main_window" "$close_window" "$artifacts/queued_clicks.log"
echo "PASS"
