/// @brief The box that shows a processor exception: the program started
/// again by the exception handler in the faulted process's place.
#pragma once

namespace platform {

/// The first call of a program's main. When the command line is the
/// exception handler's new start of the program, shows a box titled
/// "Processor exception" that names the exception and ends the process with
/// status 128 + the signal's number once it is closed; where no box can be
/// shown (no DISPLAY or WAYLAND_DISPLAY, the offscreen platform, no window
/// system to reach) it ends so at once. Otherwise it lets the handler start
/// the program so (AllowExceptionBox) and returns.
///
/// Test seam: with VANTORIN_EXCEPTION_BOX_TEST set, the box is built on the
/// offscreen platform and, instead of being shown, its title and text go to
/// standard output, one line each.
void ShowExceptionBoxIfAsked(int argc, char** argv);

}  // namespace platform
