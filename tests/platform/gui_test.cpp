/// @brief The GUI layer driven through real Qt widgets: user actions reach the
/// queue as events, program changes do not; pictures, colours, panels,
/// freeing and the requester.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "bench/images/images.hpp"
#include "gui_fixture.hpp"
#include "platform/events.hpp"
#include "platform/gui.hpp"
#include "platform/gui_internal.hpp"
#include "platform/system.hpp"
#include "platform/testing.hpp"
#include "tests/support/accessibility.hpp"

namespace platform {
namespace {

/// The environment this program was started with, sorted: read before any
/// test has set the GUI up.
std::vector<std::string> SortedEnvironment(std::vector<std::string> variables) {
  // Sorting puts both lists in the order that std::set_difference needs in the environment test.
  // Duplicates are kept, so a variable listed twice must also appear twice on the other side to
  // cancel out.
  std::sort(variables.begin(), variables.end());
  return variables;
}
const std::vector<std::string> startEnvironment = [] {
  std::vector<std::string> variables;
  // environ ends with a null pointer, and each entry is one NAME=value string taken whole.
  for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
  return SortedEnvironment(variables);
}();

// This fixture adds two things to the shared window fixture: typed access to a gadget's widget,
// and a reset of the requester answer.
class GuiTest : public GuiWindowTest {
 protected:
  void TearDown() override {
    // The answer is dropped before the window is freed. A lambda set by one test may capture that
    // test's locals, such as `asked` in the seam test, and must not answer for a later test.
    testing::SetRequestFileAnswer(nullptr);
    GuiWindowTest::TearDown();
  }

