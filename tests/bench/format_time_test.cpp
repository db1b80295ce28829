/// @brief FormatTime: its table of cases and its one pump.
#include "bench/format_time.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "platform/events.hpp"

namespace vantorin {
namespace {

struct TimeCase {
  std::int32_t ms;
  const char* format;
  const char* expected;
};

TEST(FormatTime, FillsEveryPlaceholder) {
  const TimeCase cases[] = {
      {0, kDisplayTimeFormat, " 00:00:00:00"},
      {0, kProfileTimeFormat, "00:00:00:00"},
      {9, kProfileTimeFormat, "00:00:00:00"},  // hundredths truncate
      {10, kProfileTimeFormat, "00:00:00:01"},
      {999, kProfileTimeFormat, "00:00:00:99"},
      {1000, kProfileTimeFormat, "00:00:01:00"},
      {3600000, kProfileTimeFormat, "01:00:00:00"},
      {12345678, kProfileTimeFormat, "03:25:45:67"},
      {12345678, kDisplayTimeFormat, " 03:25:45:67"},
      {86399999, kProfileTimeFormat, "23:59:59:99"},
      {86400000, kProfileTimeFormat, "00:00:00:00"},  // hours wrap, the day is dropped
      {90000000, kProfileTimeFormat, "01:00:00:00"},
      // Negative times keep the sign of each field; Right 2 keeps "-1" and
      // cuts "-50" to "50".
      {-10, kProfileTimeFormat, "00:00:00:-1"},
      {-1500, kProfileTimeFormat, "00:00:-1:50"},
      {-3600000, "$H|$HH", "-1|-1"},
      // Plain placeholders: no leading zeros.
      {3600000, "$H:$M", "1:0"},
      {90061010, "$D $H $M $S $h", "1 1 1 1 1"},
      {INT_MAX, "$D|$DD|$HH:$MM:$SS:$hh", "24|24|20:31:23:64"},
      {INT_MIN, "$D|$DD|$H|$hh", "-24|24|-20|64"},
      // Day placeholders and the order of replacement.
      {90000000, "$DD/$HH", "01/01"},
      {12345678, "$HHH", "03H"},
      {1230, "$hh$h", "2323"},
      {61000, "$SS and $SS", "01 and 01"},
      {0, "$$HH", "$00"},
      {0, "$hH", "0H"},  // case matters: "$hH" is hundredths then "H"
      // Nothing to replace.
      {12345678, "no placeholders", "no placeholders"},
      {12345678, "$ $X $d $s", "$ $X $d $s"},
      {12345678, "", ""},
  };
  for (const TimeCase& c : cases) {
    EXPECT_EQ(FormatTime(c.ms, c.format), c.expected) << "ms " << c.ms << ", format \"" << c.format << "\"";
  }
}

TEST(FormatTime, PumpsOnceAndLeavesOtherEventsQueued) {
  platform::ClearEvents();
  platform::PostEvent(platform::EVENT_TIMERTICK, nullptr);
  platform::PostEvent(platform::EVENT_TIMERTICK, nullptr);
  FormatTime(0, kDisplayTimeFormat);
  EXPECT_EQ(platform::QueuedEvents(), 1);
  platform::ClearEvents();
}

}  // namespace
}  // namespace vantorin
