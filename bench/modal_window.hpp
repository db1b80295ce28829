/// @brief The frame the program's modal windows share (a window with the
/// program's icon and a panel with a tiled background picture), the wait
/// that keeps such a window modal until its own way of ending comes, and the
/// message box built of both.
#pragma once

#include <functional>
#include <string>

#include "platform/gui.hpp"

namespace vantorin {

/// A position and outer size, as the platform's Create calls take them.
struct Place {
  int x, y, w, h;
};

/// What a modal window is built from.
struct FrameLayout {
  std::string title;
  Place window;
  int windowStyle;
  Place panel;
  int panelStyle;
  /// The panel's picture, an embedded image's name ("sfondoz1.png").
  const char* background;
};

/// A modal window and the panel its controls go into.
struct ModalFrame {
  platform::Gadget* window;
  platform::Gadget* panel;
};

/// Builds, in this order: the window, its icon, the panel, its background.
/// The window stays above the window in front when it is built.
ModalFrame CreateModalFrame(const FrameLayout& layout);

/// How a modal window may end. Every other event is dropped while it waits,
/// timer ticks and the other windows' buttons included.
struct ModalEnding {
  /// A gadget action from this button ends it; null: no button does.
  platform::Gadget* okButton = nullptr;
  /// A window-close event ends it, whatever window it comes from, and is
  /// used up, so closing the main window does not end the program.
  bool onAnyWindowClose = false;
};

/// Gadget actions a window handles without ending, by source.
using ActionHandler = std::function<void(const void* source)>;

/// Waits for events until the ending comes, handing every other gadget
/// action to `onAction` when one is given, then frees the window.
void RunModal(platform::Gadget* window, const ModalEnding& ending, const ActionHandler& onAction = {});

/// A box with the caption as its title and as a heading above the message,
/// then `path` (as the file system names it) after the message; modal until
/// OK or any window's close box, like the help window, so that the user is
/// never trapped in it. The keyboard starts on OK.
void ShowMessageBox(const std::string& caption, const std::string& message, const std::string& path = {});

}  // namespace vantorin
