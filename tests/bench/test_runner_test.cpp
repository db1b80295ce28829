/// @brief Tests of the test runner, driven through the real buttons of the
/// main window: results, colours, the time display, run labels and captions.
#include "bench/test_runner.hpp"

#include <QLabel>
#include <array>
#include <atomic>
#include <map>
#include <thread>

#include "program_fixture.hpp"

namespace vantorin {
namespace {

using testing::Background;
using testing::Caption;
using testing::RunLoopUntil;
using testing::Widget;

const QColor kGreen(0, 255, 0), kRed(255, 0, 0), kWhite(255, 255, 255);

/// " HH:MM:SS:hh": a blank, then four two-digit groups joined by colons.
bool IsDisplayTime(const std::string& text) {
  const std::string pattern = " 00:00:00:00";
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (pattern[i] == '0' ? !digit : text[i] != pattern[i]) return false;
  }
  return true;
}

std::int32_t Sound() { return kExpectedResult; }
std::int32_t Wrong() { return 12345; }
std::int32_t Zero() { return 0; }

using testing::released;
using testing::SoundWhenReleased;

class TestRunnerTest : public testing::StandInKernelTest {
 protected:
  static void UseKernels(const std::function<vantorin::testing::CoreKernel(int)>& kernelOf) {
    for (int k = 1; k <= kMaxCores; ++k) vantorin::testing::SetCoreKernel(k, kernelOf(k));
  }
  /// Presses a core button and runs the loop until the test has completed.
  static void RunTest(platform::Gadget* button) {
    testing::ClickOnClearedQueue(button);
    ASSERT_TRUE(RunLoopUntil([] { return !Widget(buttonPanel)->isVisible(); }));
    ASSERT_TRUE(RunLoopUntil(testing::TestCompleted));
  }
  static std::string Text(platform::Gadget* gadget) { return platform::GadgetText(gadget); }
  static platform::Gadget* Field(int core) { return resultFields[static_cast<std::size_t>(core)]; }
};

TEST_F(TestRunnerTest, OneCoreWithTheRealKernelIsGreenAndTimed) {
  testing::ClickOnClearedQueue(coreButton1);
  // The click starts the test within the loop: panel hidden, STOP usable.
  ASSERT_TRUE(RunLoopUntil([] { return TestRunning(1); }));
  EXPECT_FALSE(Widget(buttonPanel)->isVisible());
  EXPECT_TRUE(Widget(stopButton)->isEnabled());
  ASSERT_TRUE(RunLoopUntil(testing::TestCompleted));

  EXPECT_EQ(Text(Field(1)), "55394685");
  EXPECT_EQ(Background(Field(1)), kGreen);
  for (int k = 2; k <= kMaxCores; ++k) {
    EXPECT_EQ(Text(Field(k)), "0") << "core " << k;
    EXPECT_EQ(Background(Field(k)), kWhite) << "core " << k;
  }
  EXPECT_EQ(lastCores, 1);
  EXPECT_TRUE(Widget(saveButton)->isEnabled());
  EXPECT_FALSE(Widget(stopButton)->isEnabled());
  EXPECT_EQ(Caption(coreButton1), kRed);
  EXPECT_TRUE(IsDisplayTime(Text(timeDisplay))) << Text(timeDisplay);
  EXPECT_NE(Text(timeDisplay), " 00:00:00:00");
  EXPECT_GT(elapsedMs, 0);
  for (int k = 1; k <= kMaxCores; ++k) {
    EXPECT_EQ(coreResult[static_cast<std::size_t>(k)].load(), 0);
    EXPECT_EQ(coreDone[static_cast<std::size_t>(k)], 0);
  }
}

TEST_F(TestRunnerTest, EachCoreIsVerifiedOnItsOwn) {
  // A wrong value shows red with that value; a zero result keeps "0", red.
  const std::array<vantorin::testing::CoreKernel, 4> kernels{Sound, Wrong, Zero, Sound};
  UseKernels([&](int k) { return k <= 4 ? kernels[static_cast<std::size_t>(k - 1)] : nullptr; });
  RunTest(coreButton4);
  const std::array<std::pair<const char*, QColor>, 4> expected{
      {{"55394685", kGreen}, {"12345", kRed}, {"0", kRed}, {"55394685", kGreen}}};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(Text(Field(k)), expected[static_cast<std::size_t>(k - 1)].first) << "core " << k;
    EXPECT_EQ(Background(Field(k)), expected[static_cast<std::size_t>(k - 1)].second) << "core " << k;
  }
  EXPECT_EQ(lastCores, 4);
}

