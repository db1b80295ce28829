/// @brief The profile cipher and its generator.
#include "bench/cipher.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/streams.hpp"
#include "tests/support/files.hpp"

namespace vantorin {
namespace {

bool EndsOrDropsLine(int code) { return code == 0 || code == 10 || code == 13; }

TEST(Cipher, TablesArePermutationAndInverse) {
  const cifratura cipher = cifratura::Create(kCipherSeed);
  std::set<std::int32_t> seen(cipher.enc().begin(), cipher.enc().end());
  ASSERT_EQ(seen.size(), 256u);
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 255);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(cipher.dec()[static_cast<std::size_t>(cipher.enc()[static_cast<std::size_t>(i)])], i);
    EXPECT_EQ(cipher.enc()[static_cast<std::size_t>(cipher.dec()[static_cast<std::size_t>(i)])], i);
  }
}

TEST(Cipher, SeedMapsLineBreakingCodesOntoThemselves) {
  const cifratura cipher = cifratura::Create(kCipherSeed);
  EXPECT_EQ(cipher.enc()[0], 13);
  EXPECT_EQ(cipher.enc()[10], 10);
  EXPECT_EQ(cipher.enc()[13], 0);
  for (int code = 1; code < 256; ++code) {
    if (code == 10 || code == 13) continue;
    EXPECT_FALSE(EndsOrDropsLine(cipher.enc()[static_cast<std::size_t>(code)])) << "code " << code;
  }
}

TEST(Cipher, SameSeedGivesSameTablesWhateverCameBetween) {
  const cifratura first = cifratura::Create(kCipherSeed);
  cifratura::Create(1);
  Rand(0, 1000);
  RndDouble();
  const cifratura other = cifratura::Create(kCipherSeed + 1);
  const cifratura again = cifratura::Create(kCipherSeed);
  EXPECT_EQ(first.enc(), again.enc());
  EXPECT_EQ(first.dec(), again.dec());
  EXPECT_NE(first.enc(), other.enc());
}

// The tables of the seed are part of the file format: profiles saved by any
// build must stay readable, so a few entries are pinned here.
TEST(Cipher, TableOfTheSeedIsStable) {
  const cifratura cipher = cifratura::Create(kCipherSeed);
  const std::string digitsAndColon = "0123456789:";
  const std::string enciphered = cipher.cifraon(digitsAndColon);
  const std::string expected = {'\x5e', '\x96', '\x6e', '\x26', '\x50', '\x11', '\xec', '\x9d', '\x7c', '\x0e', '\x4b'};
  EXPECT_EQ(enciphered, expected);
}

TEST(Cipher, RoundTripsEveryCodeAndEmptyText) {
  const cifratura cipher = cifratura::Create(kCipherSeed);
  std::string all;
  for (int code = 0; code < 256; ++code) all.push_back(static_cast<char>(code));
  EXPECT_EQ(cipher.cifraoff(cipher.cifraon(all)), all);
  EXPECT_EQ(cipher.cifraon(all).size(), all.size());
  EXPECT_EQ(cipher.cifraon(""), "");
  EXPECT_EQ(cipher.cifraoff(""), "");
}

// Every line a profile can hold (codes 1..255 other than 10 and 13) comes
// back intact after enciphering, writing and reading back.
TEST(Cipher, EveryPossibleLineSurvivesTheFile) {
  const cifratura cipher = cifratura::Create(kCipherSeed);
  std::vector<std::string> lines;
  std::string allCodes;
  for (int code = 1; code < 256; ++code) {
    if (code == 10 || code == 13) continue;
    lines.emplace_back(1, static_cast<char>(code));
    allCodes.push_back(static_cast<char>(code));
  }
  lines.push_back(allCodes);
  std::reverse(allCodes.begin(), allCodes.end());
  lines.push_back(allCodes);

  testing::TempFolder folder;
  const std::string path = folder / "lines.css";
  platform::StreamPtr out = platform::WriteFile(path);
  ASSERT_TRUE(out);
  for (const std::string& line : lines) ASSERT_TRUE(platform::WriteLine(*out, cipher.cifraon(line)));
  ASSERT_TRUE(platform::CloseFile(out));

  platform::StreamPtr in = platform::ReadFile(path);
  ASSERT_TRUE(in);
  std::vector<std::string> back;
  while (!platform::Eof(*in)) back.push_back(cipher.cifraoff(platform::ReadLine(*in)));
  platform::CloseFile(in);
  EXPECT_EQ(back, lines);
}

