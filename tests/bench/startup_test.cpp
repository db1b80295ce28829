/// @brief Tests of start-up, the splash fades, the main window's final state
/// and the event loop's rules, on the real program offscreen.
#include "bench/startup.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <thread>

#include "bench/main_window.hpp"
#include "bench/settings.hpp"
#include "bench/test_runner.hpp"
#include "program_fixture.hpp"
#include "tests/bench/dialog_harness.hpp"
#include "tests/support/files.hpp"

namespace vantorin {
namespace {

namespace w32 = platform::win32;
using testing::RunLoopUntil;
using testing::RunTicks;
using testing::Widget;

constexpr std::size_t kFade1Steps = 316134;
constexpr std::size_t kFade2Steps = 272117;

class StartUpTest : public testing::ProgramTest {};

TEST_F(StartUpTest, FadesSetEveryAlphaStepOfBothFades) {
  const auto& calls = testing::StartProgramOnce().layeredCalls;
  // Alpha 0 before the window shows, both fades, then alpha 255.
  ASSERT_EQ(calls.size(), 1 + kFade1Steps + kFade2Steps + 1);
  const w32::HWND window = platform::QueryGadget(mainWindow, platform::QUERY_HWND);
  for (const w32::testing::LayeredCall& call : calls) {
    ASSERT_EQ(call.hwnd, window);
    ASSERT_EQ(call.key, 255u);
    ASSERT_EQ(call.flags, w32::LWA_COLORKEY + w32::LWA_ALPHA);
  }
  EXPECT_EQ(calls.front().alpha, 0);
  EXPECT_EQ(calls.back().alpha, 255);

  std::map<int, std::size_t> fade1, fade2;
  const auto fade1Begin = calls.begin() + 1, fade2Begin = fade1Begin + kFade1Steps;
  EXPECT_TRUE(std::is_sorted(fade1Begin, fade2Begin, [](auto& a, auto& b) { return a.alpha < b.alpha; }));
  EXPECT_TRUE(std::is_sorted(fade2Begin, calls.end() - 1, [](auto& a, auto& b) { return a.alpha < b.alpha; }));
  for (auto it = fade1Begin; it != fade2Begin; ++it) ++fade1[it->alpha];
  for (auto it = fade2Begin; it != calls.end() - 1; ++it) ++fade2[it->alpha];

  ASSERT_EQ(fade1.size(), 63u);  // 0..62, never 63
  EXPECT_EQ(fade1.begin()->first, 0);
  EXPECT_EQ(fade1.rbegin()->first, 62);
  EXPECT_EQ(fade1[0], 5001u);
  for (int alpha = 1; alpha <= 31; ++alpha) {
    EXPECT_GE(fade1[alpha], 4993u) << alpha;
    EXPECT_LE(fade1[alpha], 5006u) << alpha;
  }
  for (int alpha = 32; alpha <= 62; ++alpha) EXPECT_TRUE(fade1[alpha] == 5041 || fade1[alpha] == 5042) << alpha;

  ASSERT_EQ(fade2.size(), 191u);  // 64..254
  EXPECT_EQ(fade2.begin()->first, 64);
  EXPECT_EQ(fade2.rbegin()->first, 254);
  for (const auto& [alpha, count] : fade2) EXPECT_TRUE(count == 1424 || count == 1425) << alpha;
}

TEST_F(StartUpTest, MainWindowEndsOpaqueTitledAndWithItsFourDisabledGadgets) {
  const w32::HWND window = platform::QueryGadget(mainWindow, platform::QUERY_HWND);
  EXPECT_EQ(w32::GetWindowLongA(window, w32::GWL_EXSTYLE) & (w32::WS_EX_LAYERED | w32::WS_EX_TRANSPARENT), 0);
  EXPECT_EQ(platform::GadgetText(mainWindow), "Vantorin V3.0.2");
  EXPECT_EQ(platform::GadgetText(timeDisplay), " 00:00:00:00");
  EXPECT_TRUE(Widget(mainWindow)->isVisible());
  EXPECT_FALSE(Widget(verifyWindow)->isVisible());

  const std::map<std::string, platform::Gadget*> gadgets{
      {"coreButton1", coreButton1},     {"coreButton2", coreButton2},   {"coreButton4", coreButton4},
      {"coreButton8", coreButton8},     {"coreButton12", coreButton12}, {"coreButton16", coreButton16},
      {"coreButton24", coreButton24},   {"coreButton48", coreButton48}, {"loadButton", loadButton},
      {"saveButton", saveButton},       {"publishButton", publishButton}, {"helpButton", helpButton},
      {"verifyButton", verifyButton},   {"aboutButton", aboutButton},   {"updatesButton", updatesButton},
      {"donateButton", donateButton},   {"stopButton", stopButton},     {"timeDisplay", timeDisplay},
      {"infoArea", infoArea}};
  std::vector<std::string> disabled;
  for (const auto& [name, gadget] : gadgets) {
    EXPECT_TRUE(Widget(gadget)->isVisible()) << name;
    if (!Widget(gadget)->isEnabled()) disabled.push_back(name);
  }
  EXPECT_EQ(disabled, (std::vector<std::string>{"infoArea", "saveButton", "stopButton", "timeDisplay"}));

  // Thirteen information lines, empty without an information file.
  EXPECT_EQ(platform::GadgetText(infoArea), std::string(13, '\r'));
  EXPECT_EQ(platform::GadgetText(coreButton12), "664.736.220)");
  const w32::HWND button12 = platform::QueryGadget(coreButton12, platform::QUERY_HWND);
  EXPECT_EQ(w32::testing::TipTitle(button12), "Prime Numbers 664.736.220");
  EXPECT_EQ(w32::testing::TipText(button12), "55.394.685 X 12 Cores");
  EXPECT_EQ(w32::testing::TipTitle(platform::QueryGadget(loadButton, platform::QUERY_HWND)), "");
}

TEST_F(StartUpTest, GadgetsStandWhereTheLayoutPutsThem) {
  struct Place {
    const char* name;
    platform::Gadget* gadget;
    QRect rect;  // in the parent's client area
  };
  const Place places[] = {
      {"coreButton1", coreButton1, {2, 0, 134, 23}},       {"coreButton12", coreButton12, {2, 60, 134, 23}},
      {"coreButton48", coreButton48, {142, 90, 134, 23}},  {"saveButton", saveButton, {370, 0, 75, 23}},
      {"donateButton", donateButton, {370, 90, 75, 23}},   {"stopButton", stopButton, {368, 140, 63, 63}},
      {"buttonPanel", buttonPanel, {8, 5, 458, 130}},      {"timeDisplay", timeDisplay, {8, 134, 330, 72}},
      {"infoArea", infoArea, {8, 225, 450, 230}},
      // Verify rows: the expected x of cores 1..8 is one pixel left of 9..24;
      // the right column stands one pixel lower.
      {"expected 1", expectedFields[1], {92, 6, 55, 18}},  {"expected 8", expectedFields[8], {92, 173, 55, 18}},
      {"expected 9", expectedFields[9], {93, 195, 55, 18}}, {"result 24", resultFields[24], {154, 551, 55, 18}},
      {"label 17", coreLabels[17], {11, 386, 80, 14}},     {"expected 25", expectedFields[25], {301, 7, 55, 18}},
      {"result 40", resultFields[40], {363, 363, 55, 18}}, {"label 48", coreLabels[48], {220, 554, 80, 14}},
  };
  for (const Place& place : places) EXPECT_EQ(Widget(place.gadget)->geometry(), place.rect) << place.name;
}

TEST_F(StartUpTest, InformationFileOfAnEarlierRunIsDeletedBeforeTheImport) {
  EXPECT_FALSE(testing::StartProgramOnce().earlierInfoFileLeft);
  // Deleted after the import instead, its fact would have been read.
  EXPECT_EQ(infoValues[4], "");
}

TEST_F(StartUpTest, VerifyWindowOpensAndItsCloseBoxOnlyHidesIt) {
  for (int round = 0; round < 2; ++round) {
    testing::ClickOnClearedQueue(verifyButton);
    ASSERT_TRUE(RunLoopUntil([] { return Widget(verifyWindow)->isVisible(); }));
    EXPECT_FALSE(Widget(verifyButton)->isEnabled());
    platform::ClearEvents();
    Widget(verifyWindow)->close();  // the close box only reports
    ASSERT_TRUE(RunLoopUntil([] { return !Widget(verifyWindow)->isVisible(); }));
    EXPECT_TRUE(Widget(verifyButton)->isEnabled());
  }
  EXPECT_EQ(platform::GadgetText(expectedFields[48]), "55394685");
  EXPECT_EQ(platform::GadgetText(coreLabels[7]), "Verify Core 07");
}

TEST_F(StartUpTest, WebButtonsOpenTheirPagesOnEveryPress) {
  testing::OpenedUrls().clear();
  for (platform::Gadget* button : {publishButton, updatesButton, donateButton, publishButton}) {
    const std::size_t opened = testing::OpenedUrls().size();
    testing::ClickOnClearedQueue(button);
    ASSERT_TRUE(RunLoopUntil([&] { return testing::OpenedUrls().size() == opened + 1; }));
  }
  const std::string host = std::string("http://") + webHost;
  EXPECT_EQ(testing::OpenedUrls(), (std::vector<std::string>{host + "/vt_online.html", host + "/webvtrn/update.htm",
                                                             host + "/vantorin_eng.htm", host + "/vt_online.html"}));
}

// The recorder that start-up set, answering as an opener that shows pages or
// as one that cannot.
void RecordPages(bool shown) {
  platform::testing::SetOpenURLRecorder([](const std::string& url) { testing::OpenedUrls().push_back(url); }, shown);
}

// Nothing could show the page: a box names its address; OK or its close box
// ends it, and the program goes on.
TEST_F(StartUpTest, PageThatNothingCouldShowIsNamedInABox) {
  RecordPages(false);
  testing::OpenedUrls().clear();
  const std::string host = std::string("http://") + webHost;
  const struct {
    platform::Gadget* button;
    const char* path;
    bool closeBox;
  } cases[] = {{publishButton, "/vt_online.html", false},
               {updatesButton, "/webvtrn/update.htm", true},
               {donateButton, "/vantorin_eng.htm", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    QString message;
    testing::Script({{"Page Not Shown", [&message, &c] {
                        QWidget* box = testing::FindWindow("Page Not Shown");
                        message = testing::AreaText(box);
                        if (c.closeBox) {
                          testing::CloseBox(box);
                        } else {
                          testing::Click(testing::Named<QAbstractButton>(box, "OK"));
                        }
                      }}});
    testing::ClickOnClearedQueue(c.button);
    ASSERT_TRUE(RunLoopUntil(testing::ScriptDone));
    EXPECT_EQ(message.toStdString(), "No program could show the page:\n" + host + c.path);
    EXPECT_EQ(testing::OpenedUrls().back(), host + c.path);
    EXPECT_EQ(testing::FindWindow("Page Not Shown"), nullptr);
    EXPECT_TRUE(Widget(mainWindow)->isVisible());
  }
  EXPECT_TRUE(testing::FinishScript());
  EXPECT_EQ(testing::OpenedUrls().size(), 3u);
  RecordPages(true);
}

// A real opener still busy when its time is over has shown the page: no box.
// While it is waited for, Qt goes on (a timer of the test fires) and a click
// on another page button is queued, ahead of the ticks that came meanwhile
// (whose pumps would take it), then handled after the first.
TEST_F(StartUpTest, ClickWhileTheOpenerIsWaitedForIsKept) {
  const testing::TempFolder bin;
  testing::WriteBytes(bin / "xdg-open",
                      "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + bin / "opened" + "\"\nexec /bin/sleep 1\n");
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  const std::string oldPath = std::getenv("PATH");
  ::setenv("PATH", (bin.path().string() + ":" + oldPath).c_str(), 1);
  platform::testing::SetOpenURLRecorder({});
  platform::testing::SetOpenerAnswerTime(300);

  bool inUpdates = false;
  bool clickedInUpdates = false;
  QTimer::singleShot(50, [&] {
    clickedInUpdates = inUpdates;
    testing::Click(donateButton);
  });
  testing::ClickOnClearedQueue(updatesButton);
  const auto opened = [&bin] {
    return std::filesystem::exists(bin / "opened") && std::ranges::count(testing::ReadBytes(bin / "opened"), '\n') == 2;
  };
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!opened() && std::chrono::steady_clock::now() < end) {
    platform::WaitEvent();
    inUpdates = platform::EventID() == platform::EVENT_GADGETACTION && platform::EventSource() == updatesButton;
    HandleEvent();
    inUpdates = false;
  }
  ASSERT_TRUE(opened()) << "the two pages did not reach the opener within 60 s; it got: "
                        << (std::filesystem::exists(bin / "opened") ? testing::ReadBytes(bin / "opened") : "nothing");
  EXPECT_TRUE(clickedInUpdates) << "the click was taken while Updates waited for the opener";
  const std::string host = std::string("http://") + webHost;
  EXPECT_EQ(testing::ReadBytes(bin / "opened"), host + "/webvtrn/update.htm\n" + host + "/vantorin_eng.htm\n");
  EXPECT_EQ(testing::FindWindow("Page Not Shown"), nullptr);

  platform::testing::SetOpenerAnswerTime(0);
  RecordPages(true);
  ::setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(StartUpTest, ActionsAndClosesFromOtherGadgetsDoNothing) {
  testing::OpenedUrls().clear();
  const std::int32_t level = runLevel;
  for (platform::Gadget* source : {infoArea, resultFields[1], expectedFields[30], timeDisplay}) {
    platform::PostEvent(platform::EVENT_GADGETACTION, source);
  }
  platform::PostEvent(platform::EVENT_WINDOWCLOSE, infoArea);
  RunTicks(4);
  EXPECT_EQ(runLevel, level);
  EXPECT_EQ(stopRequest, 50);
  EXPECT_TRUE(testing::OpenedUrls().empty());
  EXPECT_FALSE(Widget(verifyWindow)->isVisible());
  EXPECT_TRUE(Widget(verifyButton)->isEnabled());
  EXPECT_TRUE(Widget(buttonPanel)->isVisible());
}

/// Kernel calls of all cores since the last reset.
std::atomic<int> kernelCalls{0};
/// A prime count that keeps its instance busy for longer than a start's
/// settling second, as a real count of many cores does, and comes out wrong
/// when a second worker enters the same instance meanwhile, as two workers
/// sharing one bit array do.
template <int Core>
std::int32_t SharedInstanceCount() {
  static std::atomic<int> inside{0};
  kernelCalls.fetch_add(1);
  const bool alone = inside.fetch_add(1) == 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const bool stillAlone = inside.fetch_sub(1) == 1;
  return alone && stillAlone ? kExpectedResult : 70124720;
}

/// One test at a time, also for clicks that Qt took while the button panel
/// still showed and that wait in the queue behind the test they started.
class OneTestAtATimeTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    vantorin::testing::SetCoreKernel(1, SharedInstanceCount<1>);
    vantorin::testing::SetCoreKernel(2, SharedInstanceCount<2>);
    // A completed test first, so that Save is enabled and posts its action.
    testing::ClickOnClearedQueue(coreButton1);
    ASSERT_TRUE(RunLoopUntil(testing::TestCompleted));
    ASSERT_TRUE(Widget(saveButton)->isEnabled());
    kernelCalls = 0;
  }
  void TearDown() override {
    testing::FinishScript();
    platform::testing::SetRequestFileAnswer(nullptr);
    for (int k = 1; k <= 2; ++k) vantorin::testing::SetCoreKernel(k, nullptr);
  }
  /// Runs the loop until the 2-core test has ended and some ticks later, by
  /// which time nothing queued before it is left; then exactly that one test
  /// has run, with sound results.
  static void ExpectOneSoundTwoCoreTest() {
    ASSERT_TRUE(RunLoopUntil([] { return TestRunning(2); }));
    ASSERT_TRUE(RunLoopUntil(testing::TestCompleted));
    RunTicks(10);
    EXPECT_EQ(kernelCalls.load(), 2);
    EXPECT_EQ(lastCores, 2);
    EXPECT_TRUE(Widget(buttonPanel)->isVisible());
    EXPECT_TRUE(Widget(saveButton)->isEnabled());
    for (std::size_t k = 1; k <= 2; ++k) {
      EXPECT_EQ(platform::GadgetText(resultFields[k]), "55394685") << "core " << k;
      EXPECT_EQ(testing::Background(resultFields[k]), QColor(0, 255, 0)) << "core " << k;
    }
  }
};

TEST_F(OneTestAtATimeTest, PanelActionsQueuedBehindATestDoNothing) {
  // Any window that Save, Load or Help would open is recorded and closed, so
  // that their modal loops cannot hold the test.
  QStringList opened;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible() || window->windowTitle().isEmpty() || window == Widget(mainWindow) ||
          window == Widget(verifyWindow))
        continue;
      opened << window->windowTitle();
      window->close();
    }
  });
  closer.start(5);
  bool asked = false;
  platform::testing::SetRequestFileAnswer([&](const platform::testing::FileRequest&) {
    asked = true;
    return std::string();
  });
  // Clicks taken in one batch while the panel shows: the first starts the
  // test, the others wait behind it.
  platform::ClearEvents();
  for (platform::Gadget* button :
       {coreButton2, coreButton2, coreButton2, saveButton, loadButton, helpButton, coreButton4, coreButton2})
    testing::Click(button);
  ASSERT_EQ(platform::QueuedEvents(), 8);
  ExpectOneSoundTwoCoreTest();
  EXPECT_FALSE(asked);
  EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
}

