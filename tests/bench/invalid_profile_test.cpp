/// @brief The "Invalid Profile" box: only OK ends it, as often as it is shown.
#include "bench/invalid_profile.hpp"

#include <QAbstractButton>
#include <QLabel>

#include "bench/app_state.hpp"
#include "platform/events.hpp"
#include "platform/testing.hpp"
#include "tests/bench/dialog_harness.hpp"

namespace vantorin {
namespace {

using namespace testing;

using InvalidProfileTest = DialogTest;

TEST_F(InvalidProfileTest, IgnoresEveryCloseBoxAndEndsOnlyOnOkEachTime) {
  const int before = TopLevelCount();
  // The box is shown twice, so both showings must act the same and leave the top-level count where
  // it started.
  for (int shown = 1; shown <= 2; ++shown) {
    SCOPED_TRACE(shown);
    Script({{"Invalid Profile",
             [&] {
               QWidget* box = FindWindow("Invalid Profile");
               auto labels = ChildrenInOrder<QLabel>(box);
               ASSERT_EQ(labels.size(), 1u);
               EXPECT_EQ(labels[0]->text(), "Invalid Profile");
               // Neither close box ends the box: the second step finds it still open, and the tick
               // and Save action posted here are dropped.
               CloseBox(box);
               CloseBox(platform::testing::GadgetWidget(mainWindow));
               platform::PostEvent(platform::EVENT_TIMERTICK, tickTimer);
               platform::PostEvent(platform::EVENT_GADGETACTION, saveButton);
             }},
            {"Invalid Profile", [&] {
               QWidget* box = FindWindow("Invalid Profile");
               auto buttons = ChildrenInOrder<QAbstractButton>(box);
               ASSERT_EQ(buttons.size(), 1u);
               EXPECT_EQ(buttons[0]->text(), "OK");
               // The one button, OK, is the only way the box ends, and InvalidProfileDialog
               // returns only then.
               Click(buttons[0]);
             }}});
    InvalidProfileDialog();
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(platform::QueuedEvents(), 0) << "the dropped events are not delivered later";
    EXPECT_EQ(TopLevelCount(), before);
  }
  EXPECT_TRUE(platform::testing::GadgetWidget(mainWindow)->isVisible());
}

}  // namespace
}  // namespace vantorin
