/// @brief The Help and About windows: a fixed text over the background
/// picture and an OK button, modal until OK or any window's close box.
#pragma once

namespace vantorin {

/// The help window; returns once it has been dismissed and freed.
void ShowHelp();
/// The about window, ending with the donation page's address; returns once
/// it has been dismissed and freed.
void ShowAbout();

}  // namespace vantorin
