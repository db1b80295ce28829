/// @brief The Help and About windows: their texts, and the ways they end.
#include "bench/help_about.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "bench/app_state.hpp"
#include "bench/settings.hpp"
#include "platform/events.hpp"
#include "platform/testing.hpp"
#include "tests/bench/dialog_harness.hpp"

namespace vantorin {
namespace {

using namespace testing;

// FindWindow matches the start of a caption, so the spaces at both ends of the About caption are
// part of what is matched.
const QString kHelpCaption = "HELP Vantorin 2010 V3.0.2";
const QString kAboutCaption = " ABOUT Vantorin V 3.0.2 2010 ";

/// Word wrap and read-only state of the window's text area.
struct AreaMode {
  // True for any line wrap mode other than NoWrap.
  bool wraps = false;
  bool readOnly = false;
};
// Without a text area the failure is recorded and both flags come back false, so the caller's own
// checks still run.
AreaMode ModeOf(QWidget* window) {
  auto* area = window->findChild<QPlainTextEdit*>();
  if (area == nullptr) {
    ADD_FAILURE() << "no text area";
    return {};
  }
  return {area->lineWrapMode() != QPlainTextEdit::NoWrap, area->isReadOnly()};
}

// The last button in top-to-bottom, left-to-right order is the lowest one, and the rightmost in
// its row; null when the window has none.
QAbstractButton* OkButton(QWidget* window) {
  auto buttons = ChildrenInOrder<QAbstractButton>(window);
  return buttons.empty() ? nullptr : buttons.back();
}

using HelpAboutTest = DialogTest;

TEST_F(HelpAboutTest, HelpShowsTwentyFiveLinesEditableUnwrappedAndFreshEachTime) {
  const int before = TopLevelCount();
  QString firstText;
  // The text is checked and typed into in one step, and the result is checked in a second step,
  // which runs only after the typed keys have been handled.
  Script({{kHelpCaption,
           [&] {
             QWidget* help = FindWindow(kHelpCaption);
             firstText = AreaText(help);
             const QStringList lines = firstText.split('\n');
             // Splitting 25 lines that each end in "\n" gives 26 parts, the last one empty.
             ASSERT_EQ(lines.size(), 26) << "25 lines, each ending in a break";
             EXPECT_EQ(lines[0], " Vantorin 2010 V3.0.2 - Release Date : 02/2010");
             EXPECT_EQ(lines[2], "");
             EXPECT_EQ(lines[19], " Check that total number of primes found matches 21,336,326 ");
             EXPECT_EQ(lines[24], " Please, make a donation for improves performances and functions.");
             EXPECT_EQ(lines[25], "");
             const AreaMode mode = ModeOf(help);
             EXPECT_FALSE(mode.wraps);
             EXPECT_FALSE(mode.readOnly);
             // The area is not read-only, so this typing changes the text shown.
             Type(help->findChild<QPlainTextEdit*>(), "typed");
           }},
          {kHelpCaption, [&] {
             QWidget* help = FindWindow(kHelpCaption);
             EXPECT_NE(AreaText(help), firstText) << "the typing reached the text";
             Click(OkButton(help));
           }}});
  // ShowHelp runs the modal loop that the steps run inside, and returns only after OK; the
  // unchanged top-level count then shows the window was freed.
  ShowHelp();
  EXPECT_EQ(TopLevelCount(), before) << "the window is freed";

  // A second showing has the first text again and not the typed one, so each ShowHelp builds a
  // fresh window.
  Script({{kHelpCaption, [&] {
             QWidget* help = FindWindow(kHelpCaption);
             EXPECT_EQ(AreaText(help), firstText);
             Click(OkButton(help));
           }}});
  ShowHelp();
}

// Shift+Tab from the text goes to OK and Tab goes back, so the focus moves between only these two
// controls; Tab is not written into the text, and Space on the focused OK ends the window.
TEST_F(HelpAboutTest, HelpEndsFromTheKeyboardWithTabThenSpace) {
  Script({{kHelpCaption, [&] {
             QWidget* help = FindWindow(kHelpCaption);
             auto* text = Named<QPlainTextEdit>(help, "Help text");
             auto* ok = Named<QAbstractButton>(help, "OK");
             ASSERT_NE(text, nullptr);
             ASSERT_NE(ok, nullptr);
             const QString shown = AreaText(help);
             // Keys go to whatever has the focus, as the keyboard sends them.
             const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
               QTest::keyClick(QApplication::focusWidget(), key, modifiers);
             };
             // The window system activates the window in its own time; then its
             // first control has the keyboard.
             EXPECT_TRUE(QTest::qWaitFor([text] { return QApplication::focusWidget() == text; }, 20000))
                 << "the focus never reached the help text";
             press(Qt::Key_Tab, Qt::ShiftModifier);
             EXPECT_EQ(QApplication::focusWidget(), ok);
             press(Qt::Key_Tab);
             EXPECT_EQ(QApplication::focusWidget(), text);
             press(Qt::Key_Tab);
             EXPECT_EQ(AreaText(help), shown) << "no Tab went into the text";
             // When Tab missed OK, the button is clicked directly so that ShowHelp still returns
             // and the watchdog does not end the process.
             if (QApplication::focusWidget() != ok) {
               ADD_FAILURE() << "Tab from the text did not reach OK";
               return Click(ok);
             }
             press(Qt::Key_Space);
           }}});
  ShowHelp();
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(FindWindow(kHelpCaption), nullptr);
}

TEST_F(HelpAboutTest, AboutIsReadOnlyWrappedAndEndsWithTheDonationAddress) {
  Script({{kAboutCaption, [&] {
             QWidget* about = FindWindow(kAboutCaption);
             const QString text = AreaText(about);
             EXPECT_TRUE(
                 text.startsWith(" Vantorin 2010 V 3.0.2 - Release Date : 02/2010\n Developer : Quendrel\n\nDespite"));
             // The address is built from webHost; the text must end with it followed by six line
             // breaks.
             const QString address = QString("http://") + webHost + "/vantorin_eng.htm";
             EXPECT_TRUE(text.endsWith("Support Vantorin with a free donation :\n" + address + "\n\n\n\n\n\n"))
                 << text.toStdString();
             EXPECT_EQ(text.count('\n'), 26);
             const AreaMode mode = ModeOf(about);
             // Unlike Help, About wraps its lines and refuses typing.
             EXPECT_TRUE(mode.wraps);
             EXPECT_TRUE(mode.readOnly);
             Click(OkButton(about));
           }}});
  ShowAbout();
}

/// How the user ends the window.
enum class Ending { OkButton, OwnCloseBox, MainCloseBox };
// One parameter row: a name for the test and PrintTo, the function that shows the window, its
// caption, and how it is ended.
struct EndCase {
  const char* name;
  void (*show)();
  QString caption;
  Ending ending;
};

// Lets gtest print a failing parameter by its name rather than by its bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class HelpAboutEndingTest : public DialogTest, public ::testing::WithParamInterface<EndCase> {};

// The first step posts a timer tick and a Save action while the window is open; the second step
// can only run if those events did not end the window, and then ends it the chosen way.
TEST_P(HelpAboutEndingTest, EndsOnlyOnOkOrACloseBoxAndUsesThatEventUp) {
  const EndCase& c = GetParam();
  const int before = TopLevelCount();
  Script({{c.caption,
           [&] {
             // Timer ticks and the main window's buttons are dropped.
             platform::PostEvent(platform::EVENT_TIMERTICK, tickTimer);
             platform::PostEvent(platform::EVENT_GADGETACTION, saveButton);
           }},
          {c.caption, [&] {
             QWidget* window = FindWindow(c.caption);
             switch (c.ending) {
               case Ending::OkButton:
                 Click(OkButton(window));
                 break;
               case Ending::OwnCloseBox:
                 CloseBox(window);
                 break;
               case Ending::MainCloseBox:
                 CloseBox(platform::testing::GadgetWidget(mainWindow));
                 break;
             }
           }}});
  c.show();
  EXPECT_TRUE(ScriptDone());
  // An empty queue after the window ends means the posted tick and Save action were dropped and
  // not kept for later, and the close event was used up.
  EXPECT_EQ(platform::QueuedEvents(), 0);
  EXPECT_EQ(FindWindow(c.caption), nullptr);
  EXPECT_EQ(TopLevelCount(), before);
  // Even the main window's close box ends only the dialog and leaves the main window shown.
  EXPECT_TRUE(platform::testing::GadgetWidget(mainWindow)->isVisible());
}

// Two windows times three endings gives six cases; each name holds only letters, so it serves as
// the gtest test name.
INSTANTIATE_TEST_SUITE_P(Endings, HelpAboutEndingTest,
                         ::testing::Values(EndCase{"HelpOk", ShowHelp, kHelpCaption, Ending::OkButton},
                                           EndCase{"HelpOwnClose", ShowHelp, kHelpCaption, Ending::OwnCloseBox},
                                           EndCase{"HelpMainClose", ShowHelp, kHelpCaption, Ending::MainCloseBox},
                                           EndCase{"AboutOk", ShowAbout, kAboutCaption, Ending::OkButton},
                                           EndCase{"AboutOwnClose", ShowAbout, kAboutCaption, Ending::OwnCloseBox},
                                           EndCase{"AboutMainClose", ShowAbout, kAboutCaption, Ending::MainCloseBox}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vantorin
