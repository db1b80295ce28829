/// @brief Top-level windows: outer sizes whatever the frame, the close box
/// that only reports, tool windows without minimise, windows kept above the
/// window they belong to, shown windows brought to the front, the filling
/// panel's background up to every edge, and activation.
#include <QApplication>
#include <QBasicTimer>
#include <QCloseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#if QT_CONFIG(xcb) && defined(VANTORIN_XCB)
#include <xcb/xcb.h>
#endif
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/events.hpp"
#include "platform/gui_internal.hpp"

namespace platform {
namespace {

class WindowWidget;

/// The program's windows in the order they were last shown or activated, the
/// latest at the back (FrontWindow); freed ones drop out by themselves.
std::vector<QPointer<WindowWidget>> frontOrder;

void BringToFront(WindowWidget* window) {
  std::erase_if(frontOrder, [window](const QPointer<WindowWidget>& w) { return w.isNull() || w == window; });
  frontOrder.emplace_back(window);
}

/// Frame sizes the window manager gave the last shown window of each kind
/// (normal, tool), so that a new window starts close to its outer size;
/// none until a window manager has framed one.
QSize lastFrame[2] = {QSize(0, 0), QSize(0, 0)};

class WindowWidget : public QWidget {
 public:
  WindowWidget(Gadget* gadget, QRect outer) : gadget_(gadget), outer_(outer) {}

  Gadget* gadget() const { return gadget_; }

  /// Sizes the client area so that, with the frame the window manager adds,
  /// the window covers `outer_`. The frame is only known once the window is
  /// shown and framed; until then the last window's frame is the guess.
  void Fit() {
    // The native window's own margins: a widget's frame geometry is only
    // brought up to date by some later move.
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    // Read while the window manager is still building the frame (its window
    // not yet sized), a side comes out negative, as much as the whole window:
    // that is no frame yet, and fitting to it would double the window.
    const bool built = margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0;
    const bool framed = built && !frame.isNull();
    // A window without a title bar expects no frame; should a window manager
    // give it one all the same, the watch below still sees it.
    const QSize guess = frameless() ? QSize(0, 0) : lastFrame[tool()];
    const QSize client = (outer_.size() - (framed ? frame : guess)).expandedTo(QSize(1, 1));
    if (client != size() || minimumSize() != client) setFixedSize(client);
    if (framed && !placed_) {
      if (!frameless()) lastFrame[tool()] = frame;
      placed_ = true;
      move(outer_.topLeft());  // a framed window's position is its frame's
    }
  }

 protected:
  bool event(QEvent* event) override {
    const bool handled = QWidget::event(event);
    // The frame arrives with no event of its own; look until it is there,
    // also when nothing else happens to the window meanwhile (a busy
    // machine), for a while: without a window manager none comes.
    // The user's choice of window counts as much as the program's.
    if (event->type() == QEvent::WindowActivate) BringToFront(this);
    if (event->type() == QEvent::Show && !placed_) {
      framePolls_ = 0;
      frameWatch_.start(kFramePollMs, this);
    }
    if (!placed_ && isVisible()) Fit();
    if (event->type() == QEvent::Timer && static_cast<QTimerEvent*>(event)->timerId() == frameWatch_.timerId() &&
        (placed_ || ++framePolls_ >= kFramePolls)) {
      frameWatch_.stop();
    }
    return handled;
  }
  void closeEvent(QCloseEvent* event) override {
    // The close box only reports; the program decides what happens.
    event->ignore();
    PostEvent(EVENT_WINDOWCLOSE, gadget_);
  }
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    // A tool window is in no task bar, so a window manager that minimises it
    // anyway would lose it: that counts as its close box. ShowGadget brings
    // it back whole.
    if (event->type() != QEvent::WindowStateChange || !tool() || !isMinimized()) return;
    if (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) return;
    PostEvent(EVENT_WINDOWCLOSE, gadget_);
  }
  void paintEvent(QPaintEvent*) override {
    // The panel that fills the window reaches its edges on every frame width:
    // the layouts end their panels just past the client area of the frame
    // they were made for, and a thinner frame would leave a strip of another
    // colour beyond them.
    for (const Gadget* child : gadget_->children) {
      if (child->kind != Gadget::Kind::Panel || child->widget->isHidden()) continue;
      if (child->tile.isNull() && !child->background) continue;
      return PaintPanelBackground(this, child, PanelAnchor(child, this));
    }
  }

