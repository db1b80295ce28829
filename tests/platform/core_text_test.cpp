/// @brief Text helpers: code sums, replacing, native paths.
#include <gtest/gtest.h>

#include "platform/text.hpp"

using namespace platform;

TEST(TextTest, CodeSumReadsCodesAsUnsigned) {
  EXPECT_EQ(CodeSum(""), 0);
  EXPECT_EQ(CodeSum("00:00:00:00"), 558);
  EXPECT_EQ(CodeSum("23:59:59:99"), 609);
  EXPECT_EQ(CodeSum("\xff\x80"), 255 + 128);
}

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
