/// @brief The profile view: asks for a saved profile, checks it and shows
/// its values in a window of its own until any window's close box is used.
#pragma once

namespace vantorin {

/// Shows a new view, asks for the profile and fills the view when the
/// profile passes its check (else shows "Invalid Profile" and leaves the
/// fields empty). Returns once a window-close event has ended the view and
/// the view has been freed; every other event meanwhile is dropped.
void LoadProfile();

}  // namespace vantorin
