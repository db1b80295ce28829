/// @brief The profile cipher and its generator.
#include "bench/cipher.hpp"

#include <algorithm>
#include <utility>

#include "platform/text.hpp"

namespace vantorin {

namespace {

// Park-Miller minimal standard with Schrage's decomposition:
// kModulus = kMultiplier * kQuotient + kRemainder, so a step never leaves
// 32 bits.
constexpr std::int32_t kModulus = 2147483647;  // 2^31 - 1
constexpr std::int32_t kMultiplier = 48271;
constexpr std::int32_t kQuotient = 44488;
constexpr std::int32_t kRemainder = 3399;
static_assert(std::int64_t{kMultiplier} * kQuotient + kRemainder == kModulus);

// The seed that replaces the two that would trap the generator.
constexpr std::int32_t kFallbackSeed = 0x1234;

// Only the GUI thread draws (when a cipher object is made).
std::int32_t rndState = kFallbackSeed;

std::int32_t Step() {
  rndState = kMultiplier * (rndState % kQuotient) - kRemainder * (rndState / kQuotient);
  if (rndState < 0) rndState += kModulus;
  return rndState;
}

}  // namespace

void SeedRnd(std::int32_t seed) {
  rndState = seed & 0x7FFFFFFF;
  if (rndState == 0 || rndState == 0x7FFFFFFF) rndState = kFallbackSeed;
}

double RndDouble() {
  // 27 + 29 bits of two steps; both divisors are powers of two, so the
  // result is exact and below 1.
  const std::int32_t hi = Step() & 0x1FFFFFFC;
  const std::int32_t lo = Step() & 0x1FFFFFF8;
  return (hi + lo / 134217728.0) / 536870912.0;
}

std::int32_t Rand(std::int32_t min, std::int32_t max) {
  const double d = RndDouble();
  const std::int64_t low = std::min(min, max);
  const std::int64_t range = std::int64_t{std::max(min, max)} - low + 1;
  return static_cast<std::int32_t>(low + static_cast<std::int64_t>(d * static_cast<double>(range)));
}

std::vector<std::int32_t> ShuffledTable(std::int32_t n) {
  std::vector<std::int32_t> table(static_cast<std::size_t>(std::max(n, 0)));
  for (std::int32_t i = 0; i < n; ++i) table[static_cast<std::size_t>(i)] = i;
  for (std::int32_t i = 0; i < n - 1; ++i) {
    const std::int32_t j = Rand(i, n - 1);
    std::swap(table[static_cast<std::size_t>(i)], table[static_cast<std::size_t>(j)]);
  }
  return table;
}

cifratura cifratura::Create(std::int32_t seed) {
  SeedRnd(seed);
  cifratura cipher;
  const std::vector<std::int32_t> table = ShuffledTable(static_cast<std::int32_t>(cipher.enc_.size()));
  for (std::size_t i = 0; i < table.size(); ++i) {
    cipher.enc_[i] = table[i];
    cipher.dec_[static_cast<std::size_t>(table[i])] = static_cast<std::int32_t>(i);
  }
  return cipher;
}

namespace {

std::string Substitute(const std::string& text, const cifratura::Table& table) {
  std::string result(text.size(), '\0');
  std::transform(text.begin(), text.end(), result.begin(),
                 [&table](char c) { return static_cast<char>(table[static_cast<std::size_t>(platform::Code(c))]); });
  return result;
}

}  // namespace

std::string cifratura::cifraon(const std::string& text) const { return Substitute(text, enc_); }

std::string cifratura::cifraoff(const std::string& text) const { return Substitute(text, dec_); }

}  // namespace vantorin
