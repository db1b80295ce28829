/// @brief The profile view window.
#include "bench/profile_view.hpp"

#include <array>
#include <string>

#include "bench/invalid_profile.hpp"
#include "bench/modal_window.hpp"
#include "bench/profile.hpp"
#include "platform/gui.hpp"

namespace vantorin {
namespace {

using namespace platform;

/// One row of the view: its label and the profile slot its field shows.
struct ViewRow {
  // Text shown right-aligned beside the field and also used as the field's gadget name.
  const char* label;
  // Index into ProfileLines of the string this row's field displays.
  int slot;
};
/// The information values, then the cores line and the user name.
constexpr std::array<ViewRow, kInfoValueCount + 2> kRows = [] {
  std::array<ViewRow, kInfoValueCount + 2> rows{};
  // The first kInfoValueCount rows take consecutive slots, so row i reads slot kFirstInfoSlot + i.
  for (std::size_t i = 0; i < kInfoLabels.size(); ++i) rows[i] = {kInfoLabels[i], kFirstInfoSlot + static_cast<int>(i)};
  // The cores and user rows come last, so the fill loops below can split at kInfoValueCount.
  rows[kInfoValueCount] = {kCoresLabel, kCoresSlot};
  rows[kInfoValueCount + 1] = {kUserLabel, kUserSlot};
  return rows;
}();
constexpr int kFirstRowY = 6;
constexpr int kRowPitch = 25;

const std::string& Line(const ProfileLines& lines, int slot) { return lines[static_cast<std::size_t>(slot)]; }

// Label and field of a row share this y; for example, row 0 sits at 6 and row 3 at 6 + 3 × 25 =
// 81.
int RowY(std::size_t row) { return kFirstRowY + kRowPitch * static_cast<int>(row); }

}  // namespace

void LoadProfile() {
  FontPtr rowFont = LoadGuiFont("Tahoma", 10);
  FontPtr bigFont = LoadGuiFont("Tahoma", 32);

  const ModalFrame frame = CreateModalFrame({"Vantorin View", {513, 123, 525, 520}, WINDOW_TITLEBAR | WINDOW_CENTER,
                                             {-3, -12, 530, 531}, PANEL_GROUP, "sfondoz7.png"});
  std::array<Gadget*, kRows.size()> labels{};
  for (std::size_t r = 0; r < kRows.size(); ++r)
    labels[r] = CreateLabel(kRows[r].label, 12, RowY(r), 165, 14, frame.panel, LABEL_RIGHT);
  for (Gadget* label : labels) SetGadgetFont(label, rowFont);
  std::array<Gadget*, kRows.size()> fields{};
  for (std::size_t r = 0; r < kRows.size(); ++r) {
    fields[r] = CreateTextField(182, RowY(r), 320, 19, frame.panel);
    // Naming each field after its row label ties the label and field gadgets together by row
    // index.
    SetGadgetName(fields[r], kRows[r].label);
  }
  // The elapsed time gets its own large field below the rows rather than a row in kRows.
  Gadget* timeField = CreateTextField(102, 398, 330, 72, frame.panel);
  SetGadgetName(timeField, "Elapsed time");
  for (Gadget* field : fields) SetGadgetFont(field, rowFont);
  SetGadgetFont(timeField, bigFont);

  ProfileLines lines;
  const cifratura cipher = cifratura::Create(kCipherSeed);
  const std::string path = RequestFile("Profile Load", "DB file:css;All Files:*", false, "data\\");
  // When the file request yields no path, no profile is read or checked and the fields stay empty,
  // but the window still opens modally.
  if (!path.empty()) {
    lines = ReadProfile(path, cipher);
    if (ProfilePasses(lines)) {
      // Fields are filled in row order, first the info rows, then the time, then the cores and
      // user rows.
      for (std::size_t r = 0; r < kInfoValueCount; ++r) SetGadgetText(fields[r], Line(lines, kRows[r].slot));
      SetGadgetText(timeField, Line(lines, kTimeSlot));
      for (std::size_t r = kInfoValueCount; r < kRows.size(); ++r) SetGadgetText(fields[r], Line(lines, kRows[r].slot));
    } else {
      InvalidProfileDialog();
    }
  }
  // The title is set even when no profile passed, using the test slot of lines as it stands at
  // that point.
  SetGadgetText(frame.window, "Vantorin View  -  Test Name  << " + Line(lines, kTestSlot) + " >>");
  // The view has no button: only a close box ends it.
  RunModal(frame.window, {.onAnyWindowClose = true});
}

}  // namespace vantorin