TEST_F(TestRunnerTest, SmallTestsResetBackgroundsAndLargeOnesKeepThem) {
  // 48 cores: odd cores wrong (red), even cores sound (green).
  UseKernels([](int k) { return k % 2 != 0 ? Wrong : Sound; });
  RunTest(coreButton48);
  for (int k = 1; k <= kMaxCores; ++k) EXPECT_EQ(Background(Field(k)), k % 2 != 0 ? kRed : kGreen) << k;

  // 24 cores after 48: texts reset, backgrounds kept until the completion.
  UseKernels([](int) { return SoundWhenReleased; });
  released = false;
  testing::ClickOnClearedQueue(coreButton24);
  ASSERT_TRUE(RunLoopUntil([] { return TestRunning(24); }));
  for (int k = 1; k <= kMaxCores; ++k) {
    EXPECT_EQ(Text(Field(k)), "0") << k;
    EXPECT_EQ(Background(Field(k)), k % 2 != 0 ? kRed : kGreen) << k;
  }
  released = true;
  ASSERT_TRUE(RunLoopUntil(testing::TestCompleted));
  for (int k = 1; k <= 24; ++k) EXPECT_EQ(Background(Field(k)), kGreen) << k;
  for (int k = 25; k <= kMaxCores; ++k) {
    EXPECT_EQ(Text(Field(k)), "0") << k;
    EXPECT_EQ(Background(Field(k)), k % 2 != 0 ? kRed : kGreen) << k;
  }

  // 4 cores after that: every field "0" on white at the start, 5..48 stay so.
  UseKernels([](int) { return SoundWhenReleased; });
  released = false;
  testing::ClickOnClearedQueue(coreButton4);
  ASSERT_TRUE(RunLoopUntil([] { return TestRunning(4); }));
  for (int k = 1; k <= kMaxCores; ++k) {
    EXPECT_EQ(Text(Field(k)), "0") << k;
    EXPECT_EQ(Background(Field(k)), kWhite) << k;
  }
  released = true;
  ASSERT_TRUE(RunLoopUntil(testing::TestCompleted));
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(Background(Field(k)), kGreen) << k;
  for (int k = 5; k <= kMaxCores; ++k) EXPECT_EQ(Background(Field(k)), kWhite) << k;
  EXPECT_EQ(lastCores, 4);
}

TEST_F(TestRunnerTest, AResultIsShownBeforeItsWorkerCountsFinished) {
  UseKernels([](int) { return SoundWhenReleased; });
  released = false;
  testing::ClickOnClearedQueue(coreButton1);
  ASSERT_TRUE(RunLoopUntil([] { return TestRunning(1); }));
  // As if the worker had published its result and not yet returned.
  coreResult[1].store(kExpectedResult, std::memory_order_release);
  ASSERT_TRUE(RunLoopUntil([] { return platform::GadgetText(resultFields[1]) == "55394685"; }));
  EXPECT_EQ(coreDone[1], 0);
  EXPECT_TRUE(TestRunning(1));
  EXPECT_EQ(Background(Field(1)), kWhite);
  released = true;
  ASSERT_TRUE(RunLoopUntil([] { return runLevel == kRunLevelDone; }));
  EXPECT_EQ(Background(Field(1)), kGreen);
}

/// Run labels in the main panel at each height, by the labels' own texts.
std::map<int, int> RunLabelsByY() {
  std::map<int, int> count;
  for (QLabel* label : Widget(mainPanel)->findChildren<QLabel*>()) {
    const QString text = label->text();
    if (text == "Benchmark Vantorin 2010" || text == "Please Wait" || text == "Thanks To Use Vantorin 2010" ||
        text == "Support Vantorin 2010") {
      ++count[label->y()];
    }
  }
  return count;
}

TEST_F(TestRunnerTest, EveryTestShowsTheSameFourRunLabelsAndLeavesItsButtonRed) {
  UseKernels([](int) { return Sound; });
  for (platform::Gadget* button : {coreButton2, coreButton8, coreButton12}) {
    RunTest(button);
    EXPECT_EQ(Caption(button), kRed) << Text(button);
  }
  // One label at each of the four places, however many tests have run.
  EXPECT_EQ(RunLabelsByY(), (std::map<int, int>{{10, 1}, {35, 1}, {60, 1}, {85, 1}}));
  for (platform::Gadget* button : {coreButton2, coreButton8, coreButton12}) EXPECT_EQ(Caption(button), kRed);
  EXPECT_NE(Caption(coreButton16), kRed);  // no test of this program presses it
  // The panel, shown again, lies over the labels: its buttons take the clicks.
  for (platform::Gadget* button : {coreButton1, coreButton2, publishButton, aboutButton}) {
    QWidget* window = Widget(mainWindow);
    const QPoint centre = Widget(button)->mapTo(window, Widget(button)->rect().center());
    QWidget* hit = window->childAt(centre);
    EXPECT_TRUE(hit == Widget(button) || Widget(button)->isAncestorOf(hit)) << Text(button);
  }
}

TEST_F(TestRunnerTest, TheRunLabelsLookTheSameAfterTwentyTests) {
  // As while a test runs: the button panel hidden, the labels showing.
  platform::HideGadget(buttonPanel);
  const auto labelArea = [] {
    QWidget* panel = Widget(mainPanel);
    QRect area;
    for (QLabel* label : panel->findChildren<QLabel*>()) {
      if (label->text() == "Please Wait" || label->text() == "Support Vantorin 2010") area |= label->geometry();
    }
    return panel->grab(area).toImage();
  };
  ShowRunLabels();
  const QImage first = labelArea();
  for (int test = 2; test <= 20; ++test) ShowRunLabels();
  const QImage twentieth = labelArea();
  platform::ShowGadget(buttonPanel);
  ASSERT_FALSE(first.isNull());
  EXPECT_TRUE(twentieth == first) << "the labels' text grew heavier";
}

}  // namespace
}  // namespace vantorin
