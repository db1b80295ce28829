/// @brief Test seams of the GUI layer: the widget behind a gadget, and
/// answers for the file requester, so that no test waits for a person.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace platform {
class Gadget;
}

namespace platform::testing {

/// The Qt widget that shows a gadget (a window's top-level widget).
QWidget* GadgetWidget(Gadget* gadget);

struct FileRequest {
  std::string title, filters, initialPath;
  bool save = false;
};
/// While set, RequestFile asks this function instead of showing a dialog.
void SetRequestFileAnswer(std::function<std::string(const FileRequest&)> answer);

}  // namespace platform::testing
