/// @brief The information file: 8-bit value lines, the exact bytes written
/// under a temporary name of the writer's own, and the kelu5.exe program in
/// a fresh folder, also several at once.
#include "tools/info_file.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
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

TEST(InfoLine, LongValuesAreCutSoTheFileStaysSmall) {
  EXPECT_EQ(ToInfoLine(std::string(kInfoValueMaxBytes, 'x')), std::string(kInfoValueMaxBytes, 'x'));
  EXPECT_EQ(ToInfoLine(std::string(kInfoValueMaxBytes + 1, 'x')), std::string(kInfoValueMaxBytes, 'x'));
  // Cut after a blank: no blank ends the line.
  const std::string words = std::string(kInfoValueMaxBytes - 1, 'x') + " yz";
  EXPECT_EQ(ToInfoLine(words), std::string(kInfoValueMaxBytes - 1, 'x'));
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
  EXPECT_EQ(vantorin::testing::EntriesIn(data), std::vector<std::string>{"system.kelu"}) << "a temporary file left";

  ASSERT_TRUE(WriteInfoFile(data, {{"OS Name", "Fedora"}}));  // replaces the earlier file
  EXPECT_EQ(ReadBytes(data / "system.kelu"), "OS Name   :   \r\nFedora\r\n");
}

TEST_F(InfoFolder, ReportsAFolderItCannotCreate) {
  vantorin::testing::WriteBytes(folder_ / "data", "a file in the folder's place");
  EXPECT_FALSE(WriteInfoFile(folder_ / "data", {{"OS Name", "Debian"}}));
}

// Other writers' temporary files (one named as a killed tool of this process
// id would have left it) are never touched; the file is put in place for
// every user as the umask allows; a file that cannot be put in place leaves
// no temporary behind.
TEST_F(InfoFolder, LeavesOtherWritersFilesAndNoneOfItsOwn) {
  const fs::path data = folder_ / "data";
  fs::create_directory(data);
  const std::vector<std::string> others = {"system.kelu." + std::to_string(::getpid()) + ".tmp",
                                           "system.kelu.abcdef.tmp"};
  for (const std::string& other : others) vantorin::testing::WriteBytes(data / other, "another writer's");
  const mode_t mask = ::umask(022);
  EXPECT_TRUE(WriteInfoFile(data, {{"OS Name", "Debian"}}));
  ::umask(mask);
  for (const std::string& other : others) EXPECT_EQ(ReadBytes(data / other), "another writer's") << other;
  EXPECT_EQ(fs::status(data / "system.kelu").permissions(), fs::perms(0644));
  EXPECT_EQ(vantorin::testing::EntriesIn(data).size(), 3u);

  for (const std::string& other : others) fs::remove(data / other);
  fs::remove(data / "system.kelu");
  fs::create_directories(data / "system.kelu" / "in the way");
  EXPECT_FALSE(WriteInfoFile(data, {{"OS Name", "Debian"}}));
  EXPECT_EQ(vantorin::testing::EntriesIn(data), std::vector<std::string>{"system.kelu"});
}

/// Starts kelu5.exe with no arguments in the folder.
pid_t StartTool(const fs::path& folder) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) == 0) ::execl(KELU_PROGRAM, "kelu5.exe", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

/// The started tool's exit status, once it has ended.
int ExitStatus(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunTool(const fs::path& folder) { return ExitStatus(StartTool(folder)); }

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
  EXPECT_EQ(vantorin::testing::EntriesIn(folder_ / "data"), std::vector<std::string>{"system.kelu"});
}

// Tools started together each write their own temporary file: every run
// ends well and the file in place is always one whole file.
TEST_F(InfoFolder, ToolsStartedTogetherEachWriteAWholeFile) {
  constexpr int kTools = 8;
  pid_t pids[kTools];
  for (pid_t& pid : pids) pid = StartTool(folder_);
  for (const pid_t pid : pids) EXPECT_EQ(ExitStatus(pid), 0);
  std::size_t pairs = 0;
  const std::string text = ReadBytes(folder_ / "data/system.kelu");
  for (std::size_t at = 0; (at = text.find("   :   \r\n", at)) != std::string::npos; ++at) ++pairs;
  EXPECT_EQ(pairs, 13u) << text;
  EXPECT_EQ(vantorin::testing::EntriesIn(folder_ / "data"), std::vector<std::string>{"system.kelu"});
}

}  // namespace
}  // namespace kelu
