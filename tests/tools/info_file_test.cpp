/// @brief The information file: 8-bit value lines, the exact bytes written
/// under a temporary name, and the kelu5.exe program in a fresh folder.
#include "tools/info_file.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/files.hpp"

namespace kelu {
namespace {

namespace fs = std::filesystem;
using vantorin::testing::ReadBytes;

TEST(InfoLine, ValuesBecomeOneTrimmedLatin1Line) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"GeForce RTX 3070", "GeForce RTX 3070"},
      {"  padded\t", "padded"},
      {std::string("two\r\nlines\0end", 15), "two  lines end"},
      {"M\xc3\xbcnchen \xc2\xa9", "M\xfcnchen \xa9"},         // UTF-8 within Latin-1
      {"\xe2\x84\xa2 \xf0\x9f\x98\x80 x", "? ? x"},            // beyond Latin-1
      {"Latin-1 already: \xe9t\xe9", "Latin-1 already: \xe9t\xe9"},  // no UTF-8: kept
      {"\x7f\x01", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ToInfoLine(c.in), c.out) << c.in;
}

class InfoFolder : public ::testing::Test {
 protected:
  vantorin::testing::TempFolder temp_;
  const fs::path& folder_ = temp_.path();
};

TEST_F(InfoFolder, WritesKeyAndValueLinesWithCrLfUnderTheFinalName) {
  const fs::path data = folder_ / "data";  // does not exist yet
  ASSERT_TRUE(WriteInfoFile(data, {{"OS Name", "Debian"}, {"ExtClock", "\n"}}));
  EXPECT_EQ(ReadBytes(data / "system.kelu"), "OS Name   :   \r\nDebian\r\nExtClock   :   \r\nUnknown\r\n");
  EXPECT_FALSE(fs::exists(data / "system.kelu.tmp"));

  ASSERT_TRUE(WriteInfoFile(data, {{"OS Name", "Fedora"}}));  // replaces the earlier file
  EXPECT_EQ(ReadBytes(data / "system.kelu"), "OS Name   :   \r\nFedora\r\n");
}

TEST_F(InfoFolder, ReportsAFolderItCannotCreate) {
  vantorin::testing::WriteBytes(folder_ / "data", "a file in the folder's place");
  EXPECT_FALSE(WriteInfoFile(folder_ / "data", {{"OS Name", "Debian"}}));
}

/// Runs kelu5.exe with no arguments in the folder; its exit status.
int RunTool(const fs::path& folder) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) == 0) ::execl(KELU_PROGRAM, "kelu5.exe", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(InfoFolder, ToolWritesThirteenPairsForThisMachine) {
  ASSERT_EQ(RunTool(folder_), 0);
  const std::string text = ReadBytes(folder_ / "data/system.kelu");
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  ASSERT_EQ(lines.size(), 26u) << text;
  const auto facts = GatherFacts("/", ProcessorCpuid);
  for (std::size_t k = 0; k < facts.size(); ++k) {
    EXPECT_EQ(lines[2 * k], facts[k].name + "   :   ");
    EXPECT_FALSE(lines[2 * k + 1].empty());
  }
  // The program asks this processor where /sys is silent.
  if (const auto leaf = ProcessorCpuid(0x80000006); leaf && leaf->ecx >> 16) {
    EXPECT_NE(lines[25], kUnknown);
  }
  EXPECT_FALSE(fs::exists(folder_ / "data/system.kelu.tmp"));
}

}  // namespace
}  // namespace kelu
