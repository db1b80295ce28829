/// @brief Gadgets over Qt 6 Widgets: windows, panels, labels, buttons, text
/// fields and text areas, their texts, colours and states, and the window
/// system's side of the event queue.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBasicTimer>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTextCursor>
#include <QWindow>
#if QT_CONFIG(xcb) && defined(VANTORIN_XCB)
#include <xcb/xcb.h>
#endif
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "platform/events.hpp"
#include "platform/gui_internal.hpp"
#include "platform/gui_line_text.hpp"
#include "platform/testing.hpp"

namespace platform {
namespace {

std::unordered_set<Gadget*> liveGadgets;

/// The window shown last by the program (FrontWindow).
QPointer<QWidget> frontWindow;

/// A window the program shows comes to the front with the keyboard, as a
/// shown window does on the platform the programs were made for.
void ShowWindow(QWidget* window) {
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
  frontWindow = window;
}

bool Live(const Gadget* gadget) { return liveGadgets.count(const_cast<Gadget*>(gadget)) != 0; }

/// Frame sizes the window manager gave the last shown window of each kind
/// (normal, tool), so that a new window starts close to its outer size;
/// none until a window manager has framed one.
QSize lastFrame[2] = {QSize(0, 0), QSize(0, 0)};

/// Text of a disabled field or text area: grey as a disabled control's, but
/// dark enough to read, since a read-only display may stay disabled for
/// good.
const QColor kDisabledFieldText(96, 96, 96);

/// Insets of a group panel's client area inside its frame.
constexpr QMargins kGroupInsets{4, 12, 4, 4};

int Wrap(int value, int period) { return (value % period + period) % period; }

/// Paints a panel's colour, or its picture tiled right and down from the
/// client's top-left `origin`. Above and left of that corner the picture's
/// first row and column go on instead of its far edges, which would show as
/// a seam along the panel's top or left.
void PaintPanelBackground(QWidget* widget, const Gadget* gadget, QPoint origin) {
  if (gadget->tile.isNull() && !gadget->background) return;
  QPainter painter(widget);
  const QRect all = widget->rect();
  if (gadget->tile.isNull()) return painter.fillRect(all, *gadget->background);
  const QPixmap& tile = gadget->tile;
  const int x0 = std::clamp(origin.x(), all.left(), all.right() + 1);
  const int y0 = std::clamp(origin.y(), all.top(), all.bottom() + 1);
  const auto tiled = [&](const QRect& area, const QPixmap& pixmap) {
    if (area.isEmpty()) return;
    const QPoint at(Wrap(area.x() - origin.x(), pixmap.width()), Wrap(area.y() - origin.y(), pixmap.height()));
    painter.drawTiledPixmap(area, pixmap, at);
  };
  tiled(QRect(QPoint(x0, y0), all.bottomRight()), tile);
  tiled(QRect(QPoint(x0, all.top()), QPoint(all.right(), y0 - 1)), tile.copy(0, 0, tile.width(), 1));
  tiled(QRect(QPoint(all.left(), y0), QPoint(x0 - 1, all.bottom())), tile.copy(0, 0, 1, tile.height()));
  const QRect corner(all.topLeft(), QPoint(x0 - 1, y0 - 1));
  if (!corner.isEmpty()) painter.fillRect(corner, tile.toImage().pixelColor(0, 0));
}

/// Where a panel's picture starts, in the coordinates of `widget`.
QPoint PanelAnchor(const Gadget* panel, const QWidget* widget) {
  const QWidget* origin = panel->client ? panel->client : panel->widget;
  return origin->mapTo(widget, QPoint(0, 0));
}

class WindowWidget : public QWidget {
 public:
  WindowWidget(Gadget* gadget, QRect outer) : gadget_(gadget), outer_(outer) {}

