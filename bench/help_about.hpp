/// @brief The Help and About windows: a fixed text over the background
/// picture and an OK button, modal until OK or any window's close box.
#pragma once

#include "platform/gui.hpp"

namespace vantorin {

/// The help window; returns once it has been dismissed and freed. The
/// pressed button is passed by the event loop and not read.
void ShowHelp(platform::Gadget* button);
/// The about window, ending with the donation page's address; returns once
/// it has been dismissed and freed.
void ShowAbout(platform::Gadget* button);

}  // namespace vantorin
