/// @brief A text set shows at once and looks as if drawn whole: the time
/// display's cell-by-cell path against a full redraw of the same text,
/// enabled and disabled; nothing drawn outside the area; the document
/// holding the text shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "gui_fixture.hpp"
#include "platform/events.hpp"
#include "platform/gui.hpp"
#include "platform/testing.hpp"

namespace platform {
namespace {

class LineTextTest : public GuiWindowTest {
 protected:
  void SetUp() override {
    GuiWindowTest::SetUp();
    // The time display's place, style and font.
    area_ = CreateTextArea(8, 8, 330, 72, window_, TEXTAREA_READONLY);
    SetTextAreaFont(area_, LoadGuiFont("Tahoma", 40));
    edit_ = dynamic_cast<QPlainTextEdit*>(testing::GadgetWidget(area_));
    PollSystem();
    ClearEvents();
  }

  Gadget* area_ = nullptr;
  QPlainTextEdit* edit_ = nullptr;
};

/// What the window shows of a widget: the window system's copy, not a new drawing.
QImage Shown(QWidget* widget) {
  const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
  return QGuiApplication::primaryScreen()
      ->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height())
      .toImage();
}

/// What the window shows across its whole width in the rows of a widget.
QImage ShownRows(QWidget* widget) {
  QWidget* window = widget->window();
  const int top = widget->mapTo(window, QPoint(0, 0)).y();
  return QGuiApplication::primaryScreen()
      ->grabWindow(window->winId(), 0, top, window->width(), widget->height())
      .toImage();
}

/// What the window shows of a widget once the widget has been drawn whole.
QImage Redrawn(QWidget* widget) {
  widget->repaint();
  // A document brought up to date by the drawing asks to be drawn once more.
  QCoreApplication::sendPostedEvents();
  return Shown(widget);
}

/// Counts the paint events that reach a widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST_F(LineTextTest, ATextSetShowsAtOnceAsIfDrawnWhole) {
  Gadget* field = CreateTextField(8, 100, 200, 20, window_);
  // The same area below, drawn whole after every text: what the first must look like.
  Gadget* twin = CreateTextArea(8, 130, 330, 72, window_, TEXTAREA_READONLY);
  QWidget* twinShown = dynamic_cast<QPlainTextEdit*>(testing::GadgetWidget(twin))->viewport();
  PaintCounter counter(edit_->viewport());
  // A focused area may show its cursor and is drawn whole.
  ActivateGadget(field);
  // Runs of texts set one after the other, in a font of `points`; `cells`:
  // the run's later texts change only characters of the same width, so that
  // they are drawn cell by cell and, after the first, with no paint event.
  struct Run {
    Gadget* gadget;
    double points;
    bool disabled;
    bool cells;
    std::vector<std::string> texts;
  };
  const Run runs[] = {
      {area_, 40, false, true, {" 00:00:00:00", " 00:00:00:04", " 00:00:00:99", " 00:00:01:00", " 00:00:01:16",
                            " 00:00:01:20", " 00:00:02:00", " 00:00:02:00", " 00:09:59:96", " 00:10:00:00"}},
      {area_, 40, true, true, {" 23:59:59:96", " 23:59:59:99", " 00:00:00:00", " 00:00:00:40", " 11:11:11:11"}},
      // The first character changed: the area stays at rest for the next text.
      {area_, 40, false, true, {"00:00:00:00", "10:00:00:00", "10:00:00:01", "20:00:00:00", "20:00:00:01"}},
      // Two lines that fit.
      {area_, 20, true, false, {" 00:00:00:00", "12345", "12", "12x4567", "first\rsecond", "first\rsecond", "lone"}},
      {field, 8, false, false, {"0", "55394685", "55394685", "1"}},
  };
  for (const Run& run : runs) {
    const bool isArea = run.gadget == area_;
    for (Gadget* gadget : {run.gadget, twin}) {
      (run.disabled ? DisableGadget : EnableGadget)(gadget);
      SetGadgetFont(gadget, LoadGuiFont("Tahoma", run.points));
    }
    QWidget* shown = isArea ? edit_->viewport() : testing::GadgetWidget(run.gadget);
    int cellChanges = 0;
    for (std::size_t i = 0; i < run.texts.size(); ++i) {
      const std::string& text = run.texts[i];
      const bool changed = i > 0 && text != run.texts[i - 1];
      const std::string what = text + (run.disabled ? " disabled" : " enabled");
      counter.paints = 0;
      SetGadgetText(run.gadget, text);
      const QImage atOnce = Shown(shown);
      ASSERT_FALSE(atOnce.isNull());
      EXPECT_EQ(GadgetText(run.gadget), text);
      if (isArea) {
        const QString lines = QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        EXPECT_EQ(edit_->document()->toPlainText(), lines) << what;
      }
      // The first change after the area's own events goes through a repaint.
      if (run.cells && changed && ++cellChanges > 1) {
        EXPECT_EQ(counter.paints, 0) << "repainted: " << what;
      }
      if (isArea) SetGadgetText(twin, text);
      EXPECT_TRUE(atOnce == Redrawn(isArea ? twinShown : shown)) << what;
      EXPECT_TRUE(TakeEvents().empty()) << text;
    }
    const QImage last = Shown(shown);
    EXPECT_TRUE(last == Redrawn(shown)) << "after " << run.texts.back();
  }
}

