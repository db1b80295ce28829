/// @brief The Win32 stand-ins through real widgets: layered windows (the call
/// recorder, opacity) and balloon tips (their record, the popup that shows on
/// hover, its balloon shape and its stem).
#include <gtest/gtest.h>

#include <QApplication>
#include <QBitmap>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "gui_fixture.hpp"
#include "platform/gui.hpp"
#include "platform/testing.hpp"
#include "platform/win32.hpp"

namespace platform::win32 {
namespace {

constexpr std::uint32_t kBalloonStyle = WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP;

class Win32Test : public GuiWindowTest {
 protected:

  /// A button with a warning balloon tip, made as the program makes one.
  static HWND ButtonWithTip(Gadget* window, int x, int y, const char* title, const char* text,
                            std::uint32_t style = kBalloonStyle) {
    Gadget* button = CreateButton("664.736.220)", x, y, 134, 23, window);
    const HWND control = QueryGadget(button, QUERY_HWND);
    const HWND tip = CreateWindowExA(0, "tooltips_class32", nullptr, style, 0, 0, 0, 0, control, 0,
                                     GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(tip, 0u);
    TOOLINFOA info;
    info.cbSize = 44;
    info.uFlags = TTF_SUBCLASS | TTF_IDISHWND;
    info.hwnd = tip;
    info.uId = control;
    EXPECT_TRUE(GetClientRect(control, &info.rect));
    info.hinst = GetModuleHandleA(nullptr);
    info.lpszText = text;
    SendMessageA(tip, TTM_SETTITLEA, TTI_WARNING, reinterpret_cast<std::intptr_t>(title));
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<std::intptr_t>(&info));
    return control;
  }

  static QWidget* Control(HWND control) {
    return platform::testing::GadgetWidget(reinterpret_cast<Gadget*>(control));
  }

  /// Moves the mouse onto the control at `at` and waits for its balloon.
  static QWidget* Hover(HWND control, QPoint at) {
    if (!QTest::qWaitForWindowExposed(Control(control)->window())) return nullptr;
    QTest::mouseMove(Control(control), at);
    QWidget* balloon = testing::TipBalloon(control);
    if (!balloon || !QTest::qWaitFor([&] { return balloon->isVisible(); }, 5000)) return nullptr;
    return balloon;
  }
};

TEST_F(Win32Test, LayeredCallsAreRecordedOnlyWhileAskedAndBecomeOpacity) {
  namespace calls = win32::testing;
  const HWND hwnd = QueryGadget(window_, QUERY_HWND);
  calls::ClearLayeredCalls();
  EXPECT_EQ(SetWindowLongA(hwnd, GWL_EXSTYLE, GetWindowLongA(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED), 0);
  EXPECT_EQ(GetWindowLongA(hwnd, GWL_EXSTYLE), WS_EX_LAYERED);
  // Unasked, the calls take effect and nothing is kept.
  EXPECT_TRUE(SetLayeredWindowAttributes(hwnd, 255, 102, 3));
  EXPECT_NEAR(calls::WindowOpacity(hwnd), 0.4, 0.01);
  EXPECT_TRUE(calls::LayeredCalls().empty());

  calls::RecordLayeredCalls(true);
  for (std::uint8_t alpha : {0, 0, 51, 51, 255}) EXPECT_TRUE(SetLayeredWindowAttributes(hwnd, 255, alpha, 3));
  EXPECT_DOUBLE_EQ(calls::WindowOpacity(hwnd), 1.0);
  SetLayeredWindowAttributes(hwnd, 255, 51, 3);
  EXPECT_NEAR(calls::WindowOpacity(hwnd), 0.2, 0.01);
  ASSERT_EQ(calls::LayeredCalls().size(), 6u);
  EXPECT_EQ(calls::LayeredCalls()[2].alpha, 51);
  EXPECT_EQ(calls::LayeredCalls()[2].key, 255u);
  EXPECT_EQ(calls::LayeredCalls()[2].flags, 3u);
  EXPECT_EQ(calls::LayeredCalls()[2].hwnd, hwnd);

  SetWindowLongA(hwnd, GWL_EXSTYLE, 0);
  EXPECT_DOUBLE_EQ(calls::WindowOpacity(hwnd), 1.0);
  EXPECT_FALSE(SetLayeredWindowAttributes(hwnd, 255, 10, 3));  // not layered: no effect
  EXPECT_DOUBLE_EQ(calls::WindowOpacity(hwnd), 1.0);
  EXPECT_EQ(calls::LayeredCalls().size(), 7u);
  calls::RecordLayeredCalls(false);
  SetLayeredWindowAttributes(hwnd, 255, 10, 3);
  EXPECT_EQ(calls::LayeredCalls().size(), 7u);
  calls::ClearLayeredCalls();
  EXPECT_TRUE(calls::LayeredCalls().empty());
}

TEST_F(Win32Test, BalloonShowsIconBoldTitleAndTextWhileTheMouseRestsOnItsControl) {
  ShowGadget(window_);
  const HWND control = ButtonWithTip(window_, 10, 10, "Prime Numbers 664.736.220", "55.394.685 X 12 Cores <&b>");
  EXPECT_EQ(testing::TipTitle(control), "Prime Numbers 664.736.220");
  EXPECT_EQ(testing::TipText(control), "55.394.685 X 12 Cores <&b>");
  EXPECT_EQ(CreateWindowExA(0, "button", nullptr, 0, 0, 0, 0, 0, control, 0, 0, nullptr), 0u);
  ASSERT_NE(testing::TipBalloon(control), nullptr);
  EXPECT_FALSE(testing::TipBalloon(control)->isVisible());

  for (int round = 0; round < 2; ++round) {
    QWidget* balloon = Hover(control, QPoint(30, 10));
    ASSERT_NE(balloon, nullptr) << round;
    EXPECT_TRUE(balloon->isWindow());
    QStringList texts;
    bool boldTitle = false, icon = false;
    for (QLabel* label : balloon->findChildren<QLabel*>()) {
      if (!label->isVisible()) continue;
      if (!label->pixmap().isNull()) icon = true;
      if (label->text().isEmpty()) continue;
      texts << label->text();
      if (label->text() == QStringLiteral("Prime Numbers 664.736.220")) boldTitle = label->font().bold();
    }
    texts.sort();
    // Text and title as they are: no markup, no "&" prefix.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("55.394.685 X 12 Cores <&b>"),
                                  QStringLiteral("Prime Numbers 664.736.220")}));
    EXPECT_TRUE(boldTitle);
    EXPECT_TRUE(icon);
    // Leaving the control ends it; so does a click on the next hover.
    if (round == 0) {
      QTest::mouseMove(Control(control)->window(), QPoint(300, 250));
    } else {
      QTest::mouseClick(Control(control), Qt::LeftButton, {}, QPoint(30, 10));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !balloon->isVisible(); }, 2000)) << round;
    QTest::mouseMove(Control(control)->window(), QPoint(300, 250));
  }
}