// The generator is the minimal standard one with multiplier 48271, which the
// standard library carries as std::minstd_rand.
TEST(Generator, FollowsTheMinimalStandardSequence) {
  for (std::int32_t seed : {1, 2536425, 2147483646}) {
    SeedRnd(seed);
    std::minstd_rand reference(static_cast<std::uint_fast32_t>(seed));
    for (int i = 0; i < 1000; ++i) {
      const auto hi = static_cast<std::int32_t>(reference()) & 0x1FFFFFFC;
      const auto lo = static_cast<std::int32_t>(reference()) & 0x1FFFFFF8;
      ASSERT_EQ(RndDouble(), (hi + lo / 134217728.0) / 536870912.0) << "seed " << seed << ", draw " << i;
    }
  }
}

TEST(Generator, SeedsThatWouldTrapItFallBack) {
  auto draws = [](std::int32_t seed) {
    SeedRnd(seed);
    return std::vector<double>{RndDouble(), RndDouble(), RndDouble()};
  };
  const auto fallback = draws(0x1234);
  EXPECT_EQ(draws(0), fallback);
  EXPECT_EQ(draws(0x7FFFFFFF), fallback);
  EXPECT_EQ(draws(-1), fallback);                              // -1 AND 0x7FFFFFFF is 0x7FFFFFFF
  EXPECT_EQ(draws(static_cast<std::int32_t>(0x80000005)), draws(5));  // the sign bit is dropped
}

TEST(Generator, DrawsStayInTheirBounds) {
  SeedRnd(kCipherSeed);
  for (int i = 0; i < 200000; ++i) {
    const double d = RndDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
  std::set<std::int32_t> seen;
  for (std::int32_t low = 0; low < 256; ++low) {
    for (int i = 0; i < 200; ++i) {
      const std::int32_t r = Rand(low, 255);
      ASSERT_GE(r, low);
      ASSERT_LE(r, 255);
      if (low == 0) seen.insert(r);
    }
  }
  EXPECT_GT(seen.size(), 100u);  // spread over the range, not stuck
  EXPECT_EQ(Rand(7, 7), 7);
  for (int i = 0; i < 1000; ++i) {
    const std::int32_t r = Rand(9, 3);  // reversed bounds
    ASSERT_GE(r, 3);
    ASSERT_LE(r, 9);
  }
}

TEST(Generator, WholeIntRangeIsDrawnAsTheSameFraction) {
  // The range INT32_MIN..INT32_MAX holds 2^32 values, one more than an int32
  // can count: each draw must still be the fraction of it given by the double
  // that the same generator state yields.
  std::vector<double> fractions(2000);
  SeedRnd(kCipherSeed);
  for (double& d : fractions) d = RndDouble();
  for (const auto& [min, max] : {std::pair{INT32_MIN, INT32_MAX}, std::pair{INT32_MAX, INT32_MIN}}) {
    SeedRnd(kCipherSeed);
    for (const double d : fractions) {
      const std::int64_t expected = std::int64_t{INT32_MIN} + static_cast<std::int64_t>(d * 4294967296.0);
      ASSERT_EQ(Rand(min, max), expected) << d;
    }
  }
}

TEST(Generator, ShuffledTableIsAPermutation) {
  SeedRnd(kCipherSeed);
  for (std::int32_t n : {0, 1, 2, 256, 1000}) {
    std::vector<std::int32_t> table = ShuffledTable(n);
    ASSERT_EQ(table.size(), static_cast<std::size_t>(n));
    std::sort(table.begin(), table.end());
    for (std::int32_t i = 0; i < n; ++i) ASSERT_EQ(table[static_cast<std::size_t>(i)], i);
  }
}

}  // namespace
}  // namespace vantorin
