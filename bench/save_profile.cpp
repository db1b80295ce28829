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
    ShowMessageBox("Profile Not Saved", result.error);
    return;
  }
  // Saved, but its plain copy stayed in the folder: say so, then acknowledge.
  if (!result.ok) ShowMessageBox("Profile Saved", result.error);
  AcknowledgeOnSaveButton();
}

}  // namespace vantorin
