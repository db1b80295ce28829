/// @brief The Win32 calls of layered windows and balloon tips over the GUI
/// layer: the extended-style word is kept per window, a layered window's alpha
/// becomes its opacity, and a tooltip's tool gets a balloon tip on its control.
#include "platform/win32.hpp"

#include <QGuiApplication>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui_internal.hpp"
#include "platform/testing.hpp"
#include "platform/win32_balloon.hpp"

namespace platform::win32 {
namespace {

/// A tooltip made by CreateWindowExA: the control it belongs to, and the
/// title that TTM_SETTITLEA gave it.
struct Tooltip {
  HWND control = 0;
  std::uint32_t style = 0;
  std::string title;
  std::uintptr_t icon = 0;
};

std::map<HWND, std::unique_ptr<Tooltip>> tooltips;

std::vector<testing::LayeredCall>& Calls() {
  static std::vector<testing::LayeredCall> calls;
  return calls;
}
bool recordCalls = false;

/// Any stand-in for GetModuleHandleA(NULL): nothing reads it back.
constexpr std::uintptr_t kModuleHandle = 0x400000;

Gadget* Window(HWND hwnd) {
  Gadget* gadget = GadgetFromHandle(hwnd);
  return gadget && gadget->kind == Gadget::Kind::Window ? gadget : nullptr;
}

/// Whether the window system can show a window's opacity. The offscreen
/// platform draws no windows and warns on every request.
bool HasOpacity() {
  static const bool has = QGuiApplication::platformName() != QLatin1String("offscreen");
  return has;
}

/// Shows a window at `alpha` (-1: opaque, no longer layered); the window keeps
/// the alpha byte either way.
void ShowAlpha(Gadget* window, int alpha) {
  window->alpha = alpha;
  if (HasOpacity()) window->widget->setWindowOpacity(alpha < 0 ? 1.0 : alpha / 255.0);
}

}  // namespace

LONG GetWindowLongA(HWND hwnd, int index) {
  Gadget* window = Window(hwnd);
  return window && index == GWL_EXSTYLE ? window->exStyle : 0;
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  Gadget* window = Window(hwnd);
  if (!window || index != GWL_EXSTYLE) return 0;
  const LONG previous = window->exStyle;
  window->exStyle = value;
  if ((previous & WS_EX_LAYERED) && !(value & WS_EX_LAYERED)) {
    // No longer layered: the window is opaque again.
    ShowAlpha(window, -1);
  }
  window->widget->setAttribute(Qt::WA_TransparentForMouseEvents,
                               (value & WS_EX_LAYERED) && (value & WS_EX_TRANSPARENT));
  return previous;
}

bool SetLayeredWindowAttributes(HWND hwnd, COLORREF key, std::uint8_t alpha, std::uint32_t flags) {
  if (recordCalls) Calls().push_back({hwnd, key, alpha, flags});
  Gadget* window = Window(hwnd);
  if (!window || !(window->exStyle & WS_EX_LAYERED)) return false;
  // A fade may send the same alpha thousands of times over; the window
  // system hears of each new alpha once.
  if ((flags & LWA_ALPHA) && window->alpha != alpha) ShowAlpha(window, alpha);
  return true;
}

HWND CreateWindowExA(std::uint32_t /*exStyle*/, const char* className, const char* /*windowName*/,
                     std::uint32_t style, int /*x*/, int /*y*/, int /*w*/, int /*h*/, HWND parent,
                     std::uintptr_t /*menu*/, std::uintptr_t /*instance*/, void* /*param*/) {
  if (!className || std::string(className) != "tooltips_class32") return 0;
  auto tooltip = std::make_unique<Tooltip>();
  tooltip->control = parent;
  tooltip->style = style;
  const HWND handle = reinterpret_cast<HWND>(tooltip.get());
  tooltips[handle] = std::move(tooltip);
  return handle;
}

bool GetClientRect(HWND hwnd, RECT* rect) {
  Gadget* gadget = GadgetFromHandle(hwnd);
  if (!gadget || !rect) return false;
  const QSize size = (gadget->client ? gadget->client : gadget->widget)->size();
  *rect = RECT{0, 0, size.width(), size.height()};
  return true;
}

std::intptr_t SendMessageA(HWND hwnd, std::uint32_t msg, std::uintptr_t wparam, std::intptr_t lparam) {
  const auto found = tooltips.find(hwnd);
  if (found == tooltips.end()) return 0;
  Tooltip& tooltip = *found->second;
  if (msg == TTM_SETTITLEA) {
    const char* title = reinterpret_cast<const char*>(lparam);
    tooltip.title = title ? title : "";
    tooltip.icon = wparam;
    return 1;
  }
  if (msg == TTM_ADDTOOLA) {
    const auto* info = reinterpret_cast<const TOOLINFOA*>(lparam);
    if (!info) return 0;
    const HWND control = (info->uFlags & TTF_IDISHWND) ? info->uId : tooltip.control;
    Gadget* gadget = GadgetFromHandle(control);
    if (!gadget) return 0;
    SetBalloonTip(control, gadget->widget, tooltip.style & TTS_ALWAYSTIP, tooltip.title,
                  info->lpszText ? info->lpszText : "", tooltip.icon == TTI_WARNING);
    return 1;
  }
  return 0;
}

std::uintptr_t GetModuleHandleA(const char* name) { return name ? 0 : kModuleHandle; }

namespace testing {
void RecordLayeredCalls(bool on) { recordCalls = on; }
const std::vector<LayeredCall>& LayeredCalls() { return Calls(); }
void ClearLayeredCalls() { Calls().clear(); }
double WindowOpacity(HWND hwnd) {
  const Gadget* window = Window(hwnd);
  if (!window) return 1.0;
  if (HasOpacity()) return window->widget->windowOpacity();
  return window->alpha < 0 ? 1.0 : window->alpha / 255.0;
}
}  // namespace testing

}  // namespace platform::win32
