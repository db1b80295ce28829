/// @brief Windows as a window manager meets them: the buttons a tool window
/// offers, a minimised tool window counting as closed, whole edges, and a
/// raised panel that leaves its neighbours whole. Activation and exact sizes
/// without a frame need a real window system: tests/e2e/window_manager_test.sh.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include "bench/images/images.hpp"
#include "platform/events.hpp"
#include "platform/gui.hpp"
#include "platform/testing.hpp"

namespace platform {
namespace {

class GuiWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGui();
    vantorin::RegisterImages();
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

/// Mean colour of a rectangle of the image.
QColor Mean(const QImage& image, const QRect& area) {
  long r = 0, g = 0, b = 0, n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      r += c.red(), g += c.green(), b += c.blue(), ++n;
    }
  }
  return QColor(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
}

int Difference(const QColor& a, const QColor& b) {
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

/// The largest difference between an outermost pixel line of the image and
/// the band a few pixels further in: a strip of another colour along an edge
/// (the window's own grey, a frame line, the far end of a tiled picture)
/// stands out from the smooth backgrounds.
int WorstEdge(const QImage& image, std::string& which) {
  const int w = image.width(), h = image.height();
  const std::pair<const char*, std::pair<QRect, QRect>> edges[] = {
      {"left", {QRect(0, 0, 1, h), QRect(2, 0, 4, h)}},
      {"right", {QRect(w - 1, 0, 1, h), QRect(w - 6, 0, 4, h)}},
      {"top", {QRect(0, 0, w, 1), QRect(0, 2, w, 4)}},
      {"bottom", {QRect(0, h - 1, w, 1), QRect(0, h - 6, w, 4)}},
  };
  int worst = 0;
  for (const auto& [name, lines] : edges) {
    const int d = Difference(Mean(image, lines.first), Mean(image, lines.second));
    if (d > worst) worst = d, which = name;
  }
  return worst;
}

TEST_F(GuiWindowsTest, EveryWindowShowsItsBackgroundUpToEachEdge) {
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
    Gadget* window = Window(0, 0, l.outer.width(), l.outer.height(), l.style | WINDOW_HIDDEN);
    const QRect& p = l.panel;
    Gadget* panel = CreatePanel(p.x(), p.y(), p.width(), p.height(), window, l.panelStyle);
    SetGadgetPixmap(panel, LoadPixmap(std::string("incbin::") + l.picture));
    if (!l.inner.isNull()) CreatePanel(l.inner.x(), l.inner.y(), l.inner.width(), l.inner.height(), panel, PANEL_GROUP);
    ShowGadget(window);
    PollSystem();
    // The offscreen platform frames windows thinner than the platform the
    // layouts were made for, as window managers often do.
    const QImage shot = W(window)->grab().toImage();
    std::string edge;
    EXPECT_LE(WorstEdge(shot, edge), 12) << l.name << ": a strip along the " << edge << " edge";
  }
}

TEST_F(GuiWindowsTest, ARaisedPanelCoversWhatLiesWithinItAndLeavesItsNeighboursWhole) {
  // The main window's button panel, a time display whose top frame line
  // lies under the panel's last row, and a run label made after both.
  Gadget* window = Window(0, 0, 480, 510, WINDOW_TITLEBAR);
  Gadget* background = CreatePanel(-1, -9, 480, 670, window, PANEL_GROUP);
  SetGadgetPixmap(background, LoadPixmap("incbin::sfondoz1.png"));
  Gadget* buttons = CreatePanel(8, 5, 458, 130, background, PANEL_PLAIN);
  CreateButton("Load", 290, 0, 75, 23, buttons);
  Gadget* display = CreateTextArea(8, 134, 330, 72, background, TEXTAREA_READONLY);
  SetGadgetText(display, " 00:00:00:00");
  PollSystem();
  QWidget* client = W(display)->parentWidget();
  const QRect frame = W(display)->geometry().adjusted(0, 0, 0, -66);  // its top rows
  const QImage before = client->grab(frame).toImage();

  Gadget* label = CreateLabel("Please Wait", 12, 35, 444, 16, background, LABEL_CENTER);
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
