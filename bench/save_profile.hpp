/// @brief Save: asks for the names and writes the last completed test's
/// result with the system information into a new profile in "data".
#pragma once

namespace vantorin {

/// Runs the name dialog, writes the profile and acknowledges it on the Save
/// button (3.75 s of "OK"/"Save" flashes). When the profile cannot be written
/// (no folder "data", a read-only folder, a full disk) nothing of it is left
/// behind and a box says why instead of the flashes; the program goes on.
/// When only the plain copy cannot be removed, a box says the profile is
/// saved and names the copy, and the flashes follow.
void SaveProfile();

}  // namespace vantorin
