/// @brief The Save action and its two boxes: "Profile Not Saved" and, when
/// only the plain copy stayed behind, "Profile Saved".
#include "bench/save_profile.hpp"

#include <string>

#include "bench/app_state.hpp"
#include "bench/modal_window.hpp"
#include "bench/name_dialog.hpp"
#include "bench/profile.hpp"
#include "platform/events.hpp"
#include "platform/gui.hpp"
#include "platform/system.hpp"

namespace vantorin {
namespace {

using namespace platform;

// The acknowledgement: ten flashes of "OK" on the Save button, 3.75 s in all.
constexpr int kFlashes = 10;
constexpr int kFlashOkMs = 250;
constexpr int kFlashSaveMs = 125;

/// The profile's values: the last completed test and the names just asked for.
ProfileValues CurrentValues() {
  ProfileValues values;
  for (int i = 0; i < kInfoValueCount; ++i)
    values.info[static_cast<std::size_t>(i)] = infoValues[static_cast<std::size_t>(i) + 1];
  values.elapsedMs = elapsedMs;
  values.cores = lastCores;
  values.userName = userName;
  values.testName = testName;
  return values;
}

/// A box with the title as caption and heading above the message; modal
/// until OK or any window's close box, like the help window, so that the
/// user is never trapped in it.
void ShowSaveBox(const std::string& caption, const std::string& message) {
  const ModalFrame frame =
      CreateModalFrame({caption, {613, 153, 460, 190}, WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_CENTER,
                        {-5, -12, 460, 190}, PANEL_GROUP, "sfondoz1.png"});
  Gadget* title = CreateLabel(caption, 13, 19, 433, 30, frame.panel, LABEL_CENTER);
  SetGadgetFont(title, LoadGuiFont("Tahoma", 16));
  Gadget* text = CreateTextArea(20, 55, 420, 60, frame.panel, TEXTAREA_WORDWRAP | TEXTAREA_READONLY);
  SetGadgetName(text, "Message");
  AddTextAreaText(text, message);
  SetTextAreaFont(text, LoadGuiFont("Tahoma", 10));
  Gadget* ok = CreateButton("OK", 193, 124, 75, 23, frame.panel, BUTTON_PUSH);
  SetGadgetName(ok, "OK");
  // The keyboard goes to OK, not to the message, so that Space answers
  // the box at once.
  ActivateGadget(ok);
  RunModal(frame.window, {.okButton = ok, .onAnyWindowClose = true});
}

void AcknowledgeOnSaveButton() {
  for (int i = 0; i < kFlashes; ++i) {
    SetGadgetText(saveButton, "OK");
    Delay(kFlashOkMs);
    SetGadgetText(saveButton, "Save");
    Delay(kFlashSaveMs);
    Pump();
  }
}

}  // namespace

void SaveProfile() {
  UserTestDialog();
  const DateAndTime now = CurrentDateAndTime();
  const SaveResult result = WriteProfile(kProfileFolder, CurrentValues(), now.date, now.time);
  if (result.profilePath.empty()) {
    ShowSaveBox("Profile Not Saved", result.error);
    return;
  }
  // Saved, but its plain copy stayed in the folder: say so, then acknowledge.
  if (!result.ok) ShowSaveBox("Profile Saved", result.error);
  AcknowledgeOnSaveButton();
}

}  // namespace vantorin
