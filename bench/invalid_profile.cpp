/// @brief The "Invalid Profile" box.
#include "bench/invalid_profile.hpp"

#include "bench/modal_window.hpp"
#include "platform/gui.hpp"

namespace vantorin {

using namespace platform;

void InvalidProfileDialog() {
  const ModalFrame frame =
      CreateModalFrame({"Invalid Profile", {613, 153, 360, 160},
                        WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_CENTER, {-5, -12, 360, 160},
                        PANEL_GROUP, "sfondoz1.png"});
  Gadget* label = CreateLabel("Invalid Profile", 13, 19, 333, 53, frame.panel, LABEL_CENTER);
  SetGadgetFont(label, LoadGuiFont("Tahoma", 16));
  Gadget* ok = CreateButton("OK", 143, 84, 75, 23, frame.panel, BUTTON_PUSH);
  SetGadgetName(ok, "OK");
  // Not even a close box ends it: the user has to acknowledge the profile.
  RunModal(frame.window, {.okButton = ok});
}

}  // namespace vantorin
