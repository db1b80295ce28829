/// @brief Windows as a window manager meets them, with the layer's own
/// layouts: the buttons a tool window offers, a minimised tool window
/// counting as closed, a window of a group and the front window, whole
/// edges, and a raised panel that leaves its neighbours whole. Activation,
/// stacking and exact sizes need a real window system: the e2e scripts
/// window_manager_test.sh and modal_stacking_test.sh.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include "platform/events.hpp"
#include "platform/gui.hpp"
#include "platform/testing.hpp"
#include "tests/support/image_edges.hpp"

namespace platform {
namespace {

using vantorin::testing::Mean;
using vantorin::testing::WorstEdge;

/// The panels' picture: a tile of one colour far from the window's own grey
/// and from a frame line's, smaller than the windows so that it repeats.
constexpr const char* kTile = "incbin::layer_tile.png";
void RegisterTile() {
  static const QByteArray png = [] {
    QImage tile(48, 40, QImage::Format_RGB32);
    tile.fill(QColor(120, 160, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    return bytes;
  }();
  RegisterIncbin("layer_tile.png", reinterpret_cast<const unsigned char*>(png.constData()),
                 static_cast<std::size_t>(png.size()));
}

class GuiWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGui();
    RegisterTile();
    ClearEvents();
  }
  void TearDown() override {
    for (Gadget* window : windows_) FreeGadget(window);
    ClearEvents();
  }
  Gadget* Window(int x, int y, int w, int h, int style) {
    windows_.push_back(CreateWindow("w", x, y, w, h, style));
    return windows_.back();
  }
  static QWidget* W(Gadget* gadget) { return testing::GadgetWidget(gadget); }

  std::vector<Gadget*> windows_;
};

TEST_F(GuiWindowsTest, ToolWindowsOfferOnlyTheirCloseBox) {
  struct Case {
    int style;
    Qt::WindowType type;
    bool minimise;
  };
  for (const Case& c : {Case{WINDOW_TITLEBAR, Qt::Window, true}, Case{WINDOW_TITLEBAR | WINDOW_TOOL, Qt::Tool, false}}) {
    const Qt::WindowFlags flags = W(Window(10, 10, 200, 100, c.style | WINDOW_HIDDEN))->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, c.type) << c.style;
    EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimise) << c.style;
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint)) << c.style;
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)) << c.style;
  }
}

TEST_F(GuiWindowsTest, AMinimisedToolWindowCountsAsClosedAndShowsWholeAgain) {
  Gadget* main = Window(10, 10, 300, 200, WINDOW_TITLEBAR);
  Gadget* tool = Window(400, 10, 200, 300, WINDOW_TITLEBAR | WINDOW_TOOL);
  PollSystem();
  ClearEvents();

  // A normal window is in the task bar: minimised, it is only minimised.
  W(main)->setWindowState(Qt::WindowMinimized);
  PollSystem();
  EXPECT_EQ(QueuedEvents(), 0);

  // Left waiting in the queue while the program is busy, the close arrives
  // once.
  W(tool)->setWindowState(Qt::WindowMinimized);
  PollSystem();
  PollSystem();
  ASSERT_EQ(PollEvent(), EVENT_WINDOWCLOSE);
  EXPECT_EQ(EventSource(), tool);
  EXPECT_EQ(PollEvent(), 0);

  // The program hides it; shown again, it comes back whole.
  HideGadget(tool);
  ShowGadget(tool);
  PollSystem();
  EXPECT_TRUE(W(tool)->isVisible());
  EXPECT_FALSE(W(tool)->isMinimized());
  EXPECT_EQ(QueuedEvents(), 0);
}