  template <class W>
  W* Widget(Gadget* gadget) {
    // This yields null when the gadget's widget is not a W.
    return dynamic_cast<W*>(testing::GadgetWidget(gadget));
  }
};

using Events = std::vector<std::pair<int, const void*>>;

TEST_F(GuiTest, ButtonClickPostsOneActionAndADisabledButtonNone) {
  Gadget* button = CreateButton("Go", 10, 10, 80, 24, window_);
  // A mouse click on an enabled button queues exactly one action, and its source is the button
  // gadget itself.
  QTest::mouseClick(Widget<QPushButton>(button), Qt::LeftButton);
  EXPECT_EQ(TakeEvents(), (Events{{EVENT_GADGETACTION, button}}));

  DisableGadget(button);
  // The disabled widget ignores the click, so nothing reaches the queue.
  QTest::mouseClick(Widget<QPushButton>(button), Qt::LeftButton);
  EXPECT_TRUE(TakeEvents().empty());

  EnableGadget(button);
  // Space on an enabled button counts as a press: keyboard activation queues the same single
  // action as the mouse.
  QTest::keyClick(Widget<QPushButton>(button), Qt::Key_Space);
  EXPECT_EQ(TakeEvents(), (Events{{EVENT_GADGETACTION, button}}));
}

TEST_F(GuiTest, EveryUserEditOfATextFieldIsOneActionAndProgramTextNone) {
  Gadget* field = CreateTextField(10, 10, 200, 20, window_);
  auto* edit = Widget<QLineEdit>(field);
  const Events one{{EVENT_GADGETACTION, field}};

  // Text set by the program must not look like user input, so nothing is queued.
  SetGadgetText(field, "set by the program");
  EXPECT_TRUE(TakeEvents().empty());

  // Clearing through the widget posts nothing either: the expected count below covers only the
  // four keystrokes.
  edit->clear();
  QTest::keyClicks(edit, "abcd");
  // Each typed character is its own edit, so "abcd" queues four actions from the field.
  EXPECT_EQ(TakeEvents(), Events(4, one.front()));
  EXPECT_EQ(GadgetText(field), "abcd");

  QApplication::clipboard()->setText(QStringLiteral("a long pasted name"));
  // A paste is one edit however many characters it brings: one action for the whole pasted name.
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(TakeEvents(), one);
  EXPECT_EQ(GadgetText(field), "abcda long pasted name");

  edit->selectAll();
  // Cutting the whole selection is a single edit that leaves the field empty.
  QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(TakeEvents(), one);
  EXPECT_EQ(GadgetText(field), "");

  QTest::keyClick(edit, Qt::Key_Backspace);  // nothing to delete: no edit
  EXPECT_TRUE(TakeEvents().empty());
}

// The program keeps a field's text one byte per character: the field takes
// only what a byte holds, so that it never shows what would not be kept. A
// refused edit changes nothing and posts nothing; the rest of the text, and
// the edits that bring only such characters, go on as before.
TEST_F(GuiTest, TextFieldTakesOnlyCharactersThatAByteHolds) {
  Gadget* field = CreateTextField(10, 10, 200, 20, window_);
  auto* edit = Widget<QLineEdit>(field);
  const Events one{{EVENT_GADGETACTION, field}};
  // Seven characters: "Zo", one character within U+00FF, three above it, and "x".
  const QString mixed = QString::fromUtf8("Zo\u00EB\u65E5\u672C\u8A9Ex");

  // QTest's key codes cover ASCII only; each character comes as the text of
  // a key without a code, as a keyboard layout or input method sends it.
  for (QChar c : mixed) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
  // The three characters above U+00FF are refused one by one. The four others are kept, so there
  // are four actions.
  EXPECT_EQ(edit->text(), QString::fromUtf8("Zo\u00EBx"));
  // GadgetText gives the kept character as the single byte 0xEB, one byte per character.
  EXPECT_EQ(GadgetText(field), "Zo\xEBx");
  EXPECT_EQ(TakeEvents(), Events(4, one.front()));

  // A paste that holds any such character is refused whole.
  for (const QString& pasted : {mixed, QString::fromUtf8("\u2018quoted\u2019"), QString::fromUtf8("\u20AC")}) {
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // A refused paste must leave the text exactly as it was and must queue nothing.
    EXPECT_EQ(edit->text(), QString::fromUtf8("Zo\u00EBx")) << pasted.toStdString();
    EXPECT_TRUE(TakeEvents().empty()) << pasted.toStdString();
  }

  // Every character here fits in a byte, U+00FF included as the highest, so the paste is taken
  // whole as one edit.
  QApplication::clipboard()->setText(QString::fromUtf8(" \u00C5se \u00FF"));
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(TakeEvents(), one);
  EXPECT_EQ(GadgetText(field), "Zo\xEBx \xC5se \xFF");
  // Undo takes back the accepted paste alone. This shows the refused edits left nothing on the
  // undo stack, and the undo itself posts one action.
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);  // the refused edits left no step to undo
  EXPECT_EQ(TakeEvents(), one);
  EXPECT_EQ(GadgetText(field), "Zo\xEBx");
}

TEST_F(GuiTest, TextAreaShowsCrAsLineBreakAndPostsForUserEditsOnly) {
  Gadget* area = CreateTextArea(10, 10, 300, 200, window_);
  auto* edit = Widget<QPlainTextEdit>(area);
  SetGadgetText(area, "first\rsecond");
  // "first\rsecond" plus "\rthird\r" gives four blocks: first, second, third, and an empty one
  // after the trailing CR.
  AddTextAreaText(area, "\rthird\r");
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_EQ(edit->document()->blockCount(), 4);
  EXPECT_EQ(edit->document()->findBlockByNumber(2).text(), QStringLiteral("third"));
  // Reading the text back turns each line break into CR again, trailing break included.
  EXPECT_EQ(GadgetText(area), "first\rsecond\rthird\r");

  // Two typed characters are two user edits, so two actions are queued.
  QTest::keyClicks(edit, "xy");
  EXPECT_EQ(TakeEvents(), (Events{{EVENT_GADGETACTION, area}, {EVENT_GADGETACTION, area}}));
}

TEST_F(GuiTest, TextAreaStylesSetWrapAndReadOnly) {
  // Style 0 gives an editable area with no wrapping. The flags combine, so the second area both
  // wraps and is read-only.
  auto* plain = Widget<QPlainTextEdit>(CreateTextArea(0, 0, 50, 50, window_, 0));
  auto* both = Widget<QPlainTextEdit>(CreateTextArea(0, 0, 50, 50, window_, TEXTAREA_WORDWRAP | TEXTAREA_READONLY));
  EXPECT_EQ(plain->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_FALSE(plain->isReadOnly());
  EXPECT_EQ(both->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_TRUE(both->isReadOnly());
}

TEST_F(GuiTest, TabAndShiftTabLeaveEveryTextAreaAndTypeNothing) {
  // Focus moves only within an active window, so the window is shown and made active before any
  // Tab is sent.
  ShowGadget(window_);
  QApplication::setActiveWindow(testing::GadgetWidget(window_));
  QWidget* before = testing::GadgetWidget(CreateButton("before", 0, 0, 60, 24, window_));
  Gadget* editable = CreateTextArea(0, 30, 200, 60, window_, 0);
  Gadget* readOnly = CreateTextArea(0, 100, 200, 60, window_, TEXTAREA_READONLY);
  QWidget* after = testing::GadgetWidget(CreateButton("after", 0, 170, 60, 24, window_));
  SetGadgetText(editable, "text");
  const struct {
    const char* name;
    Gadget* area;
    Qt::KeyboardModifiers modifiers;
    QWidget* next;
  } cases[] = {
      {"editable, Tab", editable, Qt::NoModifier, testing::GadgetWidget(readOnly)},
      {"editable, Shift+Tab", editable, Qt::ShiftModifier, before},
      {"read-only, Tab", readOnly, Qt::NoModifier, after},
      {"read-only, Shift+Tab", readOnly, Qt::ShiftModifier, testing::GadgetWidget(editable)},
  };
  // The widgets were created as before, editable, read-only, after, and the expected next focus in
  // each case follows that order.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ActivateGadget(c.area);
    ASSERT_EQ(QApplication::focusWidget(), testing::GadgetWidget(c.area));
    // To whatever has the focus, as the keyboard sends it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, c.modifiers);
    // Tab must move the focus even out of an editable area, instead of typing a tab into it.
    EXPECT_EQ(QApplication::focusWidget(), c.next);
  }
  // The editable area's text must still be "text", with no tab character typed in.
  EXPECT_EQ(GadgetText(editable), "text");
  EXPECT_TRUE(TakeEvents().empty()) << "no edit of the text";
}

TEST_F(GuiTest, CloseBoxPostsWindowCloseAndTheWindowStays) {
  QWidget* widget = testing::GadgetWidget(window_);
  ASSERT_TRUE(widget->isVisible());
  widget->close();  // what the window manager's close box does
  // Closing queues exactly one close event whose source is the window gadget.
  EXPECT_EQ(TakeEvents(), (Events{{EVENT_WINDOWCLOSE, window_}}));
  // The window stays visible, so whether to close is left to whoever reads the event.
  EXPECT_TRUE(widget->isVisible());
}

TEST_F(GuiTest, ThePumpDropsExactlyOneEvent) {
  Gadget* button = CreateButton("Go", 10, 10, 80, 24, window_);
  // Three clicks queue three actions.
  for (int i = 0; i < 3; ++i) QTest::mouseClick(Widget<QPushButton>(button), Qt::LeftButton);
  Pump();
  EXPECT_EQ(QueuedEvents(), 2);
  Pump();
  EXPECT_EQ(QueuedEvents(), 1);
  // Each Pump removes one event: 3, 2, 1, then 0. The fourth Pump finds the queue empty and leaves
  // it at 0.
  Pump();
  Pump();
  EXPECT_EQ(QueuedEvents(), 0);
}

TEST_F(GuiTest, WindowGeometryIsTheOuterSizeAndCentringReplacesThePosition) {
  // The offscreen platform has no frame: the outer size is the client size.
  QWidget* widget = testing::GadgetWidget(window_);
  // The window was made at 100, 100 with size 400 x 300 in the fixture.
  EXPECT_EQ(widget->frameGeometry(), QRect(100, 100, 400, 300));

  // With WINDOW_CENTER, the given 7, 7 is ignored. WINDOW_HIDDEN keeps the window unshown until
  // ShowGadget.
  Gadget* centred = CreateWindow("", 7, 7, 200, 100, WINDOW_TITLEBAR | WINDOW_CENTER | WINDOW_HIDDEN);
  QWidget* c = testing::GadgetWidget(centred);
  EXPECT_FALSE(c->isVisible());
  const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
  // Centred in the available area: on a 1920 x 1080 area at the origin, the corner is
  // ((1920-200)/2, (1080-100)/2) = (860, 490).
  EXPECT_EQ(c->frameGeometry().topLeft(), desk.topLeft() + QPoint((desk.width() - 200) / 2, (desk.height() - 100) / 2));
  ShowGadget(centred);
  EXPECT_TRUE(c->isVisible());
  FreeGadget(centred);
}

TEST_F(GuiTest, LabelStylesAlignTheText) {
  const std::pair<int, Qt::Alignment> cases[] = {
      {LABEL_LEFT, Qt::AlignLeft}, {LABEL_RIGHT, Qt::AlignRight}, {LABEL_CENTER, Qt::AlignHCenter}};
  for (const auto& [style, alignment] : cases) {
    // The caption is markup on purpose: it must stay as plain text, not be rendered as rich text.
    auto* label = Widget<QLabel>(CreateLabel("<b>x</b>", 0, 0, 50, 14, window_, style));
    // The mask keeps the horizontal bits only, since a vertical alignment may be set as well.
    EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, alignment) << "style " << style;
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
  }
}

TEST_F(GuiTest, ControlsAreNamedForAssistiveToolsByTheirCaptionOrGivenName) {
  Gadget* button = CreateButton("Publish", 0, 0, 75, 23, window_);
  Gadget* label = CreateLabel("User Name", 0, 30, 150, 14, window_);
  Gadget* field = CreateTextField(0, 50, 100, 19, window_);
  Gadget* area = CreateTextArea(0, 80, 100, 50, window_, TEXTAREA_READONLY);
  Gadget* picture = CreateButton("", 0, 140, 63, 63, window_);
  // The images must be registered before any "incbin::" name can load.
  vantorin::RegisterImages();
  // This button has no caption, so it can only be named through SetGadgetName.
  SetGadgetPixmap(picture, LoadPixmap("incbin::_stop.png"));
  SetGadgetText(window_, "Vantorin View");
  SetGadgetName(field, "Core 01 result");
  SetGadgetName(area, "Elapsed time");
  SetGadgetName(picture, "STOP");
  // A given name outlasts the text the program sets afterwards.
  SetGadgetText(field, "55394685");
  SetGadgetText(area, " 00:00:01:50");
  const std::pair<Gadget*, QString> cases[] = {
      {button, QStringLiteral("Publish")},
      {label, QStringLiteral("User Name")},
      {window_, QStringLiteral("Vantorin View")},
      {field, QStringLiteral("Core 01 result")},
      {area, QStringLiteral("Elapsed time")},
      {picture, QStringLiteral("STOP")},
  };
  QWidget* window = testing::GadgetWidget(window_);
  // The window's name comes from its title. The field, area and picture use their given names, and
  // the button and label use their captions.
  for (const auto& [gadget, name] : cases) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(testing::GadgetWidget(gadget));
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), name);
  }
  // A given name is also the widget's object name, so findChild finds the control by it.
  for (Gadget* named : {field, area, picture}) {
    const QString name = QAccessible::queryAccessibleInterface(testing::GadgetWidget(named))->text(QAccessible::Name);
    EXPECT_EQ(window->findChild<QWidget*>(name), testing::GadgetWidget(named)) << name.toStdString();
  }
  QAccessibleInterface* press = QAccessible::queryAccessibleInterface(testing::GadgetWidget(picture));
  ASSERT_NE(press->actionInterface(), nullptr);
  // This triggers the press as an assistive tool would, not through a mouse event.
  press->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(QTest::qWaitFor([] { return QueuedEvents() > 0; }, 2000));  // the press is animated
  EXPECT_EQ(TakeEvents(), (Events{{EVENT_GADGETACTION, picture}}));

  FreeGadget(field);
  SetGadgetName(field, "freed");  // a freed or null gadget is left alone
  SetGadgetName(nullptr, "none");
  // The field's widget is gone, so no widget in the window carries the name "freed".
  EXPECT_EQ(window->findChild<QWidget*>("freed"), nullptr);
}

