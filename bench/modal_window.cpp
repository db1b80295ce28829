/// @brief The modal windows' shared frame and wait.
#include "bench/modal_window.hpp"

#include "platform/events.hpp"

namespace vantorin {

using namespace platform;

ModalFrame CreateModalFrame(const FrameLayout& layout) {
  const Place& w = layout.window;
  const Place& p = layout.panel;
  // It belongs to the window it was opened from, in front now, and stays
  // above it: that window's buttons are dead until this one ends.
  Gadget* window = CreateWindow(layout.title, w.x, w.y, w.w, w.h, layout.windowStyle, FrontWindow());
  SetGadgetPixmap(window, LoadPixmap("incbin::icona.png"));
  Gadget* panel = CreatePanel(p.x, p.y, p.w, p.h, window, layout.panelStyle);
  SetGadgetPixmap(panel, LoadPixmap(std::string("incbin::") + layout.background));
  return {window, panel};
}

void RunModal(Gadget* window, const ModalEnding& ending, const ActionHandler& onAction) {
  for (;;) {
    const int id = WaitEvent();
    if (id == EVENT_WINDOWCLOSE && ending.onAnyWindowClose) break;
    if (id != EVENT_GADGETACTION) continue;
    const void* source = EventSource();
    if (ending.okButton != nullptr && source == ending.okButton) break;
    if (onAction) onAction(source);
  }
  FreeGadget(window);
}

}  // namespace vantorin
