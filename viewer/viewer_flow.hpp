/// @brief Vantorin View's one-shot flow: ask for a profile, check it, write
/// its report beside it and hand the report to the browser.
#pragma once

#include <string>

#include "bench/profile.hpp"

namespace vantorin {

/// The deciphered lines of the chosen profile (400 slots, empty at start).
extern ProfileLines profileLines;
/// The chosen profile's full path; empty when the requester was cancelled.
extern std::string profilePath;

/// The program: makes the platform ready (no window of its own) and runs
/// ViewProfile. Returns the process's exit status.
int ViewerMain();

/// Asks for a profile and, when it passes the check, writes its report and
/// opens it. Returns 0 for every ordinary outcome (cancelled, check failed,
/// report shown); a chosen file that cannot be read (or is no regular file:
/// a pipe, a device, a folder; never waited on) or a report that cannot
/// be created ends the process with status 255 and "failed to open <path>
/// file" on standard error, a report that cannot be written whole with
/// status 255 and "failed to write <path> file"; nothing is opened then. The
/// chosen path is used as it stands.
int ViewProfile();

}  // namespace vantorin
