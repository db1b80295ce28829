/// @brief The timer thread and the GUI thread's queue: ticks are posted from
/// the timer's thread, wake a waiting GUI thread and pile up while it sleeps.
#include <gtest/gtest.h>

#include "platform/events.hpp"
#include "platform/gui.hpp"
#include "platform/system.hpp"

namespace platform {
namespace {

TEST(GuiTimer, TicksThatFallWhileTheGuiThreadSleepsArriveTogetherAfterwards) {
  InitGui();
  Timer* timer = CreateTimer(50.0);
  ASSERT_NE(timer, nullptr);
  ClearEvents();
  Delay(300);
  EXPECT_EQ(QueuedEvents(), 0) << "nothing is handled while the GUI thread sleeps";
  PollSystem();
  // 15 periods of 20 ms fell in the delay; a loaded machine may post late.
  const int ticks = QueuedEvents();
  EXPECT_GE(ticks, 5);
  EXPECT_LE(ticks, 16);
  while (PollEvent()) {
    EXPECT_EQ(EventID(), EVENT_TIMERTICK);
    EXPECT_EQ(EventSource(), timer);
  }
}

TEST(GuiTimer, WaitEventSleepsUntilTheNextTick) {
  InitGui();
  Timer* timer = CreateTimer(20.0);
  ClearEvents();
  const std::int32_t start = MilliSecs();
  int ticks = 0;
  while (ticks < 5) {
    if (WaitEvent() == EVENT_TIMERTICK && EventSource() == timer) ++ticks;
  }
  // Five ticks of 50 ms each: the wait neither returns early nor misses them.
  EXPECT_GE(MilliSecs() - start, 240);
}

TEST(GuiTimer, NoTimerWithoutAPositiveRate) {
  InitGui();
  EXPECT_EQ(CreateTimer(0.0), nullptr);
  EXPECT_EQ(CreateTimer(-50.0), nullptr);
}

}  // namespace
}  // namespace platform
