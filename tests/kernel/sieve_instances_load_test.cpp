/// @brief All 48 instances at once, each on its own thread, as a test of 48 cores
/// runs them.
#include "kernel/sieve_instances.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

TEST(SieveInstancesLoad, AllFortyEightAtOnceOnTheirOwnThreads) {
  std::array<std::int32_t, kernel::kInstanceCount + 1> results{};
  std::vector<std::thread> workers;
  for (int kk = 1; kk <= kernel::kInstanceCount; ++kk)
    workers.emplace_back([kk, &results] { results[static_cast<std::size_t>(kk)] = kernel::sieve_count_for(kk)(); });
  for (auto& worker : workers) worker.join();
  for (int kk = 1; kk <= kernel::kInstanceCount; ++kk)
    EXPECT_EQ(results[static_cast<std::size_t>(kk)], 55'394'685) << "instance " << kk;
}

}  // namespace
