/// @brief The verify window: one row per core with the expected result, the
/// core's label and the core's result field, built once at start-up, hidden.
#include "bench/verify_window.hpp"

#include <array>
#include <string>

#include "bench/app_state.hpp"
#include "platform/events.hpp"

namespace vantorin {

namespace {

constexpr int kWindowStyle = platform::WINDOW_TITLEBAR + platform::WINDOW_TOOL + platform::WINDOW_HIDDEN;
constexpr int kFieldWidth = 55;
constexpr int kFieldHeight = 18;
constexpr int kLabelWidth = 80;
constexpr int kLabelHeight = 14;
constexpr int kRowsPerColumn = 24;

/// The y of a row's two fields and of its label in the left column; the
/// right column stands one pixel lower in every row.
struct RowY {
  int field;
  int label;
};
constexpr std::array<RowY, kRowsPerColumn> kLeftRows{{
    {6, 8},     {29, 30},   {54, 55},   {78, 80},   {101, 103}, {124, 125}, {149, 150}, {173, 175},
    {195, 197}, {218, 219}, {243, 244}, {267, 269}, {290, 292}, {313, 314}, {338, 339}, {362, 364},
    {384, 386}, {407, 408}, {432, 433}, {456, 458}, {479, 481}, {502, 503}, {527, 528}, {551, 553},
}};

struct ColumnX {
  int label;
  int expected;
  int result;
};
constexpr ColumnX kLeftColumn{11, 93, 154};
constexpr ColumnX kRightColumn{220, 301, 363};
/// The expected fields of the first eight cores stand one pixel further left.
constexpr int kFirstRowsExpectedX = 92;
constexpr int kFirstRowsWithOwnX = 8;

/// Cores after whose expected field the build lets the window system breathe.
constexpr std::array<int, 4> kPumpAfterExpected{11, 21, 33, 43};

struct RowPlace {
  int expectedX, resultX, labelX, fieldY, labelY;
};

RowPlace PlaceOf(int core) {
  const bool left = core <= kRowsPerColumn;
  const RowY row = kLeftRows[static_cast<std::size_t>((core - 1) % kRowsPerColumn)];
  const ColumnX& column = left ? kLeftColumn : kRightColumn;
  const int drop = left ? 0 : 1;
  const int expectedX = core <= kFirstRowsWithOwnX ? kFirstRowsExpectedX : column.expected;
  return {expectedX, column.result, column.label, row.field + drop, row.label + drop};
}

/// "01" .. "48".
std::string CoreNumber(int core) { return std::string(core < 10 ? "0" : "") + std::to_string(core); }

std::string CoreLabelText(int core) { return "Verify Core " + CoreNumber(core); }

}  // namespace

void BuildVerifyWindow() {
  using namespace platform;
  expectedFields.fill(nullptr);
  resultFields.fill(nullptr);
  coreLabels.fill(nullptr);

  verifyWindow = CreateWindow("Vantorin V3.0.2 - Verify", 725, 200, 438, 620, kWindowStyle);
  // The panel overlaps the client area so that its frame lies outside it.
  verifyPanel = CreatePanel(-6, -11, 440, 655, verifyWindow, PANEL_GROUP, "");
  DisableGadget(verifyPanel);
  SetGadgetPixmap(verifyPanel, LoadPixmap("incbin::sfondoz1v.png"));
  verifyFont = LoadGuiFont("MS Sans Serif", 7);
  SetGadgetFont(verifyPanel, verifyFont);
  Pump();

  for (int k = 1; k <= kMaxCores; ++k) {
    const RowPlace at = PlaceOf(k);
    const auto slot = static_cast<std::size_t>(k);
    expectedFields[slot] = CreateTextField(at.expectedX, at.fieldY, kFieldWidth, kFieldHeight, verifyPanel, 0);
    SetGadgetName(expectedFields[slot], "Core " + CoreNumber(k) + " expected");
    SetGadgetText(expectedFields[slot], std::to_string(kExpectedResult));
    for (int pumpCore : kPumpAfterExpected) {
      if (k == pumpCore) Pump();
    }
    coreLabels[slot] = CreateLabel(CoreLabelText(k), at.labelX, at.labelY, kLabelWidth, kLabelHeight, verifyPanel,
                                   LABEL_CENTER);
    resultFields[slot] = CreateTextField(at.resultX, at.fieldY, kFieldWidth, kFieldHeight, verifyPanel, 0);
    SetGadgetName(resultFields[slot], "Core " + CoreNumber(k) + " result");
    SetGadgetText(resultFields[slot], "0");
  }
  Pump();

  for (int k = 1; k <= kMaxCores; ++k) {
    const auto slot = static_cast<std::size_t>(k);
    SetGadgetFont(expectedFields[slot], smallFont);
    SetGadgetFont(resultFields[slot], smallFont);
    SetGadgetFont(coreLabels[slot], smallFont);
  }
}

void OpenVerifyWindow() {
  platform::ShowGadget(verifyWindow);
  platform::DisableGadget(verifyButton);
}

void CloseVerifyWindow(platform::Gadget* window) {
  platform::HideGadget(window);
  platform::EnableGadget(verifyButton);
}

}  // namespace vantorin
