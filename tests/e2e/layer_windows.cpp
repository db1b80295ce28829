/// @brief The GUI layer's own windows for the window-manager test: a titled
/// window; its close box brings a frameless window of 200 x 100, whose close
/// box ends the program with status 0. Each window has a panel filling it.
#include "platform/events.hpp"
#include "platform/gui.hpp"

int main() {
  using namespace platform;
  InitGui();
  Gadget* titled = CreateWindow("Layer titled", 40, 40, 300, 200, WINDOW_TITLEBAR);
  CreatePanel(0, 0, 300, 200, titled, PANEL_PLAIN);
  // Closed once it has been framed: its frame is the one that a window made
  // afterwards could wrongly expect.
  while (WaitEvent() != EVENT_WINDOWCLOSE) {
  }
  Gadget* frameless = CreateWindow("Layer frameless", 400, 40, 200, 100, 0);
  CreatePanel(0, 0, 200, 100, frameless, PANEL_PLAIN);
  while (WaitEvent() != EVENT_WINDOWCLOSE) {
  }
  return 0;
}
