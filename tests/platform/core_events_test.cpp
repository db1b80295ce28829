/// @brief The event queue: order, the pump, posts from other threads, waiting.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/events.hpp"

using namespace platform;

namespace {

class EventsTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearEvents(); }
  void TearDown() override {
    SetSystemHooks({});
    ClearEvents();
  }
};

const int a = 0, b = 0;

TEST_F(EventsTest, PollTakesTheOldestAndClearsWhenEmpty) {
  EXPECT_EQ(PollEvent(), 0);
  PostEvent(EVENT_GADGETACTION, &a);
  PostEvent(EVENT_WINDOWCLOSE, &b);
  EXPECT_EQ(QueuedEvents(), 2);

  EXPECT_EQ(PollEvent(), EVENT_GADGETACTION);
  EXPECT_EQ(EventID(), EVENT_GADGETACTION);
  EXPECT_EQ(EventSource(), &a);
  EXPECT_EQ(WaitEvent(), EVENT_WINDOWCLOSE);
  EXPECT_EQ(EventSource(), &b);

  EXPECT_EQ(PollEvent(), 0);
  EXPECT_EQ(EventID(), 0);
  EXPECT_EQ(EventSource(), nullptr);
}

TEST_F(EventsTest, PumpDropsExactlyTheOldest) {
  PostEvent(EVENT_TIMERTICK, &a);
  PostEvent(EVENT_GADGETACTION, &b);
  Pump();
  EXPECT_EQ(QueuedEvents(), 1);
  EXPECT_EQ(PollEvent(), EVENT_GADGETACTION);
  Pump();  // nothing queued: harmless
  EXPECT_EQ(QueuedEvents(), 0);
}

TEST_F(EventsTest, PostsFromThreadsArriveAtPollSystemInOrder) {
  constexpr int kPosts = 10'000;
  std::thread poster([] {
    for (int i = 1; i <= kPosts; ++i) PostFromThread(i, &a);
  });
  poster.join();
  EXPECT_EQ(QueuedEvents(), 0);  // not before PollSystem
  PostEvent(-1, &b);             // queued before the posts are taken in
  PollSystem();
  ASSERT_EQ(QueuedEvents(), kPosts + 1);
  EXPECT_EQ(PollEvent(), -1);
  for (int i = 1; i <= kPosts; ++i) ASSERT_EQ(PollEvent(), i);
}

TEST_F(EventsTest, WaitEventBlocksUntilAThreadPosts) {
  std::atomic<bool> posted{false};
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    posted.store(true);
    PostFromThread(EVENT_TIMERTICK, &a);
  });
  EXPECT_EQ(WaitEvent(), EVENT_TIMERTICK);
  EXPECT_TRUE(posted.load());
  EXPECT_EQ(EventSource(), &a);
  poster.join();
}

TEST_F(EventsTest, ManyThreadsNoWakeUpLost) {
  constexpr int kThreads = 4, kPosts = 2'000;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([] {
      for (int i = 0; i < kPosts; ++i) PostFromThread(EVENT_TIMERTICK, &a);
    });
  for (int i = 0; i < kThreads * kPosts; ++i) ASSERT_EQ(WaitEvent(), EVENT_TIMERTICK);
  for (auto& t : posters) t.join();
  EXPECT_EQ(PollEvent(), 0);
}

// The window system's side: process may queue events; wait blocks until wake.
namespace hooks {
std::atomic<int> processed{0}, woken{0};
std::atomic<bool> wakeFlag{false};
void Process() {
  if (++processed == 3) PostEvent(EVENT_GADGETACTION, &b);
}
void Wait() {
  Process();
  if (QueuedEvents() > 0) return;
  while (!wakeFlag.exchange(false)) std::this_thread::yield();
}
void Wake() {
  ++woken;
  wakeFlag.store(true);
}
}  // namespace hooks

TEST_F(EventsTest, SystemHooksAreUsed) {
  hooks::processed = 0;
  hooks::woken = 0;
  SetSystemHooks({hooks::Process, hooks::Wait, hooks::Wake});
  PollSystem();
  PollSystem();
  EXPECT_EQ(PollEvent(), 0);
  EXPECT_EQ(WaitEvent(), EVENT_GADGETACTION);  // queued by the third process
  EXPECT_EQ(hooks::processed, 3);

  std::thread poster([] { PostFromThread(EVENT_TIMERTICK, &a); });
  EXPECT_EQ(WaitEvent(), EVENT_TIMERTICK);
  poster.join();
  EXPECT_EQ(hooks::woken, 1);
}

// A wait that is no pump handles window messages only: a click made then
// queues ahead of the ticks posted meanwhile, which come at the next poll.
TEST_F(EventsTest, PollWindowMessagesLeavesPostedTicksForLater) {
  hooks::processed = 2;
  SetSystemHooks({hooks::Process, hooks::Wait, hooks::Wake});
  PostFromThread(EVENT_TIMERTICK, &a);
  PollWindowMessages();
  EXPECT_EQ(hooks::processed, 3);
  EXPECT_EQ(QueuedEvents(), 1);
  PollSystem();
  EXPECT_EQ(PollEvent(), EVENT_GADGETACTION);
  EXPECT_EQ(PollEvent(), EVENT_TIMERTICK);
}

}  // namespace
