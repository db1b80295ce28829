/// @brief The few Win32 calls of layered windows and balloon tips, over
/// the GUI layer: a layered window becomes window opacity, a balloon tip a
/// balloon-shaped popup. Handles are QueryGadget(gadget, QUERY_HWND).
#pragma once

#include <cstdint>

namespace platform::win32 {

using HWND = std::uintptr_t;
using LONG = std::int32_t;
using COLORREF = std::uint32_t;

inline constexpr int GWL_EXSTYLE = -20;
inline constexpr LONG WS_EX_TRANSPARENT = 0x20;
inline constexpr LONG WS_EX_LAYERED = 0x80000;
inline constexpr std::uint32_t LWA_COLORKEY = 1;
inline constexpr std::uint32_t LWA_ALPHA = 2;
inline constexpr std::uint32_t TTS_ALWAYSTIP = 0x01;
inline constexpr std::uint32_t TTS_NOPREFIX = 0x02;
inline constexpr std::uint32_t TTS_BALLOON = 0x40;
inline constexpr std::uint32_t WS_POPUP = 0x80000000u;
inline constexpr std::uint32_t TTF_IDISHWND = 0x01;
inline constexpr std::uint32_t TTF_SUBCLASS = 0x10;
inline constexpr std::uint32_t TTM_ADDTOOLA = 0x404;
inline constexpr std::uint32_t TTM_SETTITLEA = 0x420;
inline constexpr std::uintptr_t TTI_WARNING = 2;

struct RECT {
  LONG left = 0, top = 0, right = 0, bottom = 0;
};

struct TOOLINFOA {
  std::uint32_t cbSize = 0;
  std::uint32_t uFlags = 0;
  HWND hwnd = 0;
  std::uintptr_t uId = 0;
  RECT rect;
  std::uintptr_t hinst = 0;
  const char* lpszText = nullptr;
  std::intptr_t lParam = 0;
};

LONG GetWindowLongA(HWND hwnd, int index);
LONG SetWindowLongA(HWND hwnd, int index, LONG value);
/// Sets the window's opacity (flags with LWA_ALPHA) while it is layered. The
/// window-system request is skipped when the alpha byte has not changed.
bool SetLayeredWindowAttributes(HWND hwnd, COLORREF key, std::uint8_t alpha, std::uint32_t flags);
/// Only the "tooltips_class32" class is known: it makes a tooltip for the
/// control `parent` and returns its handle; any other class gives 0.
HWND CreateWindowExA(std::uint32_t exStyle, const char* className, const char* windowName,
                     std::uint32_t style, int x, int y, int w, int h, HWND parent, std::uintptr_t menu,
                     std::uintptr_t instance, void* param);
bool GetClientRect(HWND hwnd, RECT* rect);
/// TTM_SETTITLEA (wparam: icon, lparam: title) and TTM_ADDTOOLA (lparam: the
/// TOOLINFOA record) on a tooltip handle.
std::intptr_t SendMessageA(HWND hwnd, std::uint32_t msg, std::uintptr_t wparam, std::intptr_t lparam);
std::uintptr_t GetModuleHandleA(const char* name);

}  // namespace platform::win32
