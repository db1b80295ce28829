/// @brief The program's window layouts as the GUI layer shows them: the
/// panel that fills each window shows its picture up to every edge.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <string>

#include "bench/images/images.hpp"
#include "platform/events.hpp"
#include "platform/gui.hpp"
#include "platform/testing.hpp"
#include "tests/support/image_edges.hpp"

namespace vantorin {
namespace {

using namespace platform;
using testing::WorstEdge;

TEST(WindowLayoutsTest, EveryWindowShowsItsBackgroundUpToEachEdge) {
  InitGui();
  RegisterImages();
  // The programs' windows: outer size, style, the panel that fills them and
  // its picture, and for the name dialog the untitled group within it.
  struct Layout {
    const char* name;
    QSize outer;
    int style;
    QRect panel;
    int panelStyle;
    const char* picture;
    QRect inner;
  };
  const Layout layouts[] = {
      {"main", {480, 510}, WINDOW_TITLEBAR, {-1, -9, 480, 670}, PANEL_GROUP, "sfondoz1.png", {}},
      {"verify", {438, 620}, WINDOW_TITLEBAR | WINDOW_TOOL, {-6, -11, 440, 655}, PANEL_GROUP, "sfondoz1v.png", {}},
      {"help", {637, 468}, WINDOW_TITLEBAR, {0, 0, 637, 445}, PANEL_PLAIN, "sfondoz9.png", {}},
      {"about", {680, 805}, WINDOW_TITLEBAR, {0, 0, 680, 780}, PANEL_PLAIN, "sfondoz9.png", {}},
      {"invalid profile", {360, 160}, WINDOW_TITLEBAR | WINDOW_TOOL, {-5, -12, 360, 160}, PANEL_GROUP,
       "sfondoz1.png", {}},
      {"not saved", {460, 190}, WINDOW_TITLEBAR | WINDOW_TOOL, {-5, -12, 460, 190}, PANEL_GROUP, "sfondoz1.png", {}},
      {"name dialog", {525, 160}, WINDOW_TITLEBAR, {-5, -10, 525, 160}, PANEL_GROUP, "sfondoz7.png",
       {-3, -15, 528, 166}},
      {"profile view", {525, 520}, WINDOW_TITLEBAR, {-3, -12, 530, 531}, PANEL_GROUP, "sfondoz7.png", {}},
  };
  for (const Layout& l : layouts) {
    Gadget* window = CreateWindow(l.name, 0, 0, l.outer.width(), l.outer.height(), l.style | WINDOW_HIDDEN);
    const QRect& p = l.panel;
    Gadget* panel = CreatePanel(p.x(), p.y(), p.width(), p.height(), window, l.panelStyle);
    SetGadgetPixmap(panel, LoadPixmap(std::string("incbin::") + l.picture));
    if (!l.inner.isNull()) CreatePanel(l.inner.x(), l.inner.y(), l.inner.width(), l.inner.height(), panel, PANEL_GROUP);
    ShowGadget(window);
    PollSystem();
    // The offscreen platform frames windows thinner than the platform the
    // layouts were made for, as window managers often do.
    const QImage shot = platform::testing::GadgetWidget(window)->grab().toImage();
    std::string edge;
    EXPECT_LE(WorstEdge(shot, edge), 12) << l.name << ": a strip along the " << edge << " edge";
    FreeGadget(window);
  }
}

}  // namespace
}  // namespace vantorin