TEST_F(Win32Test, AFreedControlTakesItsTipAlong) {
  const HWND control = ButtonWithTip(window_, 10, 10, "Prime Numbers 664.736.220", "55.394.685 X 12 Cores");
  ASSERT_EQ(testing::TipTitle(control), "Prime Numbers 664.736.220");
  FreeGadget(reinterpret_cast<Gadget*>(control));
  // A control made at the same handle would otherwise show the old tip.
  EXPECT_EQ(testing::TipTitle(control), "");
  EXPECT_EQ(testing::TipText(control), "");
  EXPECT_EQ(testing::TipBalloon(control), nullptr);
}

TEST_F(Win32Test, BalloonIsShapedWithAStemWhoseTipTouchesTheControlUnderTheMouse) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* name;
    int windowY;  // where the window stands on the screen
    bool stemUp;  // the balloon below the control, its stem pointing up
  };
  const Case cases[] = {
      {"room below", screen.top() + 50, true},
      {"screen bottom", screen.bottom() - 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gadget* window = CreateWindow("Shape", 100, c.windowY, 400, 80, WINDOW_TITLEBAR);
    const HWND control = ButtonWithTip(window, 10, 10, "Prime Numbers 664.736.220", "55.394.685 X 12 Cores");
    QWidget* button = Control(control);
    const QPoint at(40, 12);
    QWidget* balloon = Hover(control, at);
    ASSERT_NE(balloon, nullptr);
    const QRect buttonRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    const QRegion shape = balloon->mask();
    ASSERT_FALSE(shape.isEmpty());
    const QRect rect = balloon->rect();
    EXPECT_EQ(shape.boundingRect(), rect);
    // Rounded: the corners of the widget's rectangle are not part of it.
    for (QPoint corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
      EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
    }
    // The stem's tip is the one row nearest the control: a few pixels under
    // the mouse, the rest of that row outside; the body's middle row spans
    // nearly the whole width.
    const int tipRow = c.stemUp ? rect.top() : rect.bottom();
    const QRegion tipPixels = shape.intersected(QRect(rect.left(), tipRow, rect.width(), 1));
    ASSERT_FALSE(tipPixels.isEmpty());
    EXPECT_LE(tipPixels.boundingRect().width(), 3);
    const QPoint tip = balloon->mapToGlobal(tipPixels.boundingRect().topLeft());
    EXPECT_NEAR(tip.x(), button->mapToGlobal(at).x(), 1);
    EXPECT_EQ(tip.y(), c.stemUp ? buttonRect.bottom() + 1 : buttonRect.top() - 1);
    const QRegion middle = shape.intersected(QRect(rect.left(), rect.center().y(), rect.width(), 1));
    EXPECT_EQ(middle.boundingRect().width(), rect.width());
    FreeGadget(window);
  }
}

TEST_F(Win32Test, OnlyAnAlwaysTipShowsWhileItsWindowIsInactive) {
  ShowGadget(window_);
  Gadget* other = CreateWindow("Other", 520, 100, 200, 100, WINDOW_TITLEBAR);
  QWidget* otherWidget = platform::testing::GadgetWidget(other);
  otherWidget->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(otherWidget));
  const HWND always = ButtonWithTip(window_, 10, 10, "Always", "shown", kBalloonStyle);
  const HWND plain = ButtonWithTip(window_, 10, 60, "Plain", "not shown", kBalloonStyle & ~TTS_ALWAYSTIP);
  ASSERT_FALSE(Control(always)->window()->isActiveWindow());

  EXPECT_NE(Hover(always, QPoint(20, 10)), nullptr);
  QTest::mouseMove(Control(plain), QPoint(20, 10));
  QTest::qWait(1000);
  EXPECT_FALSE(testing::TipBalloon(plain)->isVisible());
  EXPECT_FALSE(testing::TipBalloon(always)->isVisible());
  FreeGadget(other);
}

}  // namespace
}  // namespace platform::win32
