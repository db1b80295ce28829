/// @brief What a screen reader reads and hears of the main window during a
/// test and after it: the elapsed time and the cores' results, as shown.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "program_fixture.hpp"
#include "tests/support/accessibility.hpp"

namespace vantorin {
namespace {

using testing::AccessibleText;
using testing::Widget;

using testing::released;
using testing::SoundWhenReleased;
using AccessibilityTest = testing::StandInKernelTest;

TEST_F(AccessibilityTest, TheTimeAndResultsReadAsShownDuringATestAndAfterIt) {
  testing::Announcements announcements;
  ASSERT_EQ(announcements.Active(), announcements.Expected());
  QWidget* display = Widget(timeDisplay);
  for (int k = 1; k <= 2; ++k) testing::SetCoreKernel(k, SoundWhenReleased);
  testing::ClickOnClearedQueue(coreButton2);
  ASSERT_TRUE(testing::RunLoopUntil([] { return TestRunning(2); }));

  // The clock's updates while the workers run, one after the other.
  for (int update = 0; update < 4; ++update) {
    const std::string before = platform::GadgetText(timeDisplay);
    announcements.Clear();
    ASSERT_TRUE(testing::RunLoopUntil([&] { return platform::GadgetText(timeDisplay) != before; }));
    const QString shown = QString::fromStdString(platform::GadgetText(timeDisplay));
    EXPECT_EQ(AccessibleText(display).toStdString(), shown.toStdString());
    EXPECT_TRUE(announcements.Changed(display) || !announcements.Active()) << shown.toStdString();
  }

  announcements.Clear();
  released = true;
  ASSERT_TRUE(testing::RunLoopUntil(testing::TestCompleted));
  EXPECT_EQ(AccessibleText(display).toStdString(), platform::GadgetText(timeDisplay));
  EXPECT_NE(platform::GadgetText(timeDisplay), " 00:00:00:00");
  for (int k = 1; k <= 2; ++k) {
    QWidget* field = Widget(resultFields[static_cast<std::size_t>(k)]);
    EXPECT_EQ(AccessibleText(field).toStdString(), "55394685") << "core " << k;
    EXPECT_TRUE(announcements.Changed(field) || !announcements.Active()) << "core " << k;
  }
}

}  // namespace
}  // namespace vantorin
