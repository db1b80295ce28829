/// @brief What every gadget shares: the set of live gadgets, attaching a
/// control to its parent, show/hide, enable/disable, raising, focus,
/// freeing and handles; InitGui and the window system's side of the event
/// queue.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/events.hpp"
#include "platform/gui_internal.hpp"
#include "platform/testing.hpp"

namespace platform {
namespace {

QApplication* app = nullptr;

void ProcessMessages() { QCoreApplication::processEvents(); }

void WaitForMessages() {
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // Outside a running event loop, objects deleted later are left until asked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QAbstractEventDispatcher* guiDispatcher = nullptr;

void WakeGuiThread() { guiDispatcher->wakeUp(); }

void CollectTree(Gadget* gadget, std::vector<Gadget*>& out) {
  out.push_back(gadget);
  for (Gadget* child : gadget->children) CollectTree(child, out);
}

}  // namespace

std::unordered_set<Gadget*> liveGadgets;

bool Live(const Gadget* gadget) { return liveGadgets.count(const_cast<Gadget*>(gadget)) != 0; }

/// Makes `widget` show `gadget` inside its parent's client area.
Gadget* Attach(Gadget* gadget, QWidget* widget, int x, int y, int w, int h) {
  gadget->widget = widget;
  widget->setFont(DefaultControlFont());
  if (Gadget* parent = gadget->parent) {
    widget->setParent(parent->client);
    parent->children.push_back(gadget);
  }
  widget->setGeometry(x, y, std::max(w, 0), std::max(h, 0));
  gadget->focusPolicy = widget->focusPolicy();
  if (InputBlocked(gadget)) widget->setFocusPolicy(Qt::NoFocus);
  widget->show();
  liveGadgets.insert(gadget);
  return gadget;
}

/// Controls can only be made inside a window or a panel.
bool CanHold(const Gadget* parent) { return Live(parent) && parent->client; }

Gadget* GadgetFromHandle(std::uintptr_t handle) {
  auto* gadget = reinterpret_cast<Gadget*>(handle);
  return Live(gadget) ? gadget : nullptr;
}

void InitGui() {
  if (app) return;
  // The program's own name, for the window system's class of its windows.
  static char platformOption[] = "-platform";
  static char xcb[] = "xcb";
  static char* argv[] = {program_invocation_short_name, nullptr, nullptr, nullptr};
  static int argc = 1;
  // Fixed window positions and opacity need X11; under Wayland, XWayland.
  // Asked for on the command line Qt reads, not in the environment, which
  // the programs started later inherit.
  if (!std::getenv("QT_QPA_PLATFORM") && std::getenv("DISPLAY")) {
    argv[argc++] = platformOption;
    argv[argc++] = xcb;
  }
  // With X shared-memory images, each paint of a region just handed to the
  // X server first waits for a round trip to it. The windows here are small,
  // and a control may show a few changed characters many times a second, so
  // their pictures go through the connection instead. The setting is not
  // passed on to programs started later.
  const bool sendImages = !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
  if (sendImages) qputenv("QT_XCB_NO_MITSHM", "1");
  app = new QApplication(argc, argv);
  if (sendImages) qunsetenv("QT_XCB_NO_MITSHM");
  QApplication::setQuitOnLastWindowClosed(false);
  // One look on every desktop, so that the fixed layouts look alike.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  RegisterFontFaces();
  guiDispatcher = QAbstractEventDispatcher::instance(app->thread());
  SystemHooks hooks;
  hooks.process = ProcessMessages;
  hooks.wait = WaitForMessages;
  hooks.wake = WakeGuiThread;
  SetSystemHooks(hooks);
}

void ShowGadget(Gadget* gadget) {
  if (!Live(gadget)) return;
  QWidget* widget = gadget->widget;
  if (gadget->kind == Gadget::Kind::Panel) PanelBackgroundChanged(gadget);
  if (gadget->kind != Gadget::Kind::Window) return widget->show();
  ShowWindow(widget);
}

void HideGadget(Gadget* gadget) {
  if (!Live(gadget)) return;
  gadget->widget->hide();
  if (gadget->kind == Gadget::Kind::Panel) PanelBackgroundChanged(gadget);
}

void EnableGadget(Gadget* gadget) {
  if (!Live(gadget)) return;
  if (gadget->kind == Gadget::Kind::Panel) return SetPanelInput(gadget, false);
  gadget->widget->setEnabled(true);
}

void DisableGadget(Gadget* gadget) {
  if (!Live(gadget)) return;
  // A disabled panel keeps its controls enabled, so that they are not greyed
  // out, and takes their mouse and keyboard input away instead.
  if (gadget->kind == Gadget::Kind::Panel) return SetPanelInput(gadget, true);
  gadget->widget->setEnabled(false);
}

void RaiseGadget(Gadget* gadget) {
  if (!Live(gadget)) return;
  QWidget* widget = gadget->widget;
  widget->raise();
  if (!gadget->parent) return;
  // It covers what lies within it; a sibling that only reaches over its edge
  // (a neighbour's frame line under the panel's border) stays whole.
  const QRect area = widget->geometry();
  for (Gadget* sibling : gadget->parent->children) {
    const QRect other = sibling->widget->geometry();
    if (sibling != gadget && other.intersects(area) && !area.contains(other)) sibling->widget->raise();
  }
}

void ActivateGadget(Gadget* gadget) {
  if (!Live(gadget)) return;
  if (gadget->kind == Gadget::Kind::Window) return ActivateWindow(gadget);
  if (InputBlocked(gadget)) return;
  gadget->widget->setFocus(Qt::OtherFocusReason);
}

void FreeGadget(Gadget* gadget) {
  if (!Live(gadget)) return;
  if (Gadget* parent = gadget->parent) {
    auto& siblings = parent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), gadget));
  }
  std::vector<Gadget*> tree;
  CollectTree(gadget, tree);
  delete gadget->widget;  // Qt deletes the child widgets with it
  for (Gadget* g : tree) {
    liveGadgets.erase(g);
    delete g;
  }
}

std::uintptr_t QueryGadget(Gadget* gadget, int what) {
  if (what != QUERY_HWND || !Live(gadget)) return 0;
  return reinterpret_cast<std::uintptr_t>(gadget);
}

namespace testing {
QWidget* GadgetWidget(Gadget* gadget) {
  return Live(gadget) ? gadget->widget : nullptr;
}
}  // namespace testing

}  // namespace platform
