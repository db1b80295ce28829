/// @brief The "Invalid Profile" box that the profile view shows for a
/// profile that fails its check; only its OK button ends it.
#pragma once

namespace vantorin {

/// Shows a new box and returns once OK has been pressed and the box freed.
/// Every other event meanwhile, any window's close box included, is dropped.
void InvalidProfileDialog();

}  // namespace vantorin
