/// @brief Text helpers: replacing, native paths, UTF-8 names and their fit
/// to the file-name limit.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/text.hpp"

using namespace platform;

// After each match, scanning goes on past the inserted text, so "&amp;" is never replaced again
// and matches never overlap ("aaa" gives "ba"). An empty `from` leaves the text as it is.
TEST(TextTest, ReplaceScansLeftToRightWithoutRescanning) {
  const struct {
    const char *text, *from, *to, *result;
  } cases[] = {
      {"a&b&", "&", "&amp;", "a&amp;b&amp;"},
      {"aaa", "aa", "b", "ba"},
      {"abc", "", "x", "abc"},
      {"abc", "z", "x", "abc"},
      {"<b>", "<", "&lt;", "&lt;b>"},
      {"xx", "x", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.from);
    EXPECT_EQ(Replace(c.text, c.from, c.to), c.result);
  }
}

TEST(TextTest, NativePathTurnsBackslashesIntoSlashes) {
  EXPECT_EQ(NativePath("data\\system.kelu"), "data/system.kelu");
  // Each backslash becomes its own slash, so a doubled backslash gives "//", with nothing
  // collapsed.
  EXPECT_EQ(NativePath("data/a b\\\\c"), "data/a b//c");
}

TEST(TextTest, Utf8FromLatin1EncodesEachCodeAsItsCharacter) {
  const struct {
    const char *latin1, *utf8;
  } cases[] = {
      {"", ""},
      {"plain ASCII \x7F", "plain ASCII \x7F"},
      {"Jos\xE9 M\xFCller", "Jos\xC3\xA9 M\xC3\xBCller"},
      {"gr\xFC\xDF" "e \xE6r\xF8", "gr\xC3\xBC\xC3\x9F" "e \xC3\xA6r\xC3\xB8"},
      {"\x80\xBF\xC0\xFF", "\xC2\x80\xC2\xBF\xC3\x80\xC3\xBF"},
  };
  // Bytes below 0x80 stay as they are, and any other byte b becomes 0xC0|(b>>6), 0x80|(b&0x3F);
  // for example 0xE9 gives C3 A9.
  for (const auto& c : cases) EXPECT_EQ(Utf8FromLatin1(c.latin1), c.utf8) << c.utf8;
}

// 255 bytes a file name; "\xC3\xA9" is one letter, never split.
TEST(TextTest, FitFileNameCutsOnlyTheNameAtAWholeCharacter) {
  const std::string e = "\xC3\xA9";
  auto repeat = [](const std::string& text, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += text;
    return out;
  };
  // Appended part by part: "a" + std::string trips a false -Wrestrict in GCC 12 at -O3.
  auto join = [](std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& part : parts) out += part;
    return out;
  };
  const struct {
    const char* what;
    std::string path;
    std::size_t suffix;
    std::string fitted;
  } cases[] = {
      {"fits", "data/p.css", 5, "data/p.css"},
      {"fits exactly", repeat("a", 250), 5, repeat("a", 250)},
      {"one byte over", repeat("a", 251), 5, repeat("a", 250)},
      {"the folder does not count", join({"/", repeat("f", 300), "/", repeat("a", 255)}), 5,
       join({"/", repeat("f", 300), "/", repeat("a", 250)})},
      {"a letter's two bytes kept whole", join({"a", repeat(e, 127)}), 5, join({"a", repeat(e, 124)})},
      {"a letter that fits whole", repeat(e, 127), 5, repeat(e, 125)},
      {"three- and four-byte characters", join({repeat("\xE2\x82\xAC", 84), "\xF0\x9F\x98\x80"}), 5,
       repeat("\xE2\x82\xAC", 83)},
      {"no room at all", join({"data/", repeat("a", 10)}), 255, "data/"},
      {"a suffix past the limit", "x", 300, ""},
      {"no suffix", repeat("a", 256), 0, repeat("a", 255)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The last path part plus the suffix may take 255 bytes. "a" with 127 é under suffix 5 allows
    // 250 bytes, so 1+2·124=249 fits and 125 é would make 251. 84 euro signs give 252 bytes, cut
    // to 83 (249 bytes). A suffix of 255 or more leaves only the folder.
    EXPECT_EQ(FitFileName(c.path, c.suffix), c.fitted);
  }
  EXPECT_EQ(kFileNameMax, 255u);
}
