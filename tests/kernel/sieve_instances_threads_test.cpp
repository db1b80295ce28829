/// @brief Two instances filled at the same time on two threads, under TSan too:
/// instances share no writable state.
#include "kernel/sieve_instances.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(SieveInstancesThreads, TwoInstancesFillSideBySide) {
  int five_says_9 = -1, six_says_9 = -1;
  std::thread five([&five_says_9] {
    kernel::SieveInstance<5>::sieve_fill();
    five_says_9 = kernel::SieveInstance<5>::prime_query(9);
  });
  std::thread six([&six_says_9] {
    kernel::SieveInstance<6>::sieve_fill();
    six_says_9 = kernel::SieveInstance<6>::prime_query(9);
  });
  five.join();
  six.join();
  EXPECT_EQ(five_says_9, 0);
  EXPECT_EQ(six_says_9, 0);
  EXPECT_EQ(kernel::SieveInstance<5>::prime_query(199'999'991), 1);
  EXPECT_EQ(kernel::SieveInstance<6>::prime_query(199'999'999), 0);
}

}  // namespace
