/// @brief The instances by name and by core number: each returns 55,394,685, again
/// on a second call, and works on its own array only.
#include "kernel/sieve_instances.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::int32_t kExpected = 55'394'685;

TEST(SieveInstances, CountIsTheSameOnASecondCall) {
  EXPECT_EQ(kernel::SieveInstance<1>::sieve_count(), kExpected);
  EXPECT_EQ(kernel::SieveInstance<1>::sieve_count(), kExpected);
}

TEST(SieveInstances, InstancesByNumberCount) {
  for (int kk : {2, 25, 48}) EXPECT_EQ(kernel::sieve_count_for(kk)(), kExpected) << "instance " << kk;
}

TEST(SieveInstances, OnlyCoresOneToFortyEightHaveAnInstance) {
  for (int kk : {-1, 0, 49}) EXPECT_EQ(kernel::sieve_count_for(kk), nullptr) << "kk = " << kk;
}

TEST(SieveInstances, FillAndQueryWorkOnTheInstanceOwnArray) {
  // Instance 3 filled, instance 4 still zero from start-up: every odd n reads as prime there.
  kernel::SieveInstance<3>::sieve_fill();
  EXPECT_EQ(kernel::SieveInstance<3>::prime_query(9), 0);
  EXPECT_EQ(kernel::SieveInstance<3>::prime_query(199'999'991), 1);
  EXPECT_EQ(kernel::SieveInstance<4>::prime_query(9), 1);
  EXPECT_EQ(kernel::SieveInstance<4>::prime_query(2), 1);
  EXPECT_EQ(kernel::SieveInstance<4>::prime_query(4), 0);
}

}  // namespace
