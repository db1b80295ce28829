/// @brief The "Invalid Profile" box.
#include "bench/invalid_profile.hpp"

#include "platform/events.hpp"
#include "platform/gui.hpp"

namespace vantorin {

using namespace platform;

/// A style bit the box has always carried; it changes nothing.
constexpr int kWindowStyleNoEffect = 256;

int InvalidProfileDialog() {
  Gadget* window = CreateWindow("Invalid Profile", 613, 153, 360, 160, nullptr,
                                WINDOW_TITLEBAR | WINDOW_TOOL | kWindowStyleNoEffect | WINDOW_CENTER);
  SetGadgetPixmap(window, LoadPixmap("incbin::icona.png"), PIXMAP_FLAGS);
  Gadget* panel = CreatePanel(-5, -12, 360, 160, window, PANEL_GROUP);
  SetGadgetPixmap(panel, LoadPixmap("incbin::sfondoz1.png"), PIXMAP_FLAGS);
  Gadget* label = CreateLabel("Invalid Profile", 13, 19, 333, 53, panel, LABEL_CENTER);
  SetGadgetFont(label, LoadGuiFont("Tahoma", 16));
  Gadget* ok = CreateButton("OK", 143, 84, 75, 23, panel, BUTTON_PUSH);
  while (!(WaitEvent() == EVENT_GADGETACTION && EventSource() == ok)) {
  }
  FreeGadget(window);
  return 0;
}

}  // namespace vantorin
