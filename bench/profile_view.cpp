/// @brief The profile view window.
#include "bench/profile_view.hpp"

#include <array>
#include <string>

#include "bench/invalid_profile.hpp"
#include "bench/profile.hpp"
#include "platform/events.hpp"
#include "platform/gui.hpp"

namespace vantorin {
namespace {

using namespace platform;

/// One row of the view: its label and the profile slot its field shows.
struct ViewRow {
  const char* label;
  int slot;
};
/// The information values, then the cores line and the user name.
constexpr std::array<ViewRow, kInfoValueCount + 2> kRows = [] {
  std::array<ViewRow, kInfoValueCount + 2> rows{};
  for (std::size_t i = 0; i < kInfoLabels.size(); ++i) rows[i] = {kInfoLabels[i], kFirstInfoSlot + static_cast<int>(i)};
  rows[kInfoValueCount] = {kCoresLabel, kCoresSlot};
  rows[kInfoValueCount + 1] = {kUserLabel, kUserSlot};
  return rows;
}();
constexpr int kFirstRowY = 6;
constexpr int kRowPitch = 25;

const std::string& Line(const ProfileLines& lines, int slot) { return lines[static_cast<std::size_t>(slot)]; }

int RowY(std::size_t row) { return kFirstRowY + kRowPitch * static_cast<int>(row); }

}  // namespace

int LoadProfile() {
  FontPtr rowFont = LoadGuiFont("Tahoma", 10);
  FontPtr bigFont = LoadGuiFont("Tahoma", 32);

  Gadget* window = CreateWindow("Vantorin View", 513, 123, 525, 520, nullptr, WINDOW_TITLEBAR | WINDOW_CENTER);
  SetGadgetPixmap(window, LoadPixmap("incbin::icona.png"), PIXMAP_FLAGS);
  Gadget* panel = CreatePanel(-3, -12, 530, 531, window, PANEL_GROUP);
  SetGadgetPixmap(panel, LoadPixmap("incbin::sfondoz7.png"), PIXMAP_FLAGS);

  std::array<Gadget*, kRows.size()> labels{};
  for (std::size_t r = 0; r < kRows.size(); ++r)
    labels[r] = CreateLabel(kRows[r].label, 12, RowY(r), 165, 14, panel, LABEL_RIGHT);
  for (Gadget* label : labels) SetGadgetFont(label, rowFont);
  std::array<Gadget*, kRows.size()> fields{};
  for (std::size_t r = 0; r < kRows.size(); ++r) fields[r] = CreateTextField(182, RowY(r), 320, 19, panel);
  Gadget* timeField = CreateTextField(102, 398, 330, 72, panel);
  for (Gadget* field : fields) SetGadgetFont(field, rowFont);
  SetGadgetFont(timeField, bigFont);

  ProfileLines lines;
  const cifratura cipher = cifratura::Create(kCipherSeed);
  const std::string path = RequestFile("Profile Load", "DB file:css;All Files:*", false, "data\\");
  if (!path.empty()) {
    lines = ReadProfile(path, cipher);
    if (ProfilePasses(lines)) {
      for (std::size_t r = 0; r < kInfoValueCount; ++r) SetGadgetText(fields[r], Line(lines, kRows[r].slot));
      SetGadgetText(timeField, Line(lines, kTimeSlot));
      for (std::size_t r = kInfoValueCount; r < kRows.size(); ++r) SetGadgetText(fields[r], Line(lines, kRows[r].slot));
    } else {
      InvalidProfileDialog();
    }
  }
  SetGadgetText(window, "Vantorin View  -  Test Name  << " + Line(lines, kTestSlot) + " >>");

  while (WaitEvent() != EVENT_WINDOWCLOSE) {
  }
  FreeGadget(window);
  return 0;
}

}  // namespace vantorin
