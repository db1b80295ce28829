/// @brief Reading and checking profiles never crash and never keep more
/// than the 400 slots, whatever the file holds.
#include <gtest/gtest.h>

#include <random>

#include "bench/profile.hpp"
#include "tests/support/files.hpp"

namespace vantorin {
namespace {

// The first 400 lines of the bytes by the reading rule, written down
// independently: a line ends at LF, at NUL or at the end; CR is dropped;
// the end of the bytes yields no further line. Bytes larger than a profile
// can be yield none.
std::vector<std::string> ReferenceLines(const std::string& bytes) {
  std::vector<std::string> lines;
  if (bytes.size() > static_cast<std::size_t>(kProfileMaxBytes)) return lines;
  std::size_t pos = 0;
  while (pos < bytes.size() && lines.size() < static_cast<std::size_t>(kProfileSlots)) {
    std::string line;
    for (; pos < bytes.size(); ++pos) {
      const char c = bytes[pos];
      if (c == '\n' || c == '\0') {
        ++pos;
        break;
      }
      if (c != '\r') line.push_back(c);
    }
    lines.push_back(line);
  }
  return lines;
}

std::int64_t CodeSumOf(const std::string& text) {
  std::int64_t sum = 0;
  for (unsigned char c : text) sum += c;
  return sum;
}

std::string RandomBytes(std::mt19937& rng, std::size_t size, const std::string& alphabet) {
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = alphabet[pick(rng)];
  return bytes;
}

// Files of every shape: empty, binary, full of NUL, LF and CR, one line of
// 10 MB (refused), 20,000 lines (within the size bound), and valid profiles
// with bytes flipped.
std::string RandomFile(std::mt19937& rng, int kind) {
  std::string binary;
  for (int c = 0; c < 256; ++c) binary.push_back(static_cast<char>(c));
  const std::string breaks = std::string("\0\n\r\0\n\rab", 9);
  std::uniform_int_distribution<std::size_t> small(0, 20000);
  switch (kind) {
    case 0:
      return "";
    case 1:
      return RandomBytes(rng, small(rng), binary);
    case 2:
      return RandomBytes(rng, small(rng), breaks);
    case 3:
      return RandomBytes(rng, 10 * 1024 * 1024, binary.substr(14));  // one 10 MB line, no NUL/LF/CR
    case 4: {
      std::string bytes;
      for (int i = 0; i < 20000; ++i) bytes += RandomBytes(rng, rng() % 8, binary.substr(14)) + "\r\n";
      return bytes;
    }
    default: {
      std::string bytes;
      const cifratura cipher = cifratura::Create(kCipherSeed);
      ProfileValues values;
      values.elapsedMs = static_cast<std::int32_t>(rng());
      for (const std::string& line : PlainProfileLines(values)) bytes += cipher.cifraon(line) + "\r\n";
      for (int flips = static_cast<int>(rng() % 4); flips > 0; --flips) {
        bytes[rng() % bytes.size()] = static_cast<char>(rng());
      }
      return bytes;
    }
  }
}

TEST(ProfileInput, AnyFileReadsIntoAtMost400SlotsAndChecksSafely) {
  constexpr std::uint32_t kSeed = 20261214;
  SCOPED_TRACE("seed " + std::to_string(kSeed));
  std::mt19937 rng(kSeed);
  const cifratura cipher = cifratura::Create(kCipherSeed);
  testing::TempFolder folder;
  const std::string path = folder / "input.css";
  constexpr int kKinds = 6;
  for (int round = 0; round < 3 * kKinds; ++round) {
    const int kind = round % kKinds;
    const std::string bytes = RandomFile(rng, kind);
    testing::WriteBytes(path, bytes);

    const ProfileLines lines = ReadProfile(path, cipher);
    const std::vector<std::string> expected = ReferenceLines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string want = i < expected.size() ? cipher.cifraoff(expected[i]) : std::string();
      ASSERT_EQ(lines[i], want) << "round " << round << ", kind " << kind << ", slot " << i;
    }
    const bool sound = expected.size() >= 18 && std::to_string(CodeSumOf(cipher.cifraoff(expected[13]))) ==
                                                  cipher.cifraoff(expected[17]);
    EXPECT_EQ(ProfilePasses(lines), sound) << "round " << round << ", kind " << kind;
  }
}

}  // namespace
}  // namespace vantorin