TEST_F(OneTestAtATimeTest, ClicksDuringSavesFlashesStartOneTest) {
  testing::ScriptNameDialog("Quendrel", "queued");
  // Once the profile is written, "OK" flashes on Save while the program
  // sleeps and pumps, and the user keeps clicking the 2-core button: each of
  // the flashes' pumps takes the oldest event, so some clicks are left.
  bool saveReturned = false;
  int clicks = 0;
  QTimer clicker;
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    if (saveReturned || testing::SavedProfile("Quendrel_queued__").empty()) return;
    for (int i = 0; i < 2; ++i, ++clicks) testing::Click(coreButton2);
  });
  clicker.start(5);
  platform::ClearEvents();
  testing::Click(saveButton);
  // The Save action is the first in the queue: once the loop regains control,
  // it has returned, flashes included.
  ASSERT_TRUE(RunLoopUntil([&] { return saveReturned = testing::ScriptDone() && clicks > 0; }));
  clicker.stop();
  ASSERT_GT(platform::QueuedEvents(), 0);
  ExpectOneSoundTwoCoreTest();
}

std::int32_t NeverReturns() {
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

/// Exit status that a child reports when it ran to its end.
constexpr int kSurvived = 7;

class StartUpDeathTest : public testing::ProgramTest {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  static void StartEndlessTest() {
    vantorin::testing::SetCoreKernel(1, NeverReturns);
    testing::ClickOnClearedQueue(coreButton1);
    RunLoopUntil([] { return TestRunning(1); });
    RunTicks(4);
  }
};

TEST_F(StartUpDeathTest, StopEndsTheProgramAtTheNextTick) {
  EXPECT_EXIT(
      {
        StartEndlessTest();
        testing::ClickOnClearedQueue(stopButton);
        // The loop returns right after the STOP action, before any later tick.
        if (!RunLoopUntil([] { return stopRequest == kStopRequested; })) std::_Exit(1);
        RunTicks(1);
        std::_Exit(kSurvived);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(StartUpDeathTest, MainWindowCloseBoxEndsTheProgramDuringATest) {
  EXPECT_EXIT(
      {
        StartEndlessTest();
        platform::ClearEvents();
        Widget(mainWindow)->close();
        RunLoopUntil([] { return false; }, std::chrono::seconds(5));
        std::_Exit(kSurvived);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(StartUpDeathTest, FadesDropAClickAndACloseBox) {
  EXPECT_EXIT(
      {
        // A close of the window during fade 1, a core button's click during
        // fade 2: each fade's pumps take them off the queue unhandled.
        platform::PostEvent(platform::EVENT_WINDOWCLOSE, mainWindow);
        FadeWindow(0.0f, 0.0002f, 63.0f);
        testing::Click(coreButton1);
        FadeWindow(64.0f, 0.0007f, 255.0f);
        if (platform::QueuedEvents() != 0) std::_Exit(1);
        RunTicks(4);
        std::_Exit(RunningCores() == 0 ? kSurvived : 2);
      },
      ::testing::ExitedWithCode(kSurvived), "");
}

}  // namespace
}  // namespace vantorin
