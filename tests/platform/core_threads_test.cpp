/// @brief Threads: the running flag, and results visible once it is false.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <utility>

#include "platform/threads.hpp"

using namespace platform;

namespace {

constexpr int kWorkers = 8;
// Plain slots, as the test runner keeps its results: the running flag alone
// must make them visible (TSan checks this under the tsan preset).
int results[kWorkers];
std::string seen[kWorkers];

/// Worker k: work of its own length, then two results of different kinds.
template <int K>
void Work() {
  int sum = 0;
  for (int i = 0; i <= 1000 * (K + 1); ++i) sum += i % 7;
  seen[K] = std::to_string(K);
  results[K] = sum + 1;
}
template <std::size_t... K>
constexpr std::array<ThreadEntry, kWorkers> MakeWorkers(std::index_sequence<K...>) {
  return {{&Work<static_cast<int>(K)>...}};
}
constexpr auto kWork = MakeWorkers(std::make_index_sequence<kWorkers>{});

TEST(ThreadsTest, ResultsAreVisibleOnceNotRunning) {
  ThreadPtr threads[kWorkers];
  for (int k = 0; k < kWorkers; ++k) {
    results[k] = 0;
    threads[k] = CreateThread(kWork[static_cast<std::size_t>(k)]);
    ASSERT_NE(threads[k], nullptr);
  }
  int done = 0;
  bool finished[kWorkers] = {};
  while (done < kWorkers) {
    for (int k = 0; k < kWorkers; ++k) {
      if (finished[k] || ThreadRunning(threads[k])) continue;
      finished[k] = true;
      ++done;
      EXPECT_GT(results[k], 0);
      EXPECT_EQ(seen[k], std::to_string(k));
      DetachThread(threads[k]);
      threads[k].reset();
    }
    std::this_thread::yield();
  }
}

std::atomic<bool> gate{false};
std::atomic<bool> leftEntry{false};
void WaitAtGate() {
  while (!gate.load()) std::this_thread::yield();
  leftEntry.store(true);
}

TEST(ThreadsTest, RunsUntilEntryReturnsAndOutlivesItsHandle) {
  ThreadPtr thread = CreateThread(WaitAtGate);
  EXPECT_TRUE(ThreadRunning(thread));
  DetachThread(thread);
  EXPECT_TRUE(ThreadRunning(thread));  // detaching neither waits nor stops
  ThreadPtr copy = thread;
  thread.reset();
  gate.store(true);
  while (ThreadRunning(copy)) std::this_thread::yield();
  EXPECT_TRUE(leftEntry.load());

  // A handle dropped while its thread still runs.
  gate.store(false);
  leftEntry.store(false);
  CreateThread(WaitAtGate).reset();
  gate.store(true);
  while (!leftEntry.load()) std::this_thread::yield();
}

}  // namespace
