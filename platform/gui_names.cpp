/// @brief Gadget names: what assistive tools read for a control, and what
/// tests find it by.
#include <QWidget>

#include "platform/gui_internal.hpp"

namespace platform {

void SetGadgetName(Gadget* gadget, const std::string& name) {
  if (GadgetFromHandle(reinterpret_cast<std::uintptr_t>(gadget)) == nullptr) return;
  const QString text = ToQt(name);
  gadget->widget->setAccessibleName(text);
  gadget->widget->setObjectName(text);
}

}  // namespace platform