 private:
  int tool() const { return (gadget_->style & WINDOW_TOOL) ? 1 : 0; }
  bool frameless() const { return !(gadget_->style & WINDOW_TITLEBAR); }
  Gadget* gadget_;
  QRect outer_;
  bool placed_ = false;
  static constexpr int kFramePollMs = 50, kFramePolls = 200;
  QBasicTimer frameWatch_;
  int framePolls_ = 0;
};

Gadget* FirstTabStop(Gadget* gadget) {
  for (Gadget* child : gadget->children) {
    if (child->client) {
      if (Gadget* found = FirstTabStop(child)) return found;
    } else if ((child->widget->focusPolicy() & Qt::TabFocus) && child->widget->isEnabled()) {
      return child;
    }
  }
  return nullptr;
}

/// Tells the window manager that a tool window is a torn-off toolbar, which
/// gets a close box but no minimise or maximise: window managers give those
/// to utility windows whatever the window asks (openbox reads no other hint
/// for it). Where the window system is not X11 the flags alone speak.
void MarkToolWindow(QWidget* window) {
#if QT_CONFIG(xcb) && defined(VANTORIN_XCB)
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return;
  const auto atom = [connection](const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
  };
  // Qt keeps the types it finds on the window when it writes them again.
  const xcb_atom_t types[] = {atom("_NET_WM_WINDOW_TYPE_TOOLBAR"), atom("_NET_WM_WINDOW_TYPE_UTILITY"),
                              atom("_NET_WM_WINDOW_TYPE_NORMAL")};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                      atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 3, types);
  xcb_flush(connection);
#else
  (void)window;
#endif
}

}  // namespace

/// A window the program shows comes to the front with the keyboard, as a
/// shown window does on the platform the programs were made for.
void ShowWindow(QWidget* window) {
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
  BringToFront(static_cast<WindowWidget*>(window));
}

Gadget* FrontWindow() {
  for (auto it = frontOrder.rbegin(); it != frontOrder.rend(); ++it) {
    if (*it && (*it)->isVisible()) return (*it)->gadget();
  }
  return nullptr;
}

Gadget* CreateWindow(const std::string& title, int x, int y, int w, int h, int style, Gadget* group) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (style & WINDOW_CENTER) {
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    x = desk.x() + (desk.width() - w) / 2;
    y = desk.y() + (desk.height() - h) / 2;
  }
  auto* gadget = new Gadget(Gadget::Kind::Window, style, nullptr);
  auto* window = new WindowWidget(gadget, QRect(x, y, w, h));
  gadget->widget = gadget->client = window;
  // A window that belongs to another is a dialog of it to the window system,
  // which keeps it above that window (WM_TRANSIENT_FOR): a click on the
  // owner cannot bury it. Window systems take that from dialog and tool
  // windows only.
  const bool owned = Live(group) && group->kind == Gadget::Kind::Window;
  Qt::WindowFlags flags = (style & WINDOW_TOOL) ? Qt::Tool : owned ? Qt::Dialog : Qt::Window;
  if (style & WINDOW_TITLEBAR) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint;
    if (!(style & WINDOW_TOOL)) flags |= Qt::WindowMinimizeButtonHint;
  } else {
    flags |= Qt::FramelessWindowHint;
  }
  window->setWindowFlags(flags);
  if (style & WINDOW_TOOL) MarkToolWindow(window);
  if (owned) {
    window->winId();  // the native window that carries the relation
    window->windowHandle()->setTransientParent(group->widget->windowHandle());
  }
  window->setWindowTitle(ToQt(title));
  window->setFont(DefaultControlFont());
  window->Fit();
  window->move(x, y);
  liveGadgets.insert(gadget);
  if (!(style & WINDOW_HIDDEN)) ShowWindow(window);
  return gadget;
}

void ActivateWindow(Gadget* window) {
  if (!Live(window) || window->kind != Gadget::Kind::Window) return;
  window->widget->raise();
  window->widget->activateWindow();
  if (Gadget* first = FirstTabStop(window)) {
    first->widget->setFocus(Qt::TabFocusReason);
  } else {
    window->widget->setFocus(Qt::ActiveWindowFocusReason);
  }
}

}  // namespace platform