  /// Sizes the client area so that, with the frame the window manager adds,
  /// the window covers `outer_`. The frame is only known once the window is
  /// shown and framed; until then the last window's frame is the guess.
  void Fit() {
    // The native window's own margins: a widget's frame geometry is only
    // brought up to date by some later move.
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    const bool framed = !frame.isNull();
    const QSize client = (outer_.size() - (framed ? frame : lastFrame[tool()])).expandedTo(QSize(1, 1));
    if (client != size() || minimumSize() != client) setFixedSize(client);
    if (framed && !placed_) {
      lastFrame[tool()] = frame;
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
  Gadget* gadget_;
  QRect outer_;
  bool placed_ = false;
  static constexpr int kFramePollMs = 50, kFramePolls = 200;
  QBasicTimer frameWatch_;
  int framePolls_ = 0;
};

class GroupPanel : public QGroupBox {
 public:
  GroupPanel(Gadget* gadget, const QString& title) : QGroupBox(title), gadget_(gadget) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    PaintPanelBackground(this, gadget_, gadget_->client->pos());
    // The layouts hide an untitled group's frame past the window's edges, as
    // far as the frame they were made for reaches; with a thinner frame its
    // line would show as a strip near an edge.
    if (!title().isEmpty()) QGroupBox::paintEvent(event);
  }

 private:
  Gadget* gadget_;
};

class PlainPanel : public QWidget {
 public:
  explicit PlainPanel(Gadget* gadget) : gadget_(gadget) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    // Without a background of its own the panel shows that of the panel it
    // lies in, lined up with it: it looks see-through, yet covers what lies
    // beneath it, such as labels created later at the same place.
    const Gadget* source = gadget_;
    while (source && source->tile.isNull() && !source->background) source = source->parent;
    if (!source || !source->widget) return;
    PaintPanelBackground(this, source, PanelAnchor(source, this->window()) - mapTo(this->window(), QPoint(0, 0)));
  }

 private:
  Gadget* gadget_;
};

/// A text area whose edits by the program post no action. A one-line text
/// that changes only a few characters at a time is shown through its
/// LineText without touching the document, which gets the text shown
/// before anything but a paint reaches the area.
class TextArea : public QPlainTextEdit {
 public:
  bool programEdit = false;

  /// As the program left it: cursor at the start, nothing selected, not
  /// scrolled. Setting a text brings an area to this state.
  bool AtRest() const {
    const QTextCursor cursor = textCursor();
    return cursor.position() == 0 && !cursor.hasSelection() &&
           verticalScrollBar()->value() == verticalScrollBar()->minimum() &&
           horizontalScrollBar()->value() == horizontalScrollBar()->minimum();
  }

  /// The text shown, which the document may not hold yet.
  QString Text() const { return line_.Pending() ? line_.Shown() : toPlainText(); }

  /// Sets the text and returns the part of the viewport that shows a change.
  QRect SetText(const QString& text) {
    const bool atRest = AtRest();
    if (atRest && !text.contains(QLatin1Char('\n'))) {
      if (const std::optional<QRect> changed = line_.Show(text, contentOffset())) return *changed;
    }
    Settle();
    if (atRest && toPlainText() == text) return {};
    Replace(text);
    return viewport()->rect();
  }

  /// Gives the document the text shown.
  void Settle() {
    const bool pending = line_.Pending();
    const QString shown = pending ? line_.Shown() : QString();
    line_.Reset();
    if (pending) Replace(shown);
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::Paint) Settle();
    return QPlainTextEdit::event(event);
  }
  bool viewportEvent(QEvent* event) override {
    if (event->type() != QEvent::Paint) Settle();
    return QPlainTextEdit::viewportEvent(event);
  }
  void paintEvent(QPaintEvent* event) override {
    if (line_.Paint(event->region())) return;
    Settle();
    QPlainTextEdit::paintEvent(event);
  }

 private:
  void Replace(const QString& text) {
    programEdit = true;
    setPlainText(text);
    programEdit = false;
  }

  LineText line_{this};
};

class ProgramEdit {
 public:
  explicit ProgramEdit(TextArea* area) : area_(area) { area_->programEdit = true; }
  ~ProgramEdit() { area_->programEdit = false; }
  ProgramEdit(const ProgramEdit&) = delete;
  ProgramEdit& operator=(const ProgramEdit&) = delete;

