/// @brief The prime count every core runs, written once: a bit sieve over the odd
/// numbers below 200,000,000, rebuilt in full after every 2,000,001 primes counted.
///
/// Each routine is a template over the bit array it works on, so an instance is
/// bound to its own static array when it is built and the array is never passed
/// at run time. The work is the benchmark's yardstick and is fixed: six complete
/// fills per count (clear, then one marking pass over the whole array per marking
/// prime) and one bit test per odd number. The routines may only be made faster
/// in ways that keep exactly that work, so that timings stay comparable between
/// machines and versions: no segmenting, no wheel, no popcount, no skipped refill.
#pragma once

#include <cstdint>
#include <cstring>

namespace kernel {

using SieveWord = std::uint32_t;

/// The count visits every n from 0 to this bound, both ends included.
inline constexpr std::uint32_t kCountBound = 200'000'000;
inline constexpr std::uint32_t kWordBits = 32;
/// One bit per odd number below the bound: bit k stands for 2k + 1.
inline constexpr std::uint32_t kSieveBits = kCountBound / 2;
inline constexpr std::uint32_t kSieveWords = kSieveBits / kWordBits;
inline constexpr std::uint32_t kLastBit = kSieveBits - 1;
static_assert(kSieveWords == 3'125'000, "12,500,000 bytes per instance");
static_assert(kSieveWords * kWordBits == kSieveBits, "no partial last word: every bit stands for a number");

/// Candidates i = 1..7,072 (p = 2i + 1 = 3..14,145). The bound is part of the fixed
/// work: it must reach the square root of the last odd number, and the last two
/// candidates start beyond the array, so they test their bit and mark nothing.
inline constexpr std::uint32_t kLastCandidate = 7'072;
constexpr std::uint64_t square_start(std::uint64_t i) { return 2 * i * (i + 1); }
static_assert(square_start(kLastCandidate - 2) <= kLastBit,
              "p = 14,141 (79 x 179, so it marks nothing) is the last candidate whose square lies in the array; "
              "the last prime that marks is 14,107, the largest below sqrt(200,000,000) = 14,142.1");
static_assert(square_start(kLastCandidate - 1) > kLastBit && square_start(kLastCandidate) == 100'040'512,
              "the last start index fits in 32 bits and lies beyond the array");

/// The sieve is rebuilt when the primes counted since the last fill exceed this.
inline constexpr std::uint32_t kRefillThreshold = 2'000'000;
/// The count returns five times the number of primes up to the bound.
inline constexpr std::int32_t kResultFactor = 5;
inline constexpr std::int32_t kPrimesUpToBound = 11'078'937;
inline constexpr std::int32_t kExpectedResult = 55'394'685;
static_assert(kExpectedResult == kResultFactor * kPrimesUpToBound, "the value every sound core returns");
static_assert(kPrimesUpToBound / (kRefillThreshold + 1) == 5, "five refills, six fills per count");

namespace detail {

using SieveArray = SieveWord[kSieveWords];

inline bool bit_set(const SieveArray& bits, std::uint32_t k) noexcept {
  return ((bits[k / kWordBits] >> (k % kWordBits)) & 1u) != 0;
}

/// Marks start, start + p, ... for an odd p < 32. Such a p hits every word several
/// times, and setting its bits one at a time chains each read-modify-write of a word
/// on the store before it. The marks repeat every p words (32p bits is a multiple
/// of p), so one period of word masks is built once and OR-ed over the array: the
/// same bits, one store per word.
inline void mark_small_prime(SieveArray& bits, std::uint32_t start, std::uint32_t p) noexcept {
  SieveWord period[kWordBits] = {};
  const std::uint32_t first_word = start / kWordBits;
  const std::uint32_t period_begin = (first_word + 1) * kWordBits;
  SieveWord first = 0;
  for (std::uint32_t j = start; j < period_begin + p * kWordBits; j += p) {
    const SieveWord mask = SieveWord{1} << (j % kWordBits);
    if (j < period_begin)
      first |= mask;
    else
      period[j / kWordBits - first_word - 1] |= mask;
  }
  bits[first_word] |= first;

  SieveWord* word = bits + first_word + 1;
  SieveWord* const end = bits + kSieveWords;
  while (static_cast<std::uint32_t>(end - word) >= p) {
    for (std::uint32_t w = 0; w < p; ++w) word[w] |= period[w];
    word += p;
  }
  for (std::uint32_t w = 0; word + w < end; ++w) word[w] |= period[w];
}

/// Marks start, start + p, ... up to the last bit for p > 32: at most one mark per
/// word, so no store waits on the one before it. Four marks per round share the
/// loop test, which pays off for the primes below 512 whose marks stream through
/// each cache line; above that every mark touches a new line and its miss dominates.
inline void mark_large_prime(SieveArray& bits, std::uint32_t start, std::uint32_t p) noexcept {
  std::uint32_t j = start;
  while (j + 3 * p <= kLastBit) {
    bits[j / kWordBits] |= SieveWord{1} << (j % kWordBits);
    bits[(j + p) / kWordBits] |= SieveWord{1} << ((j + p) % kWordBits);
    bits[(j + 2 * p) / kWordBits] |= SieveWord{1} << ((j + 2 * p) % kWordBits);
    bits[(j + 3 * p) / kWordBits] |= SieveWord{1} << ((j + 3 * p) % kWordBits);
    j += 4 * p;
  }
  for (; j <= kLastBit; j += p) bits[j / kWordBits] |= SieveWord{1} << (j % kWordBits);
}

}  // namespace detail

/// Clears the array and marks every odd composite from 9 to 199,999,999.
template <detail::SieveArray& bits>
void fill_sieve() noexcept {
  std::memset(bits, 0, sizeof bits);
  for (std::uint32_t i = 1; i <= kLastCandidate; ++i) {
    if (detail::bit_set(bits, i)) continue;  // 2i + 1 is composite
    const std::uint32_t p = 2 * i + 1;
    const std::uint32_t start = 2 * i * (i + 1);  // the bit of p * p
    if (p < kWordBits)
      detail::mark_small_prime(bits, start, p);
    else if (start <= kLastBit)
      detail::mark_large_prime(bits, start, p);
  }
}

/// 1 when n is prime by the array's current bits, else 0; n at most 200,000,000.
template <const detail::SieveArray& bits>
int query_prime(std::uint32_t n) noexcept {
  if (n == 2) return 1;
  if (n < 2) return 0;
  if (n % 2 == 0) return 0;
  return detail::bit_set(bits, (n - 1) / 2) ? 0 : 1;
}

namespace detail {

/// Counts the clear bits first..31 of word w, one test per bit, and rebuilds the
/// sieve on the prime that takes the count since the last fill past the threshold.
/// The word is read again after a refill: the rest of the count must see the fresh
/// array, even on a machine that rebuilt it wrongly.
template <SieveArray& bits, class OnRefill>
void count_word_with_refill(std::uint32_t w, std::uint32_t first, std::int32_t& primes,
                            std::uint32_t& since_fill, OnRefill& on_refill) noexcept {
  SieveWord word = bits[w];
  for (std::uint32_t b = first; b < kWordBits; ++b) {
    if ((word >> b) & 1u) continue;
    ++primes;
    if (++since_fill > kRefillThreshold) {
      fill_sieve<bits>();
      since_fill = 0;
      on_refill(2 * (w * kWordBits + b) + 1, primes);
      word = bits[w];
    }
  }
}

}  // namespace detail

/// Fills the array, counts the primes from 0 to 200,000,000 with a refill on every
/// 2,000,001st prime since the last fill, and returns five times the count.
/// on_refill(n, primes) runs after each refill, n being the prime that caused it and
/// primes the count so far; the production instances pass a no-op.
template <detail::SieveArray& bits, class OnRefill>
std::int32_t count_primes(OnRefill on_refill) noexcept {
  fill_sieve<bits>();
  // n = 0 and 1 are not prime, n = 2 is; the even numbers above 2 are rejected
  // by the rule without touching memory, so only the odd n from 3 on are read.
  std::int32_t primes = 1;
  std::uint32_t since_fill = 1;
  detail::count_word_with_refill<bits>(0, 1, primes, since_fill, on_refill);  // n = 3..63; bit 0 (n = 1) unread
  for (std::uint32_t w = 1; w < kSieveWords; ++w) {
    if (since_fill + kWordBits > kRefillThreshold) {
      detail::count_word_with_refill<bits>(w, 0, primes, since_fill, on_refill);
      continue;
    }
    // No refill can fall inside this word, so its 32 numbers are tested from a
    // register, each bit on its own. Testing the complement (a prime's bit is clear)
    // and summing without a branch, unrolled over the word, costs a shift, a mask and
    // an add per number.
    const SieveWord clear = ~bits[w];
    std::uint32_t found = 0;
#pragma GCC unroll 32
    for (std::uint32_t b = 0; b < kWordBits; ++b) found += (clear >> b) & 1u;
    primes += static_cast<std::int32_t>(found);
    since_fill += found;
  }
  // n = 200,000,000 is even: visited and rejected without a memory access.
  return primes * kResultFactor;
}

}  // namespace kernel
