/// @brief The modal windows' shared frame and wait, and the message box.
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

void ShowMessageBox(const std::string& caption, const std::string& message, const std::string& path) {
  const ModalFrame frame =
      CreateModalFrame({caption, {613, 153, 460, 190}, WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_CENTER,
                        {-5, -12, 460, 190}, PANEL_GROUP, "sfondoz1.png"});
  Gadget* title = CreateLabel(caption, 13, 19, 433, 30, frame.panel, LABEL_CENTER);
  SetGadgetFont(title, LoadGuiFont("Tahoma", 16));
  Gadget* text = CreateTextArea(20, 55, 420, 60, frame.panel, TEXTAREA_WORDWRAP | TEXTAREA_READONLY);
  SetGadgetName(text, "Message");
  AddTextAreaText(text, message);
  if (!path.empty()) AddTextAreaPath(text, path);
  SetTextAreaFont(text, LoadGuiFont("Tahoma", 10));
  Gadget* ok = CreateButton("OK", 193, 124, 75, 23, frame.panel, BUTTON_PUSH);
  SetGadgetName(ok, "OK");
  // The keyboard goes to OK, not to the message, so that Space answers
  // the box at once.
  ActivateGadget(ok);
  RunModal(frame.window, {.okButton = ok, .onAnyWindowClose = true});
}

}  // namespace vantorin
