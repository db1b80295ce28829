/// @brief GUI fonts by face name and point size, and the bundled Tahoma and
/// MS Sans Serif faces that the fixed layouts were made for.
#include <QFile>
#include <QFontDatabase>
#include <QWidget>
#include <cmath>

#include "platform/gui_internal.hpp"

namespace platform {
namespace {

/// Debian's fonts-wine package: free faces metric-compatible with the ones
/// the layouts were measured in. Its Tahoma Bold (tahomabd.ttf) is left out
/// on purpose: both its outlines and its bitmap strikes have the regular
/// face's thin strokes, so text in it does not look bold. Without it a bold
/// Tahoma request falls to the regular face, which Qt emboldens, at the
/// regular face's advances.
constexpr const char* kFontFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/ms_sans_serif.ttf",
};

/// Sizes are points at 96 pixels per inch, turned into pixels once, so that
/// text fits the fixed pixel layouts whatever resolution the display claims.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

/// The face and size controls start with, as on the desktop the layouts were
/// made for.
constexpr const char* kDefaultFace = "Tahoma";
constexpr double kDefaultPoints = 8;

QFont MakeFont(const QString& face, double points, bool bold, bool italic, bool underline, bool strikeout) {
  QFont font(face);
  // Every attribute set explicitly: a control's font then never changes with
  // its parent's.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * kPixelsPerPoint))));
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  font.setItalic(italic);
  font.setUnderline(underline);
  font.setStrikeOut(strikeout);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace

void RegisterFontFaces() {
  for (const char* file : kFontFiles) {
    if (QFile::exists(QString::fromLatin1(file))) QFontDatabase::addApplicationFont(QString::fromLatin1(file));
  }
}

QFont DefaultControlFont() {
  static const QFont font = MakeFont(QString::fromLatin1(kDefaultFace), kDefaultPoints, false, false, false, false);
  return font;
}

FontPtr LoadGuiFont(const std::string& name, double points, bool bold, bool italic, bool underline,
                    bool strikeout) {
  auto font = std::make_shared<GuiFont>();
  font->font = MakeFont(ToQt(name), points, bold, italic, underline, strikeout);
  return font;
}

void SetGadgetFont(Gadget* gadget, const FontPtr& font) {
  if (!GadgetFromHandle(reinterpret_cast<std::uintptr_t>(gadget)) || !font) return;
  gadget->widget->setFont(font->font);
}

void SetTextAreaFont(Gadget* area, const FontPtr& font) { SetGadgetFont(area, font); }

}  // namespace platform

/// Leak checks of sanitizer builds: fontconfig keeps the patterns of its
/// font cache, and libdbus the buffers of the session-bus connection that Qt
/// opens on X11, for the life of the process and never frees them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
