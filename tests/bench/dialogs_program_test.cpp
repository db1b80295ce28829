/// @brief The dialogs reached from the running program: the main window's
/// Help, About, Load and Save buttons through the event loop, and a profile
/// saved after a real test shown again by Load.
#include <QAccessible>
#include <QLineEdit>
#include <filesystem>
#include <tuple>

#include "bench/format_time.hpp"
#include "bench/test_runner.hpp"
#include "program_fixture.hpp"
#include "tests/bench/dialog_harness.hpp"

namespace vantorin {
namespace {

using testing::ClickOnClearedQueue;
using testing::ClickOnScreen;
using testing::FindWindow;
using testing::RunLoopUntil;
using testing::Script;
using testing::Widget;

// Core kernel that the Save test installs for core 1 through SetCoreKernel; it returns
// kExpectedResult on every call, and TearDown removes it again.
std::int32_t SoundCore() { return kExpectedResult; }

class DialogsInProgramTest : public testing::ProgramTest {
 protected:
  // FinishScript stops the watchdog and drops any step no dialog ran, so a failed test's leftovers
  // cannot fire inside the next test's dialogs; the file request answer and core kernel 1 are
  // reset for the same reason.
  void TearDown() override {
    EXPECT_TRUE(testing::FinishScript()) << "steps left that no dialog ran";
    platform::testing::SetRequestFileAnswer(nullptr);
    vantorin::testing::SetCoreKernel(1, nullptr);
  }
};

TEST_F(DialogsInProgramTest, HelpAboutAndLoadOpenTheirWindowsFromTheMainWindow) {
  // The file request answers with an empty path, so Load still opens its view, and the view's
  // caption has nothing between "<<" and ">>".
  platform::testing::SetRequestFileAnswer([](const platform::testing::FileRequest&) { return std::string(); });
  const std::pair<platform::Gadget*, QString> buttons[] = {
      {helpButton, "HELP Vantorin 2010 V3.0.2"},
      {aboutButton, " ABOUT Vantorin V 3.0.2 2010 "},
      {loadButton, "Vantorin View  -  Test Name  <<  >>"},
  };
  // Each button gets its own one-step script, queued before the click so the step is waiting when
  // the window opens; the lambda copies the caption so it looks up this round's window.
  for (const auto& [button, caption] : buttons) {
    bool shown = false;
    Script({{caption, [&, c = caption] {
               shown = true;
               testing::CloseBox(FindWindow(c));
             }}});
    ClickOnClearedQueue(button);
    // RunLoopUntil gives false when the step never ran, and the caption in the message tells which
    // button failed.
    ASSERT_TRUE(RunLoopUntil([&] { return shown; })) << caption.toStdString();
    EXPECT_EQ(FindWindow(caption), nullptr);
  }
  // Each window closed with its own close box ends only itself, so after all three the main window
  // is still shown.
  EXPECT_TRUE(Widget(mainWindow)->isVisible());
}

// A screen reader reads these names; the gadget behind each is the one the
// program writes to.
TEST_F(DialogsInProgramTest, MainAndVerifyWindowsNameTheirFieldsAndPictureButton) {
  // Each case gives the window, the gadget the program writes to, and the name expected for it.
  const std::tuple<platform::Gadget*, platform::Gadget*, QString> cases[] = {
      {mainWindow, timeDisplay, "Elapsed time"},
      {mainWindow, infoArea, "System information"},
      {mainWindow, stopButton, "STOP"},
      {verifyWindow, expectedFields[1], "Core 01 expected"},
      {verifyWindow, resultFields[1], "Core 01 result"},
      {verifyWindow, resultFields[9], "Core 09 result"},
      {verifyWindow, expectedFields[24], "Core 24 expected"},
      {verifyWindow, resultFields[25], "Core 25 result"},
      {verifyWindow, resultFields[48], "Core 48 result"},
  };
  for (const auto& [window, gadget, name] : cases) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Widget(gadget));
    ASSERT_NE(accessible, nullptr) << name.toStdString();
    EXPECT_EQ(accessible->text(QAccessible::Name), name);
    // findChild looks up by object name, so this checks that the accessible name is also the
    // object name, which is what Named relies on.
    EXPECT_EQ(Widget(window)->findChild<QWidget*>(name), Widget(gadget)) << name.toStdString();
  }
}

TEST_F(DialogsInProgramTest, SaveAfterATestThenLoadShowsTheResult) {
  vantorin::testing::SetCoreKernel(1, SoundCore);
  ClickOnClearedQueue(coreButton1);
  // Save turning enabled and the button panel showing again is taken as the end of the core test;
  // only then is elapsedMs read for the expected time.
  ASSERT_TRUE(RunLoopUntil([] { return Widget(saveButton)->isEnabled() && Widget(buttonPanel)->isVisible(); }));
  const std::string time = FormatTime(elapsedMs, kProfileTimeFormat);

  // The name dialog's steps are queued before the click, and the queue is cleared so the Save
  // click is the only event waiting.
  testing::ScriptNameDialog("Quendrel", "one core");
  platform::ClearEvents();
  ClickOnScreen(saveButton);
  // The loop returns once the Save action, flashes included, has ended.
  ASSERT_TRUE(RunLoopUntil([] { return testing::ScriptDone(); }));

  // The profile is found by the prefix user name, "_", test name, "__".
  const std::filesystem::path saved = testing::SavedProfile("Quendrel_one core__");
  ASSERT_FALSE(saved.empty());
  const std::vector<std::string> lines = testing::DecipheredLines(saved);
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[13], time);
  EXPECT_EQ(lines[14], "1");
  EXPECT_EQ(lines[17], testing::CodeSumText(time));

  // Load now reads back the file just saved, so the view's caption carries the test name "one
  // core".
  platform::testing::SetRequestFileAnswer([&](const platform::testing::FileRequest&) { return saved.string(); });
  bool checked = false;
  Script({{"Vantorin View  -  Test Name  << one core >>", [&] {
             QWidget* view = FindWindow("Vantorin View");
             EXPECT_EQ(testing::Named<QLineEdit>(view, "Vantorin Level")->text(), "1");
             EXPECT_EQ(testing::Named<QLineEdit>(view, "User Name")->text(), "Quendrel");
             EXPECT_EQ(testing::Named<QLineEdit>(view, "Elapsed time")->text().toStdString(), time);
             checked = true;
             testing::CloseBox(Widget(mainWindow));  // ends only the view
           }}});
  platform::ClearEvents();
  ClickOnScreen(loadButton);
  ASSERT_TRUE(RunLoopUntil([&] { return checked; }));
  // Two more ticks with the main window still visible show that the close box event ended only the
  // view and was not passed on to the main window.
  testing::RunTicks(2);  // the close was used up: the program runs on
  EXPECT_TRUE(Widget(mainWindow)->isVisible());
}

}  // namespace
}  // namespace vantorin
