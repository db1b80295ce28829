/// @brief The eight core tests in one table: how many cores each loads, its
/// button (caption, balloon tip, place on the button panel) and how its start
/// resets the result fields and pumps while it creates the workers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "kernel/prime_sieve.hpp"
#include "kernel/sieve_instances.hpp"

namespace vantorin {

/// One worker per kernel instance: the largest test loads every instance.
inline constexpr int kMaxCores = kernel::kInstanceCount;
using kernel::kExpectedResult;

struct CoreTest {
  int cores;
  const char* caption;
  const char* tipText;
  const char* tipTitle;
  int x, y;  // on the button panel
  bool whiteReset;  // the start also resets the result fields' backgrounds to white
  int pumpEvery5UpTo;  // pump after creating the workers of cores 5, 10, ... up to this
  bool pumpAfterLast;  // and once more after the last worker
};

// The 12-core caption's stray ")" is the program's own text, kept as shown.
inline constexpr std::array<CoreTest, 8> kCoreTests{{
    {1, "55.394.685", "55.394.685 X 1 Cores", "Prime Numbers 55.394.685", 2, 0, true, 0, false},
    {2, "110.789.370", "55.394.685 X 2 Cores", "Prime Numbers 110.789.370", 142, 0, true, 0, false},
    {4, "221.578.740", "55.394.685 X 4 Cores", "Prime Numbers 221.578.740", 2, 30, true, 0, false},
    {8, "443.157.480", "55.394.685 X 8 Cores", "Prime Numbers 443.157.480", 142, 30, true, 5, false},
    {12, "664.736.220)", "55.394.685 X 12 Cores", "Prime Numbers 664.736.220", 2, 60, true, 10, false},
    {16, "886.314.960", "55.394.685 X 16 Cores", "Prime Numbers 886.314.960", 142, 60, true, 10, false},
    {24, "1.329.472.440", "55.394.685 X 24 Cores", "Prime Numbers 1.329.472.440", 2, 90, false, 20, false},
    {48, "2.658.944.880", "55.394.685 X 48 Cores", "Prime Numbers 2.658.944.880", 142, 90, false, 45, true},
}};

/// The row of the test of `cores` cores; kCoreTests.size() when there is none.
constexpr std::size_t CoreTestIndex(int cores) {
  for (std::size_t i = 0; i < kCoreTests.size(); ++i) {
    if (kCoreTests[i].cores == cores) return i;
  }
  return kCoreTests.size();
}

namespace detail {
/// The number written from `text` on, digits grouped by dots ("1.329.472.440"),
/// up to the first other character.
constexpr std::int64_t DottedNumber(const char* text) {
  std::int64_t value = 0;
  for (; *text != '\0'; ++text) {
    if (*text >= '0' && *text <= '9') {
      value = value * 10 + (*text - '0');
    } else if (*text != '.') {
      break;
    }
  }
  return value;
}
}  // namespace detail

/// Every button and tip shows the count its test expects from all its cores.
constexpr bool CoreTestTextsMatchTheirCores() {
  for (const CoreTest& test : kCoreTests) {
    const std::int64_t total = std::int64_t{kExpectedResult} * test.cores;
    if (detail::DottedNumber(test.caption) != total) return false;
    if (detail::DottedNumber(test.tipTitle + (sizeof "Prime Numbers " - 1)) != total) return false;
    if (detail::DottedNumber(test.tipText) != kExpectedResult) return false;
    if (detail::DottedNumber(test.tipText + (sizeof "55.394.685 X " - 1)) != test.cores) return false;
  }
  return true;
}
static_assert(CoreTestTextsMatchTheirCores(), "a caption or tip disagrees with its test's core count");
static_assert(kCoreTests.back().cores == kMaxCores, "the largest test loads every kernel instance");
static_assert(CoreTestIndex(3) == kCoreTests.size(), "only the listed core counts have a test");

}  // namespace vantorin