TEST_F(GuiTest, AssistiveToolsReadTheTextShownAndHearEachChange) {
  Gadget* display = CreateTextArea(0, 0, 330, 72, window_, TEXTAREA_READONLY);
  SetTextAreaFont(display, LoadGuiFont("Tahoma", 40));
  Gadget* area = CreateTextArea(0, 80, 200, 60, window_, 0);
  Gadget* field = CreateTextField(0, 150, 100, 19, window_);
  // The focus elsewhere: a focused area shows its cursor.
  ActivateGadget(CreateTextField(0, 180, 100, 19, window_));
  PollSystem();
  vantorin::testing::Announcements announcements;
  // Later announcement checks run only while Active() holds, so its state is pinned to Expected()
  // first.
  ASSERT_EQ(announcements.Active(), announcements.Expected());
  // Quick updates of one width, as a running clock makes them, then others.
  const char* texts[] = {" 00:00:00:00", " 00:00:00:04", " 00:00:00:08", " 00:00:01:12", "12", "two\rlines", ""};
  for (Gadget* gadget : {display, area, field}) {
    QWidget* widget = testing::GadgetWidget(gadget);
    for (const char* text : texts) {
      const bool lines = std::string(text).find('\r') != std::string::npos;
      // A text field holds one line, so texts with line breaks are skipped for it.
      if (lines && gadget == field) continue;
      const QString shown = QString::fromLatin1(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
      // This is measured before the text is set: a change should be announced only when the shown
      // text really differs.
      const bool changed = vantorin::testing::AccessibleText(widget) != shown;
      announcements.Clear();
      SetGadgetText(gadget, text);
      EXPECT_EQ(vantorin::testing::AccessibleText(widget).toStdString(), shown.toStdString())
          << text;
      if (announcements.Active()) {
        // The expected announcement matches `changed`: one announcement for a new text, none for
        // the same text again.
        EXPECT_EQ(announcements.Changed(widget), changed) << text;
      }
    }
  }
}

TEST_F(GuiTest, ProgramsStartedGetTheEnvironmentTheProgramWasStartedWith) {
  // A stand-in for the outside tool in the current folder that writes down
  // the environment it was started with (the shell's own changes, such as
  // PWD, stay out of /proc's copy).
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::filesystem::path previous = std::filesystem::current_path();
  // The tool is named without a folder, so the temporary folder is made current for OpenURL to
  // find "recorder" there.
  std::filesystem::current_path(folder.path().toStdString());
  std::ofstream("recorder") << "#!/bin/sh\n"
                               "cat /proc/$$/environ > environment.part && mv environment.part environment\n";
  // owner_all makes the script executable, as it must be to start.
  std::filesystem::permissions("recorder", std::filesystem::perms::owner_all);
  OpenURL("recorder");
  // The wait polls every 10 ms for up to 20 s. If the file never appears, the check below fails on
  // an empty list.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists("environment") && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream file("environment", std::ios::binary);
  std::vector<std::string> variables;
  // /proc's environ separates variables with NUL bytes.
  for (std::string variable; std::getline(file, variable, '\0');) variables.push_back(variable);
  // The old folder is restored before any ASSERT can return early, so the process is not left in a
  // folder that QTemporaryDir deletes.
  std::filesystem::current_path(previous);
  ASSERT_FALSE(variables.empty());
  const std::vector<std::string> seen = SortedEnvironment(variables);
  std::vector<std::string> added, missing;
  // `added` holds variables the started program saw but this program did not start with; `missing`
  // holds the reverse. Both must be empty for an exact match.
  std::set_difference(seen.begin(), seen.end(), startEnvironment.begin(), startEnvironment.end(),
                      std::back_inserter(added));
  std::set_difference(startEnvironment.begin(), startEnvironment.end(), seen.begin(), seen.end(),
                      std::back_inserter(missing));
  EXPECT_TRUE(added.empty()) << ::testing::PrintToString(added);
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST_F(GuiTest, GroupPanelHasAnInnerClientAreaAndAPlainPanelNoTitle) {
  Gadget* group = CreatePanel(0, 0, 200, 100, window_, PANEL_GROUP, "Group");
  Gadget* plain = CreatePanel(0, 0, 200, 100, window_, PANEL_PLAIN, "mipan");
  Gadget* inGroup = CreateLabel("a", 0, 0, 10, 10, group);
  Gadget* inPlain = CreateLabel("a", 0, 0, 10, 10, plain);
  EXPECT_NE(dynamic_cast<QGroupBox*>(testing::GadgetWidget(group)), nullptr);
  EXPECT_EQ(GadgetText(group), "Group");
  // A plain panel drops its title, so "mipan" is never shown.
  EXPECT_EQ(GadgetText(plain), "");
  // Inside a group, a child at 0, 0 sits in the inner client area, below and right of the frame
  // and title.
  const QPoint groupOrigin = testing::GadgetWidget(inGroup)->mapTo(testing::GadgetWidget(group), QPoint(0, 0));
  EXPECT_GT(groupOrigin.x(), 0);
  EXPECT_GT(groupOrigin.y(), 0);
  // A plain panel has no inner client area, so its child's origin is the panel's own.
  EXPECT_EQ(testing::GadgetWidget(inPlain)->mapTo(testing::GadgetWidget(plain), QPoint(0, 0)), QPoint(0, 0));
}

TEST_F(GuiTest, EachPictureDecodesToItsSizeAsRgb) {
  vantorin::RegisterImages();
  const std::tuple<const char*, int, int> pictures[] = {
      {"icona.png", 64, 64},     {"sfondoz1.png", 480, 572}, {"sfondoz1v.png", 440, 620},
      {"sfondoz9.png", 680, 780}, {"sfondoz7.png", 520, 520}, {"_stop.png", 57, 56},
  };
  // Shown as a button's face, at the picture's own size.
  Gadget* button = CreateButton("", 0, 0, 80, 80, window_);
  const auto* face = dynamic_cast<QPushButton*>(testing::GadgetWidget(button));
  for (const auto& [name, w, h] : pictures) {
    // The "incbin::" prefix selects the registered pictures.
    PixmapPtr pixmap = LoadPixmap(std::string("incbin::") + name);
    ASSERT_NE(pixmap, nullptr) << name;
    SetGadgetPixmap(button, pixmap);
    // The button's face takes the picture's own size, whatever the button's size.
    EXPECT_EQ(face->iconSize(), QSize(w, h)) << name;
    EXPECT_EQ(face->icon().pixmap(face->iconSize()).size(), QSize(w, h)) << name;
    // Each load decodes again, so a second load gives a different object than the first.
    EXPECT_NE(LoadPixmap(std::string("incbin::") + name), pixmap) << "decoded anew at every use";
  }
  // An unregistered name gives null.
  EXPECT_EQ(LoadPixmap("incbin::missing.png"), nullptr);
  // A registered name without the prefix also gives null.
  EXPECT_EQ(LoadPixmap("icona.png"), nullptr);
  // These eight bytes do not decode as a picture. The load must report that with null, not hand
  // out a broken image.
  static const unsigned char garbage[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
  RegisterIncbin("garbage.png", garbage, sizeof garbage);
  EXPECT_EQ(LoadPixmap("incbin::garbage.png"), nullptr);
}

TEST_F(GuiTest, GrabShowsTiledBackgroundColouredFieldAndRedCaption) {
  vantorin::RegisterImages();
  PixmapPtr stop = LoadPixmap("incbin::_stop.png");
  ASSERT_NE(stop, nullptr);
  // The tile passes through QPixmap as the panel's painting does, so pixel formats match when
  // compared.
  const QImage tile = QPixmap::fromImage(stop->image).toImage();  // what the panel paints
  Gadget* panel = CreatePanel(0, 0, 200, 150, window_, PANEL_PLAIN);
  SetGadgetPixmap(panel, stop);
  Gadget* field = CreateTextField(130, 100, 60, 20, panel);
  SetGadgetColor(field, 0, 200, 0);
  Gadget* button = CreateButton("RED", 130, 10, 60, 24, panel);
  SetGadgetTextColor(button, 255, 0, 0);

  const QImage shot = testing::GadgetWidget(panel)->grab().toImage();
  // Tiled from the top-left: the picture repeats every 57 x 56 pixels.
  for (const QPoint p : {QPoint(5, 5), QPoint(28, 30), QPoint(57 + 28, 30), QPoint(28, 56 + 30)}) {
    // The image wraps at 57 x 56: point (85, 30) reads the tile at (85 % 57, 30) = (28, 30), and
    // (28, 86) reads it at (28, 30).
    EXPECT_EQ(shot.pixel(p), tile.pixel(p.x() % 57, p.y() % 56)) << p.x() << "," << p.y();
  }
  // (185, 103) lies inside the field, which spans 130..190 by 100..120, so it shows the field's
  // green background.
  EXPECT_EQ(QColor(shot.pixel(185, 103)), QColor(0, 200, 0));
  int red = 0;
  // This counts reddish pixels over the button's area. The loose thresholds allow for anti-aliased
  // glyph edges.
  for (int y = 10; y < 34; ++y)
    for (int x = 130; x < 190; ++x) {
      const QColor c(shot.pixel(x, y));
      red += c.red() > 160 && c.green() < 90 && c.blue() < 90;
    }
  EXPECT_GT(red, 10);
}

TEST_F(GuiTest, PlainPanelShowsItsParentsPictureInLineAndCoversWhatLiesBeneath) {
  vantorin::RegisterImages();
  PixmapPtr stop = LoadPixmap("incbin::_stop.png");
  ASSERT_NE(stop, nullptr);
  const QImage tile = QPixmap::fromImage(stop->image).toImage();
  Gadget* outer = CreatePanel(0, 0, 300, 200, window_, PANEL_GROUP);
  SetGadgetPixmap(outer, stop);
  Gadget* cover = CreatePanel(30, 20, 150, 100, outer, PANEL_PLAIN);
  // Created after the panel, beneath it once the panel is raised: a black
  // block that must not show through.
  Gadget* beneath = CreateTextField(40, 30, 100, 40, outer);
  SetGadgetColor(beneath, 0, 0, 0);
  // Raising puts the cover above the black field that was created after it.
  RaiseGadget(cover);

  // The cover's parent is the group's inner client area, and the tile is laid out in that area's
  // coordinates.
  QWidget* client = testing::GadgetWidget(cover)->parentWidget();
  const QImage shot = client->grab().toImage();
  for (const QPoint p : {QPoint(35, 25), QPoint(60, 40), QPoint(120, 60), QPoint(170, 110)}) {
    // Inside the cover, the outer picture continues in line. (60, 40) lies over the black field,
    // and (120, 60) must read the tile at (6, 4).
    EXPECT_EQ(shot.pixel(p), tile.pixel(p.x() % 57, p.y() % 56)) << p.x() << "," << p.y();
  }
}

TEST_F(GuiTest, ButtonFaceReplacesTheCaption) {
  vantorin::RegisterImages();
  Gadget* button = CreateButton("x", 0, 0, 63, 63, window_);
  SetGadgetPixmap(button, LoadPixmap("incbin::_stop.png"));
  auto* push = Widget<QPushButton>(button);
  // The picture replaces the caption "x" rather than sitting beside it.
  EXPECT_TRUE(push->text().isEmpty());
  // The icon takes the picture's own 57 x 56 size, not the button's 63 x 63.
  EXPECT_EQ(push->iconSize(), QSize(57, 56));
}

TEST_F(GuiTest, WindowIconIsItsPictureAtItsOwnSizeAndScaledAtOthers) {
  vantorin::RegisterImages();
  const PixmapPtr picture = LoadPixmap("incbin::icona.png");
  SetGadgetPixmap(window_, picture);
  const QIcon icon = testing::GadgetWidget(window_)->windowIcon();
  ASSERT_FALSE(icon.isNull());
  // The window system asks for each size the icon offers.
  ASSERT_EQ(icon.availableSizes(), QList<QSize>{QSize(64, 64)});
  // Both sides are converted to ARGB32 so the images compare pixel for pixel.
  const QImage expected = picture->image.convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(icon.pixmap(QSize(64, 64)).toImage().convertToFormat(QImage::Format_ARGB32), expected);
  // At other sizes the icon is scaled, not cropped or padded.
  EXPECT_EQ(icon.pixmap(QSize(16, 16)).size(), QSize(16, 16));
  SetGadgetPixmap(window_, nullptr);
  // A null picture clears the window's icon.
  EXPECT_TRUE(testing::GadgetWidget(window_)->windowIcon().isNull());
}

TEST_F(GuiTest, DisabledPanelTakesNoInputAndKeepsItsControlsReadable) {
  Gadget* panel = CreatePanel(0, 0, 300, 200, window_, PANEL_GROUP);
  DisableGadget(panel);
  // Controls made after the panel was disabled are blocked as well.
  Gadget* label = CreateLabel("Core 01", 10, 10, 80, 14, panel);
  Gadget* field = CreateTextField(100, 10, 60, 18, panel);
  Gadget* button = CreateButton("Go", 10, 40, 60, 24, panel);
  SetGadgetTextColor(label, 0, 0, 200);
  SetGadgetText(field, "55394685");
  const QColor before = Widget<QLabel>(label)->palette().color(QPalette::WindowText);

  // Through the window, as the window system delivers a user's input.
  QWindow* handle = testing::GadgetWidget(window_)->windowHandle();
  const auto at = [this](Gadget* g) {
    return testing::GadgetWidget(g)->mapTo(testing::GadgetWidget(window_), QPoint(5, 5));
  };
  QTest::mouseClick(handle, Qt::LeftButton, {}, at(field));
  ActivateGadget(field);
  // Neither the click nor ActivateGadget gives focus to a field inside the disabled panel.
  EXPECT_FALSE(Widget<QLineEdit>(field)->hasFocus());
  for (char c : std::string("123")) QTest::keyClick(handle, c);
  // Keys typed into the window do not reach the field, so its text is unchanged.
  EXPECT_EQ(GadgetText(field), "55394685");
  QTest::mouseClick(handle, Qt::LeftButton, {}, at(button));
  EXPECT_TRUE(TakeEvents().empty());

  // The children stay enabled with their palette unchanged. Input is blocked without greying them,
  // which keeps them readable.
  EXPECT_TRUE(Widget<QLabel>(label)->isEnabled());
  EXPECT_TRUE(Widget<QLineEdit>(field)->isEnabled());
  EXPECT_EQ(Widget<QLabel>(label)->palette().color(QPalette::WindowText), before);
  EXPECT_EQ(before, QColor(0, 0, 200));

  EnableGadget(panel);
  QTest::mouseClick(handle, Qt::LeftButton, {}, at(button));
  // Once the panel is enabled, the same click reaches the button and queues its action.
  EXPECT_EQ(TakeEvents(), (Events{{EVENT_GADGETACTION, button}}));
}

TEST_F(GuiTest, ActivateWindowFocusesTheFirstTabStopDepthFirst) {
  ShowGadget(window_);
  QApplication::setActiveWindow(testing::GadgetWidget(window_));
  Gadget* panel = CreatePanel(0, 0, 300, 200, window_, PANEL_GROUP);
  CreateLabel("no tab stop", 0, 0, 80, 14, panel);
  Gadget* disabled = CreateButton("off", 0, 20, 60, 24, panel);
  DisableGadget(disabled);
  Gadget* inner = CreatePanel(0, 50, 200, 100, panel, PANEL_PLAIN);
  Gadget* first = CreateButton("first", 0, 0, 60, 24, inner);
  CreateButton("later", 0, 60, 60, 24, window_);
  // The label has no tab stop and the disabled button is skipped. The search goes into the inner
  // panel before reaching "later", a later child of the window.
  ActivateWindow(window_);
  EXPECT_EQ(QApplication::focusWidget(), testing::GadgetWidget(first));
}

TEST_F(GuiTest, FreeingAWindowFreesItsChildren) {
  Gadget* window = CreateWindow("Dialog", 0, 0, 200, 100, WINDOW_TITLEBAR);
  Gadget* panel = CreatePanel(0, 0, 200, 100, window, PANEL_GROUP);
  Gadget* button = CreateButton("OK", 10, 10, 60, 24, panel);
  // A QPointer becomes null once its widget is deleted, which is how the frees are seen.
  QPointer<QWidget> top = testing::GadgetWidget(window), child = testing::GadgetWidget(button);
  const std::uintptr_t handle = QueryGadget(button, QUERY_HWND);
  EXPECT_NE(handle, 0u);
  // Only the window is freed. The panel and button go with it as its descendants.
  FreeGadget(window);
  EXPECT_TRUE(top.isNull());
  EXPECT_TRUE(child.isNull());
  EXPECT_EQ(testing::GadgetWidget(button), nullptr);
  // The panel was never freed directly, yet its handle reads 0 once the window is gone.
  EXPECT_EQ(QueryGadget(panel, QUERY_HWND), 0u);
  SetGadgetText(button, "freed");  // a freed gadget is ignored, not touched
}

TEST_F(GuiTest, RequesterSeamAnswersInsteadOfADialog) {
  testing::FileRequest asked;
  testing::SetRequestFileAnswer([&asked](const testing::FileRequest& request) {
    asked = request;
    return std::string("/tmp/profile.css");
  });
  // Filters are "name:extension" pairs joined by ';'. The path is passed on with its backslash as
  // given.
  EXPECT_EQ(RequestFile("Profile Load", "DB file:css;All Files:*", false, "data\\"), "/tmp/profile.css");
  EXPECT_EQ(asked.title, "Profile Load");
  EXPECT_EQ(asked.filters, "DB file:css;All Files:*");
  EXPECT_EQ(asked.initialPath, "data\\");
  EXPECT_FALSE(asked.save);
}

TEST_F(GuiTest, RequesterDialogOffersTheFiltersAndKeepsTheCurrentFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString previous = QDir::currentPath();
  // The current folder becomes a temporary one holding "data", for the initial path "data\\" to
  // resolve against.
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  ASSERT_TRUE(QDir().mkdir(QStringLiteral("data")));
  // A window shown just before the requester owns it, though it may not be
  // active yet.
  Gadget* view = CreateWindow("View", 50, 50, 300, 200, WINDOW_TITLEBAR);
  QWidget* owner = nullptr;
  QStringList filters;
  QString selectedFilter, folder;
  // RequestFile blocks in the dialog's modal loop, and this zero-delay timer runs inside that loop
  // to inspect and accept the dialog.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    owner = dialog->parentWidget();
    filters = dialog->nameFilters();
    selectedFilter = dialog->selectedNameFilter();
    folder = dialog->directory().absolutePath();
    dialog->selectFile(QStringLiteral("new.css"));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  const std::string path = RequestFile("Save", "DB file:css;All Files:*", true, "data\\");
  // "DB file:css" becomes "DB file (*.css)" and "All Files:*" becomes "All Files (*)". The first
  // filter is selected.
  EXPECT_EQ(filters, (QStringList{QStringLiteral("DB file (*.css)"), QStringLiteral("All Files (*)")}));
  EXPECT_EQ(selectedFilter, QStringLiteral("DB file (*.css)"));
  EXPECT_EQ(folder, QDir(dir.path()).absoluteFilePath(QStringLiteral("data")));
  // The chosen file comes back as an absolute path inside the initial folder.
  EXPECT_EQ(path, QDir(dir.path()).absoluteFilePath(QStringLiteral("data/new.css")).toStdString());
  // Browsing in the dialog must not change the program's current folder.
  EXPECT_EQ(QDir::currentPath(), dir.path());
  // The dialog's parent is the newest window, even if that window is not yet active.
  EXPECT_EQ(owner, testing::GadgetWidget(view));
  FreeGadget(view);
  // The old folder is restored so later tests do not run inside the temporary one.
  QDir::setCurrent(previous);
}

}  // namespace
}  // namespace platform
