/// @brief A real two-core test through the event loop, for the thread
/// sanitizer: two workers run their own kernel instances while the GUI thread
/// watches them on the timer's ticks.

#include "bench/test_runner.hpp"
#include "program_fixture.hpp"

namespace vantorin {
namespace {

using testing::Widget;

class TestRunnerThreadsTest : public testing::ProgramTest {};

TEST_F(TestRunnerThreadsTest, TwoRealCoresAreVerifiedGreen) {
  testing::Click(coreButton2);
  ASSERT_TRUE(testing::RunLoopUntil([] { return runLevel == -1 && Widget(buttonPanel)->isVisible(); },
                                    std::chrono::minutes(5)));
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(platform::GadgetText(resultFields[static_cast<std::size_t>(k)]), "55394685");
    EXPECT_EQ(testing::Background(resultFields[static_cast<std::size_t>(k)]), QColor(0, 255, 0));
  }
  EXPECT_EQ(lastCores, 2);
}

}  // namespace
}  // namespace vantorin
