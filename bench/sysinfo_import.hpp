/// @brief The system-information import: starts kelu5.exe when its file is
/// not there, waits for data/system.kelu, reads it into `infoLines` and picks
/// the thirteen facts into `infoDisplay` and `infoValues`.
#pragma once

namespace vantorin {

/// The whole import, once per process at start-up. When the file never comes
/// the import gives up after a bounded wait, and at once when kelu5.exe could
/// not be started, and leaves the facts empty.
void ImportSystemInfo();

/// Deletes the information file under both spellings of its path,
/// "data\system.kelu" and then "data/system.kelu"; results are not looked at.
void DeleteSystemInfoFile();

}  // namespace vantorin
