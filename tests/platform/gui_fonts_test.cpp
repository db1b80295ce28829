/// @brief GUI fonts drawn through real labels: bold faces put clearly more
/// ink on the screen than the regular face at the sizes the program uses.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QWidget>

#include "platform/events.hpp"
#include "platform/gui.hpp"
#include "platform/testing.hpp"

namespace platform {
namespace {

/// Dark pixels of a label showing `caption` in Tahoma at `points`.
int Ink(Gadget* window, double points, bool bold, const char* caption) {
  Gadget* label = CreateLabel(caption, 0, 0, 600, 80, window);
  SetGadgetFont(label, LoadGuiFont("Tahoma", points, bold));
  QWidget* widget = testing::GadgetWidget(label);
  EXPECT_EQ(QFontInfo(widget->font()).family(), QStringLiteral("Tahoma"));
  const QImage image = widget->grab().toImage();
  FreeGadget(label);
  int ink = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
  }
  return ink;
}

TEST(GuiFontsTest, BoldTahomaPutsClearlyMoreInkThanRegular) {
  InitGui();
  Gadget* window = CreateWindow("Fonts", 0, 0, 620, 100, WINDOW_TITLEBAR);
  SetGadgetColor(window, 255, 255, 255);
  // The program's sizes: 7 (a bitmap strike of the regular face), 10 (the
  // bold font) and 40 (outlines).
  for (double points : {7.0, 10.0, 40.0}) {
    const char* caption = "Benchmark Vantorin 2010";
    const int regular = Ink(window, points, false, caption);
    const int bold = Ink(window, points, true, caption);
    EXPECT_GT(regular, 0) << points;
    EXPECT_GT(bold, regular * 13 / 10) << points << ": " << regular << " against " << bold;
  }
  FreeGadget(window);
}

}  // namespace
}  // namespace platform