 private:
  TextArea* area_;
};

/// A CR, or CR LF, is a line break of a text area.
QString AreaText(const std::string& text) {
  QString s = ToQt(text);
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

QApplication* app = nullptr;

void ProcessMessages() { QCoreApplication::processEvents(); }

void WaitForMessages() {
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // Outside a running event loop, objects deleted later are left until asked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QAbstractEventDispatcher* guiDispatcher = nullptr;

void WakeGuiThread() { guiDispatcher->wakeUp(); }

void SetDisabledText(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Disabled, QPalette::Text, kDisabledFieldText);
  widget->setPalette(palette);
}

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

void CollectTree(Gadget* gadget, std::vector<Gadget*>& out) {
  out.push_back(gadget);
  for (Gadget* child : gadget->children) CollectTree(child, out);
}

/// Gives blocked controls no focus and restores the others' focus policy.
void RefreshFocus(Gadget* gadget) {
  if (!gadget->client) {
    const bool blocked = InputBlocked(gadget);
    gadget->widget->setFocusPolicy(blocked ? Qt::NoFocus : gadget->focusPolicy);
    if (blocked && gadget->widget->hasFocus()) gadget->widget->clearFocus();
  }
  for (Gadget* child : gadget->children) RefreshFocus(child);
}

void SetPanelInput(Gadget* panel, bool blocked) {
  panel->inputBlocked = blocked;
  panel->client->setAttribute(Qt::WA_TransparentForMouseEvents, blocked);
  RefreshFocus(panel);
}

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

/// Sets a colour role in every colour group, or in the active ones only, so
/// that a disabled control can still show its disabled text.
void SetRole(QWidget* widget, QPalette::ColorRole role, const QColor& colour, bool allGroups) {
  QPalette palette = widget->palette();
  if (allGroups) {
    palette.setColor(role, colour);
  } else {
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
  }
  widget->setPalette(palette);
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

void PanelBackgroundChanged(Gadget* panel) {
  // A window paints the background of the panel that fills it beyond the
  // panel's edges.
  const bool fillsWindow = panel->parent && panel->parent->kind == Gadget::Kind::Window;
  (fillsWindow ? panel->parent->widget : panel->widget)->update();
}

Gadget* GadgetFromHandle(std::uintptr_t handle) {
  auto* gadget = reinterpret_cast<Gadget*>(handle);
  return liveGadgets.count(gadget) ? gadget : nullptr;
}

QWidget* FrontWindow() {
  if (frontWindow && frontWindow->isVisible()) return frontWindow;
  return QApplication::activeWindow();
}

bool InputBlocked(const Gadget* gadget) {
  for (const Gadget* p = gadget->parent; p; p = p->parent) {
    if (p->inputBlocked) return true;
  }
  return false;
}

void InitGui() {
  if (app) return;
  // Fixed window positions and opacity need X11; under Wayland, XWayland.
  if (!std::getenv("QT_QPA_PLATFORM") && std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "xcb", 0);
  // The program's own name, for the window system's class of its windows.
  static int argc = 1;
  static char* argv[] = {program_invocation_short_name, nullptr};
  app = new QApplication(argc, argv);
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

Gadget* CreateWindow(const std::string& title, int x, int y, int w, int h, int style) {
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
  Qt::WindowFlags flags = (style & WINDOW_TOOL) ? Qt::Tool : Qt::Window;
  if (style & WINDOW_TITLEBAR) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint;
    if (!(style & WINDOW_TOOL)) flags |= Qt::WindowMinimizeButtonHint;
  } else {
    flags |= Qt::FramelessWindowHint;
  }
  window->setWindowFlags(flags);
  if (style & WINDOW_TOOL) MarkToolWindow(window);
  window->setWindowTitle(ToQt(title));
  window->setFont(DefaultControlFont());
  window->Fit();
  window->move(x, y);
  liveGadgets.insert(gadget);
  if (!(style & WINDOW_HIDDEN)) ShowWindow(window);
  return gadget;
}

Gadget* CreatePanel(int x, int y, int w, int h, Gadget* parent, int style, const std::string& title) {
  if (!CanHold(parent)) return nullptr;
  auto* gadget = new Gadget(Gadget::Kind::Panel, style, parent);
  QWidget* widget;
  if (style & PANEL_GROUP) {
    auto* box = new GroupPanel(gadget, ToQt(title));
    gadget->client = new QWidget(box);
    gadget->client->setGeometry(QRect(0, 0, std::max(w, 0), std::max(h, 0)).marginsRemoved(kGroupInsets));
    widget = box;
  } else {
    widget = gadget->client = new PlainPanel(gadget);  // a plain panel shows no title
  }
  return Attach(gadget, widget, x, y, w, h);
}

Gadget* CreateLabel(const std::string& text, int x, int y, int w, int h, Gadget* parent, int style) {
  if (!CanHold(parent)) return nullptr;
  auto* label = new QLabel(ToQt(text));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  const Qt::Alignment horizontal = (style & LABEL_CENTER)  ? Qt::AlignHCenter
                                   : (style & LABEL_RIGHT) ? Qt::AlignRight
                                                           : Qt::AlignLeft;
  label->setAlignment(horizontal | Qt::AlignTop);
  // A label takes no clicks: they reach the control beneath it, as they do
  // through a static label, so a label laid over a button leaves the button
  // as clickable as before.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return Attach(new Gadget(Gadget::Kind::Label, style, parent), label, x, y, w, h);
}

Gadget* CreateButton(const std::string& text, int x, int y, int w, int h, Gadget* parent, int style) {
  if (!CanHold(parent)) return nullptr;
  auto* gadget = new Gadget(Gadget::Kind::Button, style, parent);
  auto* button = new QPushButton(ToQt(text));
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, [gadget] {
    if (!InputBlocked(gadget)) PostEvent(EVENT_GADGETACTION, gadget);
  });
  return Attach(gadget, button, x, y, w, h);
}

Gadget* CreateTextField(int x, int y, int w, int h, Gadget* parent, int style) {
  if (!CanHold(parent)) return nullptr;
  auto* gadget = new Gadget(Gadget::Kind::TextField, style, parent);
  auto* field = new QLineEdit;
  SetDisabledText(field);
  // textEdited comes from the user's edits only, one per edit (a paste is one).
  QObject::connect(field, &QLineEdit::textEdited, [gadget] { PostEvent(EVENT_GADGETACTION, gadget); });
  return Attach(gadget, field, x, y, w, h);
}

Gadget* CreateTextArea(int x, int y, int w, int h, Gadget* parent, int style) {
  if (!CanHold(parent)) return nullptr;
  auto* gadget = new Gadget(Gadget::Kind::TextArea, style, parent);
  auto* area = new TextArea;
  SetDisabledText(area);
  area->setLineWrapMode((style & TEXTAREA_WORDWRAP) ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  area->setReadOnly(style & TEXTAREA_READONLY);
  QObject::connect(area, &QPlainTextEdit::textChanged, [gadget, area] {
    if (!area->programEdit) PostEvent(EVENT_GADGETACTION, gadget);
  });
  return Attach(gadget, area, x, y, w, h);
}

void SetGadgetText(Gadget* gadget, const std::string& text) {
  if (!Live(gadget)) return;
  QWidget* widget = gadget->widget;
  switch (gadget->kind) {
    case Gadget::Kind::Window:
      widget->setWindowTitle(ToQt(text));
      break;
    case Gadget::Kind::Panel:
      if (auto* box = qobject_cast<QGroupBox*>(widget)) box->setTitle(ToQt(text));
      break;
    case Gadget::Kind::Label:
      static_cast<QLabel*>(widget)->setText(ToQt(text));
      break;
    case Gadget::Kind::Button:
      static_cast<QPushButton*>(widget)->setText(ToQt(text));
      break;
    case Gadget::Kind::TextField: {
      auto* field = static_cast<QLineEdit*>(widget);
      const QString shown = ToQt(text);
      // The same text again changes nothing to draw (a caller may set a
      // field's text many times a second, mostly unchanged).
      if (shown == field->text() && field->cursorPosition() == 0 && !field->hasSelectedText()) return;
      field->setText(shown);
      // A text too long for the field shows from its start, not its end.
      field->setCursorPosition(0);
      break;
    }
    case Gadget::Kind::TextArea: {
      // A text area's text lies in its opaque viewport: repainting only
      // that keeps the panels beneath from being drawn again.
      auto* area = static_cast<TextArea*>(widget);
      const QRect changed = area->SetText(AreaText(text));
      if (!changed.isEmpty() && area->isVisible()) area->viewport()->repaint(changed);
      return;
    }
  }
  // A control shows its new text at once, not at the next message handling:
  // a caller may set a text and then sleep without handling messages.
  if (gadget->kind == Gadget::Kind::Window || !widget->isVisible()) return;
  widget->repaint();
}

std::string GadgetText(Gadget* gadget) {
  if (!Live(gadget)) return {};
  QWidget* widget = gadget->widget;
  switch (gadget->kind) {
    case Gadget::Kind::Window:
      return FromQt(widget->windowTitle());
    case Gadget::Kind::Panel:
      if (auto* box = qobject_cast<QGroupBox*>(widget)) return FromQt(box->title());
      return {};
    case Gadget::Kind::Label:
      return FromQt(static_cast<QLabel*>(widget)->text());
    case Gadget::Kind::Button:
      return FromQt(static_cast<QPushButton*>(widget)->text());
    case Gadget::Kind::TextField:
      return FromQt(static_cast<QLineEdit*>(widget)->text());
    case Gadget::Kind::TextArea:
      return FromQt(static_cast<TextArea*>(widget)->Text().replace(QLatin1Char('\n'), QLatin1Char('\r')));
  }
  return {};
}

std::string TextFieldText(Gadget* field) { return GadgetText(field); }

void AddTextAreaText(Gadget* area, const std::string& text) {
  if (!Live(area) || area->kind != Gadget::Kind::TextArea) return;
  auto* widget = static_cast<TextArea*>(area->widget);
  widget->Settle();
  ProgramEdit edit(widget);
  QTextCursor cursor(widget->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(AreaText(text));
}

void SetGadgetColor(Gadget* gadget, int r, int g, int b, int bg) {
  if (!Live(gadget)) return;
  if (!bg) return SetGadgetTextColor(gadget, r, g, b);
  const QColor colour(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
  QWidget* widget = gadget->widget;
  switch (gadget->kind) {
    case Gadget::Kind::Panel:
      gadget->background = colour;
      PanelBackgroundChanged(gadget);
      break;
    case Gadget::Kind::Window:
    case Gadget::Kind::Label:
      SetRole(widget, QPalette::Window, colour, true);
      widget->setAutoFillBackground(true);
      break;
    case Gadget::Kind::Button:
      SetRole(widget, QPalette::Button, colour, true);
      break;
    case Gadget::Kind::TextField:
    case Gadget::Kind::TextArea:
      SetRole(widget, QPalette::Base, colour, true);
      break;
  }
}

void SetGadgetTextColor(Gadget* gadget, int r, int g, int b) {
  if (!Live(gadget)) return;
  const QColor colour(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
  switch (gadget->kind) {
    case Gadget::Kind::Window:
    case Gadget::Kind::Panel:
    case Gadget::Kind::Label:
      SetRole(gadget->widget, QPalette::WindowText, colour, false);
      break;
    case Gadget::Kind::Button:
      SetRole(gadget->widget, QPalette::ButtonText, colour, false);
      break;
    case Gadget::Kind::TextField:
    case Gadget::Kind::TextArea:
      SetRole(gadget->widget, QPalette::Text, colour, false);
      break;
  }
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
