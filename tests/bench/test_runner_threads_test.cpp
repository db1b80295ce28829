/// @brief A real two-core test through the event loop, for the thread
/// sanitizer: two workers run their own kernel instances while the GUI thread
/// watches them on the timer's ticks.

#include "bench/test_runner.hpp"
#include "program_fixture.hpp"

// Qt is not built with the thread sanitizer: the hand-offs inside its own
// painting thread pool are invisible to it and show as races between Qt's
// frames only. The program's own shared state (results and finished states)
// is reached from frames of ours alone, so its races stay reported.
extern "C" const char* __tsan_default_suppressions() {
  return "race:libQt6Core.so\nrace:libQt6Gui.so\nrace:libQt6Widgets.so\n";
}

namespace vantorin {
namespace {

class TestRunnerThreadsTest : public testing::ProgramTest {};

TEST_F(TestRunnerThreadsTest, TwoRealCoresAreVerifiedGreen) {
  testing::ClickOnClearedQueue(coreButton2);
  ASSERT_TRUE(testing::RunLoopUntil(testing::TestCompleted, std::chrono::minutes(5)));
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(platform::GadgetText(resultFields[static_cast<std::size_t>(k)]), "55394685");
    EXPECT_EQ(testing::Background(resultFields[static_cast<std::size_t>(k)]), QColor(0, 255, 0));
  }
  EXPECT_EQ(lastCores, 2);
}

}  // namespace
}  // namespace vantorin
