/// @brief Elapsed-time formatting.
#include "bench/format_time.hpp"

#include <array>

#include "platform/events.hpp"
#include "platform/text.hpp"

namespace vantorin {

namespace {

constexpr std::int32_t kMsPerHundredth = 10;
constexpr std::int32_t kMsPerSecond = 1000;
constexpr std::int32_t kMsPerMinute = 60 * kMsPerSecond;
constexpr std::int32_t kMsPerHour = 60 * kMsPerMinute;
constexpr std::int32_t kMsPerDay = 24 * kMsPerHour;

// Days, hours, minutes, seconds, hundredths: the order of replacement.
constexpr std::array<const char*, 5> kTwoDigitPlaceholders = {"$DD", "$HH", "$MM", "$SS", "$hh"};
constexpr std::array<const char*, 5> kPlainPlaceholders = {"$D", "$H", "$M", "$S", "$h"};

// The last two characters of "00" + plain: 7 gives "07", -1 gives "-1",
// -50 gives "50".
std::string TwoDigits(const std::string& plain) {
  const std::string padded = "00" + plain;
  return padded.substr(padded.size() - 2);
}

}  // namespace

std::string FormatTime(std::int32_t ms, const std::string& format) {
  // C++ division truncates toward zero and % takes the dividend's sign.
  const std::array<std::int32_t, 5> fields = {
      ms / kMsPerDay,
      (ms / kMsPerHour) % 24,
      (ms / kMsPerMinute) % 60,
      (ms / kMsPerSecond) % 60,
      (ms / kMsPerHundredth) % 100,
  };
  std::array<std::string, 5> plain;
  std::array<std::string, 5> twoDigit;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    plain[i] = std::to_string(fields[i]);
    twoDigit[i] = TwoDigits(plain[i]);
  }

  platform::Pump();

  // Every two-letter placeholder goes before any one-letter one, so "$HH"
  // never turns into the plain hours followed by "H".
  std::string text = format;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    text = platform::Replace(std::move(text), kTwoDigitPlaceholders[i], twoDigit[i]);
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    text = platform::Replace(std::move(text), kPlainPlaceholders[i], plain[i]);
  }
  return text;
}

}  // namespace vantorin
