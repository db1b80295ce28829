/// @brief The system-information import: starts kelu5.exe when its file is
/// not there, waits for data/system.kelu, reads it into `infoLines` and picks
/// the thirteen facts into `infoDisplay` and `infoValues`.
#pragma once

#include <cstdint>

namespace vantorin {

/// The largest facts file that is read; a larger one is not read at all and
/// the facts stay empty. kelu5.exe writes 26 lines: key lines of at most 35
/// bytes and values cut at 4,096 bytes, each with CR LF, 53,755 bytes at
/// most; a real file is under a kilobyte.
inline constexpr std::int64_t kInfoFileMaxBytes = 64 * 1024;

/// The whole import, once per process at start-up. When the file never comes
/// the import gives up after a bounded wait, and at once when kelu5.exe could
/// not be started or has ended without writing it, and leaves the facts empty.
void ImportSystemInfo();

/// Start-up's import, for one program at a time in this folder (two programs
/// share data/system.kelu): waits while another program of the folder runs
/// it, pumping, then deletes a file left by an earlier run, imports, and
/// deletes the file it read. Without data/, or where the lock cannot be
/// taken, it goes on unlocked. It waits for the turn as long as a working
/// import can keep it, the tool's longest wait included; when another program
/// keeps the turn longer (it is stopped or hangs), it imports beside it and
/// deletes nothing.
void ImportSystemInfoAtStartUp();

}  // namespace vantorin
