/// @brief A control's balloon tip: a balloon-shaped popup that watches the
/// control, behind the tooltips of the Win32 calls.
#pragma once

#include <string>

#include "platform/win32.hpp"

class QWidget;

namespace platform::win32 {

/// Gives `control` (shown by `widget`) the tip `title` and `text`, with the
/// warning icon when `warning`. The control's balloon, made at its first tip,
/// pops up while the mouse rests on the control: only while the control's
/// window is active, unless `always`.
void SetBalloonTip(HWND control, QWidget* widget, bool always, const std::string& title,
                   const std::string& text, bool warning);

}  // namespace platform::win32
