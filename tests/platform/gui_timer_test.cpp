/// @brief The timer thread and the GUI thread's queue: ticks are posted from
/// the timer's thread, wake a waiting GUI thread and pile up while it sleeps.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/events.hpp"
#include "platform/gui.hpp"
#include "platform/system.hpp"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

/// The most ticks a timer of `period` may have posted in `elapsed` since it
/// was created: tick k is due k periods after the start, and a held-up timer
/// thread posts one late tick rather than a burst that catches up, so there
/// is never more than one tick per whole period elapsed, however late.
long MostTicks(Clock::duration elapsed, std::chrono::milliseconds period) { return elapsed / period; }

TEST(GuiTimer, TicksThatFallWhileTheGuiThreadSleepsArriveTogetherAfterwards) {
  InitGui();
  const Clock::time_point start = Clock::now();
  Timer* timer = CreateTimer(50.0);
  ASSERT_NE(timer, nullptr);
  ClearEvents();
  Delay(300);
  EXPECT_EQ(QueuedEvents(), 0) << "nothing is handled while the GUI thread sleeps";
  PollSystem();
  const Clock::duration elapsed = Clock::now() - start;
  // 15 periods of 20 ms fall in the delay; a loaded machine may post late,
  // yet more than one tick has piled up.
  const int ticks = QueuedEvents();
  EXPECT_GE(ticks, 2);
  EXPECT_LE(ticks, MostTicks(elapsed, std::chrono::milliseconds(20)));
  while (PollEvent()) {
    EXPECT_EQ(EventID(), EVENT_TIMERTICK);
    EXPECT_EQ(EventSource(), timer);
  }
}

TEST(GuiTimer, WaitEventSleepsUntilTheNextTick) {
  InitGui();
  const Clock::time_point start = Clock::now();
  Timer* timer = CreateTimer(20.0);
  ClearEvents();
  int ticks = 0;
  while (ticks < 5) {
    // Every wait ends with an event taken (another test's timer may also
    // tick in a whole-program run), never empty-handed.
    ASSERT_NE(WaitEvent(), 0);
    if (EventID() == EVENT_TIMERTICK && EventSource() == timer) ++ticks;
  }
  // With the ticks that came meanwhile: no tick is handed out before it is
  // due, and none twice. How late they come depends on the machine's load,
  // so lateness is not bounded here.
  PollSystem();
  const Clock::duration elapsed = Clock::now() - start;
  while (PollEvent()) ticks += EventID() == EVENT_TIMERTICK && EventSource() == timer;
  EXPECT_LE(ticks, MostTicks(elapsed, std::chrono::milliseconds(50)));
}

TEST(GuiTimer, NoTimerWithoutAPositiveRate) {
  InitGui();
  EXPECT_EQ(CreateTimer(0.0), nullptr);
  EXPECT_EQ(CreateTimer(-50.0), nullptr);
}

}  // namespace
}  // namespace platform
