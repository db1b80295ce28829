/// @brief What the files of the GUI layer share: the gadget record, the
/// pixmap and font types behind the public handles, and Latin-1 conversions.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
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

/// The gadget behind a handle of QueryGadget, or null when none lives there.
Gadget* GadgetFromHandle(std::uintptr_t handle);
/// Draws a panel again after its colour, picture or visibility changed,
/// with the window it fills.
void PanelBackgroundChanged(Gadget* panel);
/// True when a panel around the gadget has its input blocked.
bool InputBlocked(const Gadget* gadget);
/// The window the program showed last, while it still shows, else the
/// active one: a dialog of the layer belongs to it and gives it back the
/// keyboard when it closes.
QWidget* FrontWindow();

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
