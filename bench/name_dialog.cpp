/// @brief The user and test name dialog.
#include "bench/name_dialog.hpp"

#include "bench/app_state.hpp"
#include "bench/modal_window.hpp"

namespace vantorin {

using namespace platform;

/// Changes each field needs before OK is offered.
constexpr int kMinChanges = 4;

// Called after each edit, so userName follows every change, even when the dialog is then closed.
void SetUserName(Gadget* field) { userName = GadgetText(field); }

void SetTestName(Gadget* field) { testName = GadgetText(field); }

void UserTestDialog() {
  FontPtr font = LoadGuiFont("Tahoma", 10);
  // Local counters, so each opening starts again from zero.
  int userChanges = 0;
  int testChanges = 0;

  const ModalFrame frame = CreateModalFrame({"User Name And Test Name ( Min. 4 + 4 characters )",
                                             {613, 153, 525, 160}, WINDOW_TITLEBAR | WINDOW_CENTER,
                                             {-5, -10, 525, 160}, PANEL_GROUP, "sfondoz7.png"});
  Gadget* inner = CreatePanel(-3, -15, 528, 166, frame.panel, PANEL_GROUP);
  Gadget* userLabel = CreateLabel("User Name", 0, 15, 150, 14, inner, LABEL_RIGHT);
  Gadget* userField = CreateTextField(175, 15, 275, 19, inner);
  SetGadgetName(userField, "User Name");
  Gadget* testLabel = CreateLabel("Test Name", 0, 45, 150, 14, inner, LABEL_RIGHT);
  Gadget* testField = CreateTextField(175, 45, 275, 19, inner);
  SetGadgetName(testField, "Test Name");
  Gadget* ok = CreateButton("OK", 375, 80, 75, 23, inner, BUTTON_PUSH);
  SetGadgetName(ok, "OK");
  for (Gadget* gadget : {userLabel, userField, testLabel, testField}) SetGadgetFont(gadget, font);
  // OK starts disabled; only the handler below enables it, and nothing disables it again, even if
  // a field is cleared afterwards.
  DisableGadget(ok);
  SetGadgetFont(ok, font);

  // Each edit counts as one change, however many characters it brings.
  RunModal(frame.window, {.okButton = ok, .onAnyWindowClose = true}, [&](const void* source) {
    // Actions from any other source return without touching the counters.
    if (source == userField) {
      ++userChanges;
      SetUserName(userField);
    } else if (source == testField) {
      ++testChanges;
      SetTestName(testField);
    } else {
      return;
    }
    // For example, four user edits and three test edits leave OK disabled; the fourth test edit
    // enables it.
    if (userChanges >= kMinChanges && testChanges >= kMinChanges) EnableGadget(ok);
  });
}

}  // namespace vantorin
