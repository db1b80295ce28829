/// @brief Text helpers: replacing, native paths, UTF-8 names.
#include <gtest/gtest.h>

#include "platform/text.hpp"

using namespace platform;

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
  for (const auto& c : cases) EXPECT_EQ(Utf8FromLatin1(c.latin1), c.utf8) << c.utf8;
}
