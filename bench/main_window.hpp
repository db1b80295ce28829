/// @brief The main window, which is also the splash: its fade-in, its
/// content, the layered-window routines and the balloon tips.
#pragma once

#include <cstdint>

#include "platform/gui.hpp"
#include "platform/win32.hpp"

namespace vantorin {

/// Colour key of every layered call: pure red (COLORREF 0x00BBGGRR).
inline constexpr platform::win32::COLORREF kFadeColourKey = 255;

/// Creates `mainWindow` as a layered splash and fades it in to alpha 62.
void ShowSplash();
/// Gives the main window its font (after the verify window's fonts).
void SetMainWindowFont();
/// Fills the main window, starts `tickTimer`, fades the window to full
/// opacity, makes it an ordinary window titled "Vantorin V3.0.2", activates
/// it and deletes the system-information file again.
void BuildMainWindow();

/// One fade of `mainWindow`: alpha = the accumulator truncated, from start in
/// single-precision steps while the accumulator is at most end.
void FadeWindow(float start, float step, float end);
/// Sets or clears the window's WS_EX_LAYERED and WS_EX_TRANSPARENT bits.
void SetWindowLayered(platform::Gadget* window, int layered, int transparent);
/// SetLayeredWindowAttributes with colour key and alpha (LWA_COLORKEY + LWA_ALPHA).
void SetWindowKeyAlpha(platform::Gadget* window, platform::win32::COLORREF colourKey, std::uint8_t alpha);
/// A balloon tip with the warning icon on the control `hwnd`.
void add_balloon_tip(platform::win32::HWND hwnd, const char* text, const char* title);

}  // namespace vantorin
