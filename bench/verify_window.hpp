/// @brief The verify window: one row per core with the expected result, the
/// core's label and the core's result field, built once at start-up, hidden.
#pragma once

#include "platform/gui.hpp"

namespace vantorin {

/// Builds `verifyWindow` with its 48 rows; leaves it hidden.
void BuildVerifyWindow();
/// Shows the verify window and disables "Verify".
void OpenVerifyWindow();
/// Hides the given window and enables "Verify" again.
void CloseVerifyWindow(platform::Gadget* window);

}  // namespace vantorin
