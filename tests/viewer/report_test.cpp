/// @brief The HTML report: its exact bytes, escaping, and a report that
/// cannot be created.
#include "viewer/report.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/files.hpp"
#include "tests/viewer/written_lines.hpp"

namespace vantorin {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

const std::filesystem::path kData = VANTORIN_TEST_DATA;

TEST(Report, SampleProfileGivesExactlyItsReport) {
  TempFolder folder;
  const std::filesystem::path profile = folder.path() / "sample.css";
  std::filesystem::copy_file(kData / "sample.css", profile);
  const ProfileLines lines = ReadProfile(profile.string(), cifratura::Create(kCipherSeed));
  ASSERT_TRUE(ProfilePasses(lines));
  EXPECT_EQ(lines[18], "line 19 is read but never shown");

  testing::WriteBytes(folder.path() / "sample.css.html", "an older, longer report to be replaced entirely\r\n");
  WriteReport(profile.string(), lines);
  EXPECT_EQ(ReadBytes(folder.path() / "sample.css.html"), ReadBytes(kData / "sample.css.html"));
}

TEST(Report, EmptyValuesKeepTheShape) {
  TempFolder folder;
  WriteReport(folder / "empty", ProfileLines{});
  const std::vector<std::string> lines = testing::SplitCrLf(ReadBytes(folder.path() / "empty.html"));
  ASSERT_EQ(lines.size(), 42u);
  EXPECT_EQ(lines[5], "User Name :   ---  ");
  EXPECT_EQ(lines[6], "Test Name : ");
  EXPECT_EQ(lines[9], "Graphics Board : ");
  EXPECT_EQ(lines[33], "Cache L2 Size : ");
  EXPECT_EQ(lines[38], "Time Elapsed : ");
}

TEST(Report, ValuesAreEscapedLabelsAreNot) {
  const struct {
    const char* value;
    const char* escaped;
  } cases[] = {
      {"<b>", "&lt;b&gt;"},
      {"&", "&amp;"},
      {"a&amp;b", "a&amp;amp;b"},
      {"x > y < z", "x &gt; y &lt; z"},
      {"'\"\xE9", "'\"\xE9"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeHtml(c.value), c.escaped) << c.value;
}

TEST(ReportDeathTest, ReportThatCannotBeCreatedEndsTheProcess) {
  TempFolder folder;
  testing::WriteBytes(folder.path() / "file", "x");
  EXPECT_EXIT(WriteReport("/nonexistent-vantorin-folder/p.css", ProfileLines{}), ::testing::ExitedWithCode(255),
              "^failed to open /nonexistent-vantorin-folder/p\\.css\\.html file$");
  // A path through a regular file cannot be created, even by root.
  EXPECT_EXIT(WriteReport(folder / "file/p.css", ProfileLines{}), ::testing::ExitedWithCode(255),
              "^failed to open .*/file/p\\.css\\.html file$");
}

}  // namespace
}  // namespace vantorin
