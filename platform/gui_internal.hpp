/// @brief What the files of the GUI layer share: the gadget record, the
/// pixmap and font types behind the public handles, the helpers that the
/// gadget families use across files, and Latin-1 conversions.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/gui.hpp"

class QWidget;

namespace platform {

class GuiFont {
 public:
  QFont font;
};

/// A decoded picture; gadgets convert it to a QPixmap when they show it.
class Pixmap {
 public:
  QImage image;
};

/// One gadget of the retained GUI. `widget` is what shows it (a window's
/// top-level widget); `client` is where its children go (the window itself,
/// a plain panel itself, a group panel's inner area), null for controls.
class Gadget {
 public:
  enum class Kind { Window, Panel, Label, Button, TextField, TextArea };

  Kind kind;
  int style = 0;
  Gadget* parent = nullptr;
  std::vector<Gadget*> children;  // in creation order
  QWidget* widget = nullptr;
  QWidget* client = nullptr;

  /// Panels: DisableGadget blocks input to every control inside.
  bool inputBlocked = false;
  /// The focus policy the control has when its input is not blocked.
  Qt::FocusPolicy focusPolicy = Qt::NoFocus;
  /// Panels: the background colour or tiled picture they paint.
  std::optional<QColor> background;
  QPixmap tile;

  /// Windows: the Win32 extended-style word, and the alpha byte last sent to
  /// the window system while layered (-1: none yet).
  std::int32_t exStyle = 0;
  int alpha = -1;

  Gadget(Kind k, int s, Gadget* p) : kind(k), style(s), parent(p) {}
};

/// Every gadget not yet freed; a handle or pointer outside it is stale.
extern std::unordered_set<Gadget*> liveGadgets;
/// True while the gadget has not been freed.
bool Live(const Gadget* gadget);
/// Makes `widget` show `gadget` inside its parent's client area.
Gadget* Attach(Gadget* gadget, QWidget* widget, int x, int y, int w, int h);
/// True when `parent` is a live window or panel, which can hold controls.
bool CanHold(const Gadget* parent);
/// Shows a window in front with the keyboard, and remembers it as the front one.
void ShowWindow(QWidget* window);
/// Paints a panel's colour or tiled picture on `widget`, lined up with `origin`.
void PaintPanelBackground(QWidget* widget, const Gadget* gadget, QPoint origin);
/// Where a panel's picture starts, in the coordinates of `widget`.
QPoint PanelAnchor(const Gadget* panel, const QWidget* widget);
/// Blocks or restores the mouse and keyboard input of every control in a panel.
void SetPanelInput(Gadget* panel, bool blocked);
/// The gadget behind a handle of QueryGadget, or null when none lives there.
Gadget* GadgetFromHandle(std::uintptr_t handle);
/// Draws a panel again after its colour, picture or visibility changed,
/// with the window it fills.
void PanelBackgroundChanged(Gadget* panel);
/// True when a panel around the gadget has its input blocked.
bool InputBlocked(const Gadget* gadget);

/// The font every control starts with, so that a panel's or window's font
/// does not pass to the controls in it.
QFont DefaultControlFont();
/// Registers the bundled Tahoma and MS Sans Serif faces when installed.
void RegisterFontFaces();

inline QString ToQt(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string FromQt(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace platform
