/// @brief Vantorin View's one-shot flow: ask for a profile, check it, write
/// its report beside it and hand the report to the browser, or say where the
/// report is when nothing could show it.
#pragma once

#include <string>

#include "bench/profile.hpp"

namespace vantorin {

/// The deciphered lines of the chosen profile (400 slots, empty at start).
extern ProfileLines profileLines;
/// The chosen profile's full path; empty when the requester was cancelled.
extern std::string profilePath;

/// The program: registers the pictures of its box, makes the platform ready
/// (no window of its own until the box) and runs ViewProfile. Returns the
/// process's exit status.
int ViewerMain();

/// Asks for a profile and, when it passes the check, writes its report and
/// opens it. When no program could show the report, it names the report's
/// path on standard error and in the modal box "Report Not Shown" (ended by
/// OK or its close box). Returns 0 for every ordinary outcome (cancelled,
/// check failed, report written, shown or not); a chosen file that cannot be read (or is no regular file:
/// a pipe, a device, a folder; never waited on) or a report that cannot
/// be created ends the process with status 255 and "failed to open <path>
/// file" on standard error, a report that cannot be written whole with
/// status 255 and "failed to write <path> file"; nothing is opened then. The
/// chosen path is used as it stands.
int ViewProfile();

}  // namespace vantorin
