/// @brief The main window, which is also the splash: its fade-in, its
/// content, the layered-window routines and the balloon tips.
#include "bench/main_window.hpp"

#include <array>
#include <cfloat>
#include <string>

#include "bench/app_state.hpp"
#include "platform/events.hpp"

namespace vantorin {

namespace {

namespace w32 = platform::win32;

// The fades' step counts (316,134 and 272,117) hold only when every sum is
// rounded to single precision; an x87 build keeping excess precision would
// count differently.
static_assert(FLT_EVAL_METHOD == 0, "the fade accumulator needs plain single-precision arithmetic");

// Titled and hidden at creation, so that the window can be made layered with alpha 0 before it
// first appears.
constexpr int kMainWindowStyle = platform::WINDOW_TITLEBAR + platform::WINDOW_HIDDEN;
// Alpha is the accumulator truncated, so with steps this small each fade takes many passes; the
// pass count, not a clock, sets how long it lasts. For example, levels 0.0002 to 0.9998 all give
// alpha 0.
constexpr float kFade1Start = 0.0f, kFade1Step = 0.0002f, kFade1End = 63.0f;
constexpr float kFade2Start = 64.0f, kFade2Step = 0.0007f, kFade2End = 255.0f;
constexpr std::uint8_t kOpaque = 255;
// Ticks per second of tickTimer, which BuildMainWindow creates.
constexpr double kTimerHz = 50.0;

constexpr int kCoreButtonW = 134, kCoreButtonH = 23;

// `gadget` points at the global that receives the created button, so one loop can fill every named
// button.
struct FunctionButton {
  Gadget** gadget;
  const char* caption;
  int x, y;
};
constexpr int kFunctionButtonW = 75, kFunctionButtonH = 23;
// Two columns at x 290 and 370 (75 wide, 5 apart), four rows 30 apart.
constexpr std::array<FunctionButton, 8> kFunctionButtons{{
    {&loadButton, "Load", 290, 0},
    {&saveButton, "Save", 370, 0},
    {&publishButton, "Publish", 290, 30},
    {&helpButton, "Help", 370, 30},
    {&verifyButton, "Verify", 290, 60},
    {&aboutButton, "About", 370, 60},
    {&updatesButton, "Updates", 290, 90},
    {&donateButton, "Donate", 370, 90},
}};

/// Lines of `infoDisplay` shown in the information area (slots 1..13).
constexpr int kInfoLinesShown = 13;

}  // namespace

// Reads the extended style, sets or clears each bit on its own (any nonzero value sets it), and
// writes it back; all other extended bits are kept. SetLayeredWindowAttributes has no effect until
// WS_EX_LAYERED is set.
void SetWindowLayered(Gadget* window, int layered, int transparent) {
  const w32::HWND handle = platform::QueryGadget(window, platform::QUERY_HWND);
  w32::LONG style = w32::GetWindowLongA(handle, w32::GWL_EXSTYLE);
  style = layered != 0 ? (style | w32::WS_EX_LAYERED) : (style & ~w32::WS_EX_LAYERED);
  style = transparent != 0 ? (style | w32::WS_EX_TRANSPARENT) : (style & ~w32::WS_EX_TRANSPARENT);
  w32::SetWindowLongA(handle, w32::GWL_EXSTYLE, style);
}

// With both flags, pixels of the key colour are fully transparent and all others take `alpha`.
void SetWindowKeyAlpha(Gadget* window, w32::COLORREF colourKey, std::uint8_t alpha) {
  w32::SetLayeredWindowAttributes(platform::QueryGadget(window, platform::QUERY_HWND), colourKey, alpha,
                                  w32::LWA_COLORKEY + w32::LWA_ALPHA);
}

// Each call creates a new tooltip window owned by `hwnd`, so each control gets its own; nothing
// here frees it.
void add_balloon_tip(w32::HWND hwnd, const char* text, const char* title) {
  constexpr std::uint32_t kStyle = w32::WS_POPUP + w32::TTS_BALLOON + w32::TTS_NOPREFIX + w32::TTS_ALWAYSTIP;
  // The record's size without its trailing reserved pointer, as the tooltip
  // control of the oldest common-controls version takes it.
  constexpr std::uint32_t kToolInfoSize = 44;
  const w32::HWND tooltip = w32::CreateWindowExA(0, "tooltips_class32", nullptr, kStyle, 0, 0, 0, 0, hwnd, 0,
                                                 w32::GetModuleHandleA(nullptr), nullptr);
  w32::RECT rect;
  w32::GetClientRect(hwnd, &rect);
  w32::TOOLINFOA info;
  info.cbSize = kToolInfoSize;
  // TTF_SUBCLASS lets the tooltip watch the control's mouse messages itself; TTF_IDISHWND makes
  // uId the control's handle.
  info.uFlags = w32::TTF_SUBCLASS + w32::TTF_IDISHWND;
  info.hwnd = tooltip;
  info.uId = hwnd;
  info.rect = rect;
  info.hinst = w32::GetModuleHandleA(nullptr);
  info.lpszText = text;
  // The title and warning icon are set before the tool is added.
  w32::SendMessageA(tooltip, w32::TTM_SETTITLEA, w32::TTI_WARNING, reinterpret_cast<std::intptr_t>(title));
  w32::SendMessageA(tooltip, w32::TTM_ADDTOOLA, 0, reinterpret_cast<std::intptr_t>(&info));
}

void FadeWindow(float start, float step, float end) {
  // A plain busy loop paced by its own steps: each one sets the alpha and
  // pumps, so events that arrive meanwhile are taken and dropped.
  for (float level = start; level <= end; level += step) {
    // The level goes to int first, then to a byte; `end` is at most 255, so the value fits, e.g.
    // 63.9 gives 63.
    SetWindowKeyAlpha(mainWindow, kFadeColourKey, static_cast<std::uint8_t>(static_cast<int>(level)));
    platform::Pump();
  }
}

// The window is created hidden, given its title and icon, pumped twice, made layered at alpha 0,
// and only then shown, so it never appears opaque.
void ShowSplash() {
  using namespace platform;
  mainWindow = CreateWindow("", 200, 200, 480, 510, kMainWindowStyle);
  SetGadgetText(mainWindow, " Developer : Quendrel");
  SetGadgetPixmap(mainWindow, LoadPixmap("incbin::icona.png"));
  Pump();
  Pump();
  SetWindowLayered(mainWindow, 1, 0);
  SetWindowKeyAlpha(mainWindow, kFadeColourKey, 0);
  ShowGadget(mainWindow);
  FadeWindow(kFade1Start, kFade1Step, kFade1End);
  Pump();
}

void SetMainWindowFont() { platform::SetGadgetFont(mainWindow, boldFont); }

// Needs ShowSplash first (mainWindow), the fonts, and infoDisplay filled. The panel stays hidden
// until all its content is in place.
void BuildMainWindow() {
  using namespace platform;
  mainPanel = CreatePanel(-1, -9, 480, 670, mainWindow, PANEL_GROUP, "");
  HideGadget(mainPanel);  // hidden while it is filled
  SetGadgetFont(mainPanel, boldFont);
  stopButton = CreateButton("", 368, 140, 63, 63, mainPanel, BUTTON_PUSH);
  SetGadgetName(stopButton, "STOP");  // its face is a picture
  SetGadgetPixmap(stopButton, LoadPixmap("incbin::_stop.png"));
  SetGadgetPixmap(mainPanel, LoadPixmap("incbin::sfondoz1.png"));
  Pump();

  buttonPanel = CreatePanel(8, 5, 458, 130, mainPanel, PANEL_PLAIN, "");
  SetGadgetFont(buttonPanel, boldFont);
  // coreButtons[row] matches kCoreTests[row], so coreButtons must hold at least kCoreTests.size()
  // entries.
  for (std::size_t row = 0; row < kCoreTests.size(); ++row) {
    const CoreTest& test = kCoreTests[row];
    Gadget* button = CreateButton(test.caption, test.x, test.y, kCoreButtonW, kCoreButtonH, buttonPanel, BUTTON_PUSH);
    coreButtons[row] = button;
    SetGadgetFont(button, boldFont);
    add_balloon_tip(QueryGadget(button, QUERY_HWND), test.tipText, test.tipTitle);
  }
  for (const FunctionButton& function : kFunctionButtons) {
    Gadget* button = CreateButton(function.caption, function.x, function.y, kFunctionButtonW, kFunctionButtonH,
                                  buttonPanel, BUTTON_PUSH);
    *function.gadget = button;
    SetGadgetFont(button, boldFont);
  }

  timeDisplay = CreateTextArea(8, 134, 330, 72, mainPanel, TEXTAREA_READONLY);
  SetGadgetName(timeDisplay, "Elapsed time");
  SetTextAreaFont(timeDisplay, timeFont);
  SetGadgetText(timeDisplay, " 00:00:00:00");
  infoArea = CreateTextArea(8, 225, 450, 230, mainPanel, TEXTAREA_READONLY);
  SetGadgetName(infoArea, "System information");
  SetTextAreaFont(infoArea, boldFont);
  Pump();
  // Slot 0 of infoDisplay is skipped: slots 1 to 13 are shown, so it needs at least 14 entries.
  // Each line ends in "\r".
  for (int i = 1; i <= kInfoLinesShown; ++i) {
    AddTextAreaText(infoArea, infoDisplay[static_cast<std::size_t>(i)] + "\r");
  }
  ShowGadget(mainPanel);
  Pump();
  DisableGadget(infoArea);
  DisableGadget(timeDisplay);
  // Save and STOP start disabled.
  DisableGadget(saveButton);
  DisableGadget(stopButton);

  // The timer starts before the second fade, so ticks can arrive while it runs and are dropped by
  // its pumps.
  tickTimer = CreateTimer(kTimerHz);
  FadeWindow(kFade2Start, kFade2Step, kFade2End);
  // The fade's last truncated level may stay below 255, so full opacity is set here; clearing the
  // layered bit then makes it an ordinary window.
  SetWindowKeyAlpha(mainWindow, kFadeColourKey, kOpaque);
  SetWindowLayered(mainWindow, 0, 0);
  SetGadgetText(mainWindow, "Vantorin V3.0.2");
  ActivateWindow(mainWindow);
  Pump();
  Pump();
}

}  // namespace vantorin