TEST_F(LineTextTest, TheDocumentTakesTheCharactersTheLineShows) {
  // The focus elsewhere, as in the first test: a focused area is drawn whole.
  ActivateGadget(CreateTextField(8, 100, 200, 20, window_));
  PaintCounter counter(edit_->viewport());
  // A no-break space and a blank look alike to the document's plain text,
  // not to the line: the last texts change that character alone.
  const char* texts[] = {" 00\xA0""00", " 00\xA0""01", " 00\xA0""02", " 00 02", " 00\xA0""02", " 00 02"};
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    counter.paints = 0;
    SetGadgetText(area_, texts[i]);
    EXPECT_EQ(edit_->document()->toRawText(), QString::fromLatin1(texts[i])) << i;
    // After the first change, each goes cell by cell.
    if (i >= 2) {
      EXPECT_EQ(counter.paints, 0) << "repainted: " << i;
    }
  }
}

TEST_F(LineTextTest, NothingIsDrawnOutsideTheAreasViewport) {
  // The focus elsewhere: a focused area shows its cursor.
  ActivateGadget(CreateTextField(8, 250, 200, 20, window_));
  // Texts set one after the other in the time display's font, in an area
  // of `width`; after each, the window across the area's rows must look as
  // if drawn whole, the area's frame and scroll bars too.
  struct Case {
    const char* name;
    int width;
    std::vector<std::string> texts;
    std::size_t scrollBarAt;  // before this text, a scroll bar takes the area's bottom
  };
  const Case cases[] = {
      // Changed characters beyond the area's right edge.
      {"line wider than the area", 120,
       {" 00:00:00:00", " 00:00:00:04", " 00:00:00:08", " 00:00:01:12", " 00:00:01:16"}, 0},
      // Characters drawn in the whole area, then again above a scroll bar.
      {"scroll bar come later", 330,
       {" 00:00:00:00", " 00:00:00:04", " 00:00:00:00", " 00:00:00:04", " 00:00:00:00"}, 2},
      // Scroll bars that come and go with the text.
      {"scroll bars come and go", 120, {" 0", " 1", " 0", " 0:00:00", " 1:00:00", " 0:00:00", " 1", " :", " 1"}, 0},
  };
  QWidget* window = testing::GadgetWidget(window_);
  for (const Case& c : cases) {
    Gadget* area = CreateTextArea(8, 100, c.width, 72, window_, TEXTAREA_READONLY);
    SetTextAreaFont(area, LoadGuiFont("Tahoma", 40));
    PollSystem();
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
      if (i > 0 && i == c.scrollBarAt) {
        auto* edit = dynamic_cast<QPlainTextEdit*>(testing::GadgetWidget(area));
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        PollSystem();
      }
      SetGadgetText(area, c.texts[i]);
      // Scroll bars come and go at the next message handling.
      PollSystem();
      QWidget* shown = testing::GadgetWidget(area);
      const QImage atOnce = ShownRows(shown);
      window->repaint();
      EXPECT_TRUE(atOnce == ShownRows(shown)) << c.name << ": " << c.texts[i];
    }
    FreeGadget(area);
    PollSystem();
  }
}

TEST_F(LineTextTest, WhatLiesOverTheAreaStaysOverIt) {
  // The focus elsewhere, as in the first test: a focused area is drawn whole.
  ActivateGadget(CreateTextField(8, 100, 200, 20, window_));
  // A coloured panel over the area's last digits, as a later sibling.
  Gadget* cover = CreatePanel(250, 8, 88, 72, window_, 0);
  SetGadgetColor(cover, 0, 0, 255);
  QWidget* coverShown = testing::GadgetWidget(cover);
  const char* texts[] = {" 00:00:00:00", " 00:00:00:04", " 00:00:00:08", " 00:00:00:12", " 00:00:01:16"};
  for (const char* text : texts) {
    SetGadgetText(area_, text);
    const QImage covered = Shown(coverShown);
    bool uniform = true;
    for (int y = 0; y < covered.height(); ++y) {
      for (int x = 0; x < covered.width(); ++x) uniform = uniform && covered.pixelColor(x, y) == QColor(0, 0, 255);
    }
    EXPECT_TRUE(uniform) << "drawn over the cover: " << text;
  }
  EXPECT_EQ(GadgetText(area_), " 00:00:01:16");
}

TEST_F(LineTextTest, UserInputFindsTheTextShownAndTheProgramsTextPostsNoAction) {
  const std::pair<const char*, std::function<void()>> inputs[] = {
      {"click", [this] { QTest::mouseClick(edit_->viewport(), Qt::LeftButton, {}, QPoint(300, 30)); }},
      {"key", [this] { QTest::keyClick(edit_, Qt::Key_End); }},
      {"added text", [this] { AddTextAreaText(area_, "!"); }},
  };
  for (const auto& [name, input] : inputs) {
    SetGadgetText(area_, " 00:00:00:00");
    SetGadgetText(area_, " 00:00:00:08");
    input();
    const QString expected = QString::fromLatin1(name == std::string("added text") ? " 00:00:00:08!" : " 00:00:00:08");
    EXPECT_EQ(edit_->document()->toPlainText(), expected) << name;
    EXPECT_TRUE(TakeEvents().empty()) << name;
    // Back at rest for the next input.
    SetGadgetText(area_, "");
  }
}

}  // namespace
}  // namespace platform
