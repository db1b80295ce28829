/// @brief The profile cipher: a byte substitution through a seeded shuffle
/// of 0..255, and the process-wide generator that the shuffle draws from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vantorin {

/// The seed of every cipher object, when saving and when reading profiles.
/// Profiles can be read only with the seed they were written with, so it
/// never changes. Its table maps the codes {0, 10, 13} onto themselves, so
/// an enciphered line of codes 1..255 other than 10 and 13 never holds a
/// line end or a NUL and reads back intact.
inline constexpr std::int32_t kCipherSeed = 2536425;

/// Seeds the process-wide generator (Park-Miller, multiplier 48271).
void SeedRnd(std::int32_t seed);
/// Two generator steps combined into a double in [0, 1).
double RndDouble();
/// An integer between min and max, both included (in either order).
std::int32_t Rand(std::int32_t min, std::int32_t max);
/// A permutation of 0..n-1 drawn from the generator (forward Fisher-Yates).
std::vector<std::int32_t> ShuffledTable(std::int32_t n);

class cifratura {
 public:
  using Table = std::array<std::int32_t, 256>;

  /// Seeds the generator and draws the tables: the same seed always gives
  /// the same tables.
  static cifratura Create(std::int32_t seed);

  /// Enciphers a text code by code; the result has the same length.
  std::string cifraon(const std::string& text) const;
  /// Deciphers a text code by code; cifraoff(cifraon(t)) == t.
  std::string cifraoff(const std::string& text) const;

  /// Enciphering table (a permutation of 0..255) and its inverse.
  const Table& enc() const { return enc_; }
  const Table& dec() const { return dec_; }

 private:
  cifratura() = default;

  Table enc_{};
  Table dec_{};
};

}  // namespace vantorin