TEST_F(GuiWindowsTest, AWindowOfAGroupStaysAboveItsWindowAndTheFrontWindowIsTheLastShownOrActivated) {
  EXPECT_EQ(FrontWindow(), nullptr);
  Gadget* first = Window(10, 10, 300, 200, WINDOW_TITLEBAR);
  Gadget* second = Window(400, 10, 200, 300, WINDOW_TITLEBAR | WINDOW_TOOL);
  PollSystem();
  EXPECT_EQ(FrontWindow(), second);
  // The user's activation counts too, and a hidden window drops out.
  ActivateWindow(first);
  PollSystem();
  EXPECT_EQ(FrontWindow(), first);
  HideGadget(first);
  EXPECT_EQ(FrontWindow(), second);
  ShowGadget(first);
  EXPECT_EQ(FrontWindow(), first);

  // Normal and tool windows alike: a window system keeps only dialog and
  // tool windows above their owners.
  for (int style : {WINDOW_TITLEBAR, WINDOW_TITLEBAR | WINDOW_TOOL}) {
    windows_.push_back(CreateWindow("owned", 50, 50, 200, 100, style, first));
    Gadget* owned = windows_.back();
    EXPECT_EQ(W(owned)->windowHandle()->transientParent(), W(first)->windowHandle()) << style;
    EXPECT_NE(W(owned)->windowType(), Qt::Window) << style;
    EXPECT_EQ(FrontWindow(), owned) << style;
  }
  // Without a group nothing changes; a freed window drops out of the front.
  Gadget* alone = Window(50, 50, 200, 100, WINDOW_TITLEBAR);
  EXPECT_EQ(W(alone)->windowHandle()->transientParent(), nullptr);
  EXPECT_EQ(W(alone)->windowType(), Qt::Window);
  FreeGadget(alone);
  windows_.pop_back();
  EXPECT_EQ(FrontWindow(), windows_.back());
}

TEST_F(GuiWindowsTest, EveryWindowShowsItsBackgroundUpToEachEdge) {
  // Windows filled by a panel in the ways layouts fill them: a group panel
  // whose frame lies outside the client area, a plain panel ending where the
  // client area of a thicker frame ends, and an untitled group inside a group.
  struct Layout {
    const char* name;
    int w, h, style;
    QRect panel, inner;
    int panelStyle;
  };
  const Layout layouts[] = {
      {"group past the edges", 300, 220, WINDOW_TITLEBAR, {-2, -10, 302, 260}, {}, PANEL_GROUP},
      {"tool window", 240, 300, WINDOW_TITLEBAR | WINDOW_TOOL, {-6, -11, 244, 330}, {}, PANEL_GROUP},
      {"plain panel", 320, 240, WINDOW_TITLEBAR, {0, 0, 320, 217}, {}, PANEL_PLAIN},
      {"group in a group", 330, 150, WINDOW_TITLEBAR, {-5, -10, 330, 150}, {-3, -15, 333, 156}, PANEL_GROUP},
  };
  for (const Layout& l : layouts) {
    Gadget* window = Window(0, 0, l.w, l.h, l.style | WINDOW_HIDDEN);
    const QRect& p = l.panel;
    Gadget* panel = CreatePanel(p.x(), p.y(), p.width(), p.height(), window, l.panelStyle);
    SetGadgetPixmap(panel, LoadPixmap(kTile));
    if (!l.inner.isNull()) CreatePanel(l.inner.x(), l.inner.y(), l.inner.width(), l.inner.height(), panel, PANEL_GROUP);
    ShowGadget(window);
    PollSystem();
    // The offscreen platform frames windows thinner than most window
    // managers, so the panels reach past its client area.
    const QImage shot = W(window)->grab().toImage();
    std::string edge;
    EXPECT_LE(WorstEdge(shot, edge), 12) << l.name << ": a strip along the " << edge << " edge";
  }
}

TEST_F(GuiWindowsTest, ARaisedPanelCoversWhatLiesWithinItAndLeavesItsNeighboursWhole) {
  // A panel of buttons, a text area whose top frame line lies under the
  // panel's last row, and a label made after both, inside the panel's area.
  Gadget* window = Window(0, 0, 400, 300, WINDOW_TITLEBAR);
  Gadget* background = CreatePanel(-1, -9, 400, 400, window, PANEL_GROUP);
  SetGadgetPixmap(background, LoadPixmap(kTile));
  Gadget* buttons = CreatePanel(8, 5, 380, 100, background, PANEL_PLAIN);
  CreateButton("Load", 200, 0, 75, 23, buttons);
  Gadget* display = CreateTextArea(8, 104, 300, 60, background, TEXTAREA_READONLY);
  SetGadgetText(display, " 00:00");
  PollSystem();
  QWidget* client = W(display)->parentWidget();
  const QRect frame = W(display)->geometry().adjusted(0, 0, 0, -54);  // its top rows
  const QImage before = client->grab(frame).toImage();

  Gadget* label = CreateLabel("Please Wait", 12, 35, 360, 16, background, LABEL_CENTER);
  SetGadgetColor(label, 0, 0, 0);
  HideGadget(buttons);
  ShowGadget(buttons);
  RaiseGadget(buttons);
  PollSystem();
  EXPECT_EQ(client->grab(frame).toImage(), before);
  const QImage overLabel = client->grab(W(label)->geometry()).toImage();
  EXPECT_NE(Mean(overLabel, overLabel.rect()), QColor(0, 0, 0));
}

}  // namespace
}  // namespace platform
