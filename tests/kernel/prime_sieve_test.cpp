/// @brief The sieve routines over a test-owned array: the filled bits, the
/// primality rule and the refill points of a count.
#include "kernel/prime_sieve.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using kernel::detail::SieveArray;

SieveArray test_bits;
SieveArray plain_bits;

bool bit(const SieveArray& bits, std::uint32_t k) { return kernel::detail::bit_set(bits, k); }

// The fill as its steps read: every marking prime sets its bits one at a time.
void plain_fill(SieveArray& bits) {
  std::memset(bits, 0, sizeof bits);
  for (std::uint32_t i = 1; i <= 7'072; ++i) {
    if (bit(bits, i)) continue;
    for (std::uint32_t j = 2 * i * (i + 1); j <= 99'999'999; j += 2 * i + 1) bits[j / 32] |= 1u << (j % 32);
  }
}

TEST(PrimeSieve, FillSetsExactlyTheBitsOfPlainMarking) {
  kernel::fill_sieve<test_bits>();
  plain_fill(plain_bits);
  for (std::uint32_t w = 0; w < kernel::kSieveWords; ++w)
    ASSERT_EQ(test_bits[w], plain_bits[w]) << "word " << w << " (odd numbers from " << 64 * w + 1 << ")";
}

TEST(PrimeSieve, FillClearsWhatAnEarlierCallLeft) {
  std::memset(test_bits, 0xff, sizeof test_bits);
  kernel::fill_sieve<test_bits>();
  EXPECT_FALSE(bit(test_bits, 0));
  EXPECT_FALSE(bit(test_bits, 99'999'995));
}

TEST(PrimeSieve, KnownBitsAndAnswersAfterAFill) {
  kernel::fill_sieve<test_bits>();

  // bit k stands for 2k + 1; a set bit means composite.
  struct BitCase {
    std::uint32_t k;
    bool set;
  };
  const BitCase bits[] = {
      {0, false},           // 1: never marked, never read by the count
      {1, false},           // 3: the first marking prime keeps its own bit
      {4, true},            // 9 = 3 * 3: where marking starts
      {31, true},           // 63: last bit of the first word
      {33, false},          // 67: first word boundary crossed
      {480, true},          // 961 = 31 * 31
      {684, true},          // 1,369 = 37 * 37
      {7'053, false},       // 14,107: the last prime that marks
      {7'070, true},        // 14,141 = 79 * 179
      {7'071, false},       // 14,143: prime, starts beyond the array
      {99'999'995, false},  // 199,999,991: the largest prime below the bound
      {99'999'999, true},   // 199,999,999 = 89 * 1,447 * 1,553: the last bit
  };
  for (const auto& c : bits) EXPECT_EQ(bit(test_bits, c.k), c.set) << "bit " << c.k;

  struct QueryCase {
    std::uint32_t n;
    int prime;
  };
  const QueryCase queries[] = {
      {0, 0},           {1, 0},           {2, 1},  // 2 by the first step of the rule
      {3, 1},           {4, 0},           {9, 0},
      {14'107, 1},      {14'143, 1},      {14'145, 0},
      {199'999'991, 1}, {199'999'999, 0}, {200'000'000, 0},  // the last n: even
  };
  for (const auto& c : queries) EXPECT_EQ(kernel::query_prime<test_bits>(c.n), c.prime) << "n = " << c.n;
}

TEST(PrimeSieve, CountRefillsOnEvery2000001stPrimeSinceTheLastFill) {
  struct Refill {
    std::uint32_t n;
    std::int32_t primes;
    bool operator==(const Refill&) const = default;
  };
  std::vector<Refill> refills;
  refills.reserve(8);
  const std::int32_t result = kernel::count_primes<test_bits>(
      [&refills](std::uint32_t n, std::int32_t primes) { refills.push_back({n, primes}); });

  EXPECT_EQ(result, 55'394'685);
  // The n-th prime for n = k * 2,000,001: refills restart the count since the last
  // fill and leave the prime count running; the last 1,078,932 primes refill nothing.
  const std::vector<Refill> expected = {
      {32'452'867, 2'000'001},  {67'867'999, 4'000'002},   {104'395'349, 6'000'003},
      {141'651'007, 8'000'004}, {179'424'743, 10'000'005},
  };
  ASSERT_EQ(refills.size(), expected.size());
  for (std::size_t r = 0; r < expected.size(); ++r) {
    EXPECT_EQ(refills[r].n, expected[r].n) << "refill " << r + 1;
    EXPECT_EQ(refills[r].primes, expected[r].primes) << "refill " << r + 1;
  }
}

}  // namespace
