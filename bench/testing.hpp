/// @brief Test seams of the program's libraries: shorter waits for the
/// system-information import and a stand-in for removing the save's files.
/// Each is off until a test sets it; the program itself never does.
#pragma once

#include <functional>
#include <string>

namespace vantorin::testing {

/// The waits of the import in milliseconds: after starting the tool, after
/// each probe, and the total of waits after which it stops polling.
void SetImportTiming(int firstWaitMs, int pollWaitMs, int giveUpMs);

/// While set, the save removes its files with this instead of
/// platform::DeleteFile (same contract: true when gone, else errno set);
/// null restores it. Lets a test keep a file that root could always remove.
void SetFileRemover(std::function<bool(const std::string&)> remove);

}  // namespace vantorin::testing
