/// @brief The user and test name dialog.
#include "bench/name_dialog.hpp"

#include "bench/app_state.hpp"
#include "platform/events.hpp"

namespace vantorin {

using namespace platform;

/// Changes each field needs before OK is offered.
constexpr int kMinChanges = 4;

void SetUserName(Gadget* field) { userName = TextFieldText(field); }

void SetTestName(Gadget* field) { testName = TextFieldText(field); }

void UserTestDialog() {
  FontPtr font = LoadGuiFont("Tahoma", 10);
  int userChanges = 0;
  int testChanges = 0;

  Gadget* window = CreateWindow("User Name And Test Name ( Min. 4 + 4 characters )", 613, 153, 525, 160, nullptr,
                                WINDOW_TITLEBAR | WINDOW_CENTER);
  SetGadgetPixmap(window, LoadPixmap("incbin::icona.png"), PIXMAP_FLAGS);
  Gadget* outer = CreatePanel(-5, -10, 525, 160, window, PANEL_GROUP);
  SetGadgetPixmap(outer, LoadPixmap("incbin::sfondoz7.png"), PIXMAP_FLAGS);
  Gadget* inner = CreatePanel(-3, -15, 528, 166, outer, PANEL_GROUP);
  Gadget* userLabel = CreateLabel("User Name", 0, 15, 150, 14, inner, LABEL_RIGHT);
  Gadget* userField = CreateTextField(175, 15, 275, 19, inner);
  Gadget* testLabel = CreateLabel("Test Name", 0, 45, 150, 14, inner, LABEL_RIGHT);
  Gadget* testField = CreateTextField(175, 45, 275, 19, inner);
  Gadget* ok = CreateButton("OK", 375, 80, 75, 23, inner, BUTTON_PUSH);
  for (Gadget* gadget : {userLabel, userField, testLabel, testField}) SetGadgetFont(gadget, font);
  DisableGadget(ok);
  SetGadgetFont(ok, font);

  for (;;) {
    const int id = WaitEvent();
    if (id == EVENT_WINDOWCLOSE) break;
    if (id != EVENT_GADGETACTION) continue;
    const void* source = EventSource();
    if (source == ok) break;
    if (source == userField) {
      ++userChanges;
      SetUserName(userField);
    } else if (source == testField) {
      ++testChanges;
      SetTestName(testField);
    } else {
      continue;
    }
    if (userChanges >= kMinChanges && testChanges >= kMinChanges) EnableGadget(ok);
  }
  FreeGadget(window);
}

}  // namespace vantorin
