/// @brief The system-information import: which values a file yields, the
/// pass structure and its pumps, starting and waiting for kelu5.exe, and
/// start-up's import: the deletion of a file left by an earlier run and of
/// the file read, one program at a time per folder, with a bounded wait for
/// the turn. Each test runs in a fresh current folder that holds "data".
#include "bench/sysinfo_import.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/app_state.hpp"
#include "bench/testing.hpp"
#include "platform/events.hpp"
#include "platform/streams.hpp"
#include "platform/system.hpp"
#include "platform/testing.hpp"
#include "tests/support/files.hpp"
#include "tools/info_file.hpp"

namespace vantorin {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string kKeys[14] = {"",
                               "Graphics Board   :   ",
                               "Total Memory   :   ",
                               "DAC Type   :   ",
                               "OS Name   :   ",
                               "Total Physical Memory   :   ",
                               "Memory Speed   :   ",
                               "MoBo Manufacturer   :   ",
                               "MoBo Model   :   ",
                               "Name Processors   :   ",
                               "Max Clock Speed (+/- 5% MHz)   :   ",
                               "Number Of Cores   :   ",
                               "ExtClock   :   ",
                               "Cache L2 Processors   :   "};
const std::string kLabels[14] = {"",
                                 "Graphics Card : ",
                                 "Graphics Memory : ",
                                 "Graphics Frequency : ",
                                 "S. O. : ",
                                 "RAM : ",
                                 "RAM Frequency : ",
                                 "MotherBoard Vendor: ",
                                 "MotherBoard Model : ",
                                 "Processor : ",
                                 "Processor Frequency : ",
                                 "Detected Cores : ",
                                 "Multiplier Frequency : ",
                                 "Cache L2 Size  : "};

/// The values of the facts that a file must yield, by slot; all others empty.
using Values = std::map<int, std::string>;

using testing::CrLfLines;

std::string Fixture(const char* name) { return testing::ReadBytes(fs::path(SYSINFO_FIXTURES) / name); }

void WriteInfoFile(const std::string& bytes) { testing::WriteBytes("data/system.kelu", bytes); }

/// An executable kelu5.exe, which the import starts; what it does is up to
/// the OpenURL recorder.
void PutTool() {
  testing::WriteBytes("kelu5.exe", "#!/bin/sh\n");
  fs::permissions("kelu5.exe", fs::perms::owner_all);
}

class SysinfoImport : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    temp_ = std::make_unique<testing::TempFolder>();
    folder_ = temp_->path();
    fs::current_path(folder_);
    fs::create_directory("data");
    infoLines.fill("");
    infoDisplay.fill("");
    infoValues.fill("");
    platform::ClearEvents();
    platform::testing::SetOpenURLRecorder([this](const std::string& url) {
      started_.push_back(url);
      if (onStart_) onStart_();
    });
    testing::SetImportTiming(1, 1, 20);
  }

  void TearDown() override {
    platform::testing::SetOpenURLRecorder({});
    fs::current_path(home_);
    temp_.reset();
  }

  /// Every fact slot holds the expected value and display line, or nothing.
  void ExpectValues(const Values& expected) const {
    for (int j = 0; j < kInfoSlots; ++j) {
      const auto it = expected.find(j);
      if (it == expected.end()) {
        EXPECT_EQ(infoValues[j], "") << "slot " << j;
        EXPECT_EQ(infoDisplay[j], "") << "slot " << j;
      } else {
        EXPECT_EQ(infoValues[j], it->second) << "slot " << j;
        EXPECT_EQ(infoDisplay[j], kLabels[j] + it->second) << "slot " << j;
      }
    }
  }

  fs::path home_, folder_;
  std::unique_ptr<testing::TempFolder> temp_;
  std::vector<std::string> started_;
  std::function<void()> onStart_;
};

TEST_F(SysinfoImport, TableOrderFileFillsAllThirteenDisplayLines) {
  WriteInfoFile(Fixture("table_order.kelu"));
  ImportSystemInfo();
  const std::string expected[14] = {"",
                                    "Graphics Card : NVIDIA GeForce GTX 285",
                                    "Graphics Memory : 1024 MB",
                                    "Graphics Frequency : 648 MHz",
                                    "S. O. : Debian GNU/Linux 12 (bookworm), kernel 6.1.0-18-amd64",
                                    "RAM : 8192 MB",
                                    "RAM Frequency : 1066 MT/s",
                                    "MotherBoard Vendor: ASUSTeK Computer INC.",
                                    "MotherBoard Model : P5Q Deluxe",
                                    "Processor : Intel(R) Core(TM)2 Quad CPU    Q9650  @ 3.00GHz",
                                    "Processor Frequency : 3000 MHz",
                                    "Detected Cores : 4",
                                    "Multiplier Frequency : 333 MHz",
                                    "Cache L2 Size  : 12288 KB"};
  for (int j = 0; j < 14; ++j) EXPECT_EQ(infoDisplay[j], expected[j]) << "slot " << j;
  EXPECT_EQ(infoValues[13], "12288 KB");  // the file's last line
  EXPECT_EQ(infoLines[26], "12288 KB");
  EXPECT_EQ(infoLines[27], "");
  EXPECT_EQ(infoLines[0], "");
  EXPECT_TRUE(started_.empty()) << "the tool is not started when the file is there";
}

struct FileCase {
  const char* what;
  std::string bytes;
  Values values;
};

std::vector<std::string> ReverseTable() {
  std::vector<std::string> lines;
  for (int j = 13; j >= 1; --j) {
    lines.push_back(kKeys[j]);
    lines.push_back("value " + std::to_string(j));
  }
  return lines;
}

Values AllThirteen() {
  Values values;
  for (int j = 1; j <= 13; ++j) values[j] = "value " + std::to_string(j);
  return values;
}

TEST_F(SysinfoImport, FilesYieldTheirFacts) {
  const FileCase cases[] = {
      {"reverse table order", CrLfLines(ReverseTable()), AllThirteen()},
      {"other lines, headings and keys between the pairs", Fixture("with_other_lines.kelu"),
       {{1, "NVIDIA GeForce GTX 285"},
        {2, "1024 MB"},
        {3, "Integrated RAMDAC"},
        {4, " Microsoft Windows XP Professional "},
        {5, "2048 MB"},
        {7, "Gigabyte Technology Co., Ltd. \xa9"},
        {8, "EP45-DS3R"},
        {9, "AMD Phenom(tm) II X4 940"},
        {10, "3000"},
        {11, "4"},
        {13, "2048 KB"}}},
      {"key without its trailing blanks, or in other case",
       CrLfLines({"OS Name   :", "a", "os name   :   ", "b", "OS NAME   :   ", "c", "OS Name :   ", "d",
             "ExtClock   :   ", "100 MHz"}),
       {{12, "100 MHz"}}},
      {"empty value line", CrLfLines({"OS Name   :   ", "", "ExtClock   :   ", "100 MHz"}), {{4, ""}, {12, "100 MHz"}}},
      {"key as the last line", CrLfLines({"OS Name   :   ", "Debian", "ExtClock   :   "}), {{4, "Debian"}}},
      {"key then a later key: both taken in one pass",
       CrLfLines({"OS Name   :   ", "Memory Speed   :   ", "1066 MT/s"}),
       {{4, "Memory Speed   :   "}, {6, "1066 MT/s"}}},
      {"key then an earlier key: the second is only the first's value",
       CrLfLines({"Memory Speed   :   ", "OS Name   :   ", "Debian"}),
       {{6, "OS Name   :   "}}},
      {"a key twice: the later value wins",
       CrLfLines({"OS Name   :   ", "first", "RAM", "OS Name   :   ", "second"}),
       {{4, "second"}}},
      {"one key line only", CrLfLines({"OS Name   :   "}), {}},
      {"one value line only", CrLfLines({"Debian"}), {}},
      {"empty file", "", {}},
      {"LF line ends, no line end after the last value", "OS Name   :   \nDebian\nExtClock   :   \n100 MHz",
       {{4, "Debian"}, {12, "100 MHz"}}},
      {"CR inside a line is dropped", "OS\r Name   :   \r\r\nDeb\rian\r\n", {{4, "Debian"}}},
      {"a NUL byte ends a line", "OS Name   :   \0Debian\r\n"s, {{4, "Debian"}}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    infoDisplay.fill("");
    infoValues.fill("");
    infoLines.fill("");
    WriteInfoFile(c.bytes);
    ImportSystemInfo();
    ExpectValues(c.values);
  }
  EXPECT_TRUE(started_.empty());
}

TEST_F(SysinfoImport, StoresAtMost399LinesAndIgnoresTheRest) {
  std::vector<std::string> lines(420);
  for (std::size_t k = 0; k < lines.size(); ++k) lines[k] = "line " + std::to_string(k + 1);
  lines[396 - 1] = kKeys[4];  // a pair inside the table: taken
  lines[397 - 1] = "Debian";
  lines[398 - 1] = kKeys[1];  // a key chain at the end: the last key has no line left
  lines[399 - 1] = kKeys[2];
  lines[400 - 1] = "not read";
  lines[405 - 1] = kKeys[12];  // beyond the table: never read
  lines[406 - 1] = "100 MHz";
  WriteInfoFile(CrLfLines(lines));
  ImportSystemInfo();
  EXPECT_EQ(infoLines[1], "line 1");
  EXPECT_EQ(infoLines[399], kKeys[2]);
  ExpectValues({{4, "Debian"}, {1, kKeys[2]}, {2, ""}});
}

TEST_F(SysinfoImport, AFileLargerThanTheToolCanWriteIsNotRead) {
  const struct {
    const char* what;
    std::int64_t size;
    Values values;
  } cases[] = {
      {"just at the bound", kInfoFileMaxBytes, {{4, "Debian"}}},
      {"a byte over", kInfoFileMaxBytes + 1, {}},
      {"300 MB", 300'000'000, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    infoValues.fill("");
    infoDisplay.fill("");
    WriteInfoFile(CrLfLines({"OS Name   :   ", "Debian"}));
    fs::resize_file("data/system.kelu", static_cast<std::uintmax_t>(c.size));  // NUL bytes: empty lines
    ImportSystemInfo();
    ExpectValues(c.values);
  }
}

TEST_F(SysinfoImport, ReadsTheLargestFileTheToolWrites) {
  std::vector<kelu::Fact> facts = kelu::GatherFacts("/nonexistent", [](std::uint32_t) { return std::nullopt; });
  ASSERT_EQ(facts.size(), 13u);
  for (kelu::Fact& fact : facts) fact.value = std::string(2 * kelu::kInfoValueMaxBytes, 'v');
  ASSERT_TRUE(kelu::WriteInfoFile("data", facts));
  ImportSystemInfo();
  for (int j = 1; j <= 13; ++j) EXPECT_EQ(infoValues[j], std::string(kelu::kInfoValueMaxBytes, 'v')) << "slot " << j;
}

/// Pumps counted by the events they take off the queue.
int PumpsOf(const std::string& bytes) {
  constexpr int kQueued = 200;
  platform::ClearEvents();
  for (int k = 0; k < kQueued; ++k) platform::PostEvent(platform::EVENT_TIMERTICK, nullptr);
  WriteInfoFile(bytes);
  ImportSystemInfo();
  const int pumps = kQueued - platform::QueuedEvents();
  platform::ClearEvents();
  return pumps;
}

TEST_F(SysinfoImport, PumpsTwicePerPassAndOnceBeforeAndAfter) {
  const struct {
    const char* what;
    std::string bytes;
    int pumps;
  } cases[] = {
      {"empty file", "", 2},
      {"one line: no pass", CrLfLines({"x"}), 2},
      {"five other lines: four passes", CrLfLines({"a", "b", "c", "d", "e"}), 2 + 2 * 4},
      {"thirteen pairs: a pass each", Fixture("table_order.kelu"), 2 + 2 * 13},
      {"thirteen pairs reversed: a pass each", CrLfLines(ReverseTable()), 2 + 2 * 13},
  };
  for (const auto& c : cases) EXPECT_EQ(PumpsOf(c.bytes), c.pumps) << c.what;
}

TEST_F(SysinfoImport, StartsTheToolAndReadsTheFileItWrites) {
  PutTool();
  onStart_ = [] { WriteInfoFile(CrLfLines({"OS Name   :   ", "Debian"})); };
  ImportSystemInfo();
  EXPECT_EQ(started_, std::vector<std::string>{(folder_ / "kelu5.exe").string()});
  ExpectValues({{4, "Debian"}});
}

TEST_F(SysinfoImport, GivesUpWhenTheFileNeverComes) {
  PutTool();
  testing::SetImportTiming(1, 2, 40);
  ImportSystemInfo();
  EXPECT_EQ(started_.size(), 1u);
  EXPECT_FALSE(fs::exists("data/system.kelu")) << "the probe must create nothing";
  ExpectValues({});
  for (const auto& line : infoLines) EXPECT_EQ(line, "");
}

/// A real kelu5.exe stand-in, started as the program starts it.
void PutScript(const std::string& body) {
  testing::WriteBytes("kelu5.exe", "#!/bin/sh\n" + body);
  fs::permissions("kelu5.exe", fs::perms::owner_all);
}

TEST_F(SysinfoImport, StopsWaitingOnceTheToolHasEndedWithoutItsFile) {
  platform::testing::SetOpenURLRecorder({});
  const struct {
    const char* what;
    std::function<void()> put;
  } cases[] = {
      {"a tool that ends at once", [] { PutScript("exit 0\n"); }},
      {"the real tool where data is no folder",
       [] {
         fs::copy_file(KELU_PROGRAM, "kelu5.exe");
         fs::remove_all("data");
         testing::WriteBytes("data", "");
       }},
  };
  // Waits that would not end within the bound below if the import waited
  // them out while the tool had ended.
  constexpr int kWaitMs = 20000;
  testing::SetImportTiming(kWaitMs, kWaitMs, 2 * kWaitMs);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.put();
    const auto start = std::chrono::steady_clock::now();
    ImportSystemInfo();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kWaitMs))
        << "waited for a tool that had ended";
    ExpectValues({});
    fs::remove_all("kelu5.exe");
    fs::remove_all("data");
    fs::create_directory("data");
  }
}

TEST_F(SysinfoImport, ReadsTheFileOfAToolThatEndedAfterWritingIt) {
  platform::testing::SetOpenURLRecorder({});
  // As the real tool: under a temporary name, renamed into place.
  PutScript(
      "printf 'OS Name   :   \\r\\nDebian\\r\\n' > data/system.kelu.$$.tmp\n"
      "mv data/system.kelu.$$.tmp data/system.kelu\n");
  constexpr int kFirstWaitMs = 1000, kPollWaitMs = 1000;
  testing::SetImportTiming(kFirstWaitMs, kPollWaitMs, 600'000);
  const auto start = std::chrono::steady_clock::now();
  ImportSystemInfo();
  ExpectValues({{4, "Debian"}});
  // The file there, the waits are those of a running tool: the first, then
  // one after the probe that found it.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kFirstWaitMs + kPollWaitMs));
}

TEST_F(SysinfoImport, ToolThatCannotBeStartedIsNotWaitedFor) {
  const struct {
    const char* what;
    std::function<void()> put;
  } cases[] = {
      {"no kelu5.exe", [] {}},
      {"kelu5.exe without its execute bit",
       [] {
         testing::WriteBytes("kelu5.exe", "#!/bin/sh\n");
         fs::permissions("kelu5.exe", fs::perms::owner_read | fs::perms::owner_write);
       }},
      {"kelu5.exe a folder", [] { fs::create_directory("kelu5.exe"); }},
  };
  // Waits long enough that a file written meanwhile would be found and read
  // if the import were still polling.
  testing::SetImportTiming(1, 1, 5000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("kelu5.exe");
    c.put();
    started_.clear();
    infoValues.fill("");
    infoDisplay.fill("");
    std::thread late([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      WriteInfoFile(CrLfLines({"OS Name   :   ", "Debian"}));
    });
    ImportSystemInfo();
    late.join();
    EXPECT_TRUE(started_.empty()) << "nothing may reach the browser";
    ExpectValues({});
    fs::remove("data/system.kelu");
  }
}

constexpr const char* kLockFile = "data/system.kelu.lock";

TEST_F(SysinfoImport, StartUpImportReadsAFreshFileAndLeavesNone) {
  PutTool();
  WriteInfoFile(CrLfLines({"OS Name   :   ", "an earlier run's system"}));
  onStart_ = [] { WriteInfoFile(CrLfLines({"OS Name   :   ", "Debian"})); };
  ImportSystemInfoAtStartUp();
  EXPECT_EQ(started_.size(), 1u) << "the earlier file must be gone before the probe";
  ExpectValues({{4, "Debian"}});
  EXPECT_FALSE(fs::exists("data/system.kelu"));
  EXPECT_TRUE(fs::exists(kLockFile)) << "deleted, a holder's lock would not keep out the next opener";
}

TEST_F(SysinfoImport, StartUpImportWithoutDataGoesOnUnlocked) {
  fs::remove_all("data");
  ImportSystemInfoAtStartUp();
  EXPECT_FALSE(fs::exists("data"));
  ExpectValues({});
}

/// Two programs in one folder: the second must neither delete nor replace
/// the file that the first is waiting for, and gets its own facts after it.
TEST_F(SysinfoImport, StartUpImportWaitsForTheImportOfAnotherProgramInTheFolder) {
  PutTool();
  onStart_ = [] { WriteInfoFile(CrLfLines({"OS Name   :   ", "this program's"})); };
  const std::string othersFile = CrLfLines({"OS Name   :   ", "the other program's"});
  WriteInfoFile(othersFile);
  // The other program, amid its import: a lock of its own open file.
  std::optional<platform::FileLock> other(std::in_place, kLockFile, 0);
  ASSERT_TRUE(other->Held());
  std::atomic<bool> othersFileKept{false};
  std::thread otherProgram([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    othersFileKept = fs::exists("data/system.kelu") && testing::ReadBytes("data/system.kelu") == othersFile;
    fs::remove("data/system.kelu");
    other.reset();
  });
  testing::SetImportTiming(1, 1, 600'000);  // the turn is waited for while the other works
  ImportSystemInfoAtStartUp();
  otherProgram.join();
  EXPECT_TRUE(othersFileKept) << "the other program's file was deleted or replaced while it held the lock";
  EXPECT_EQ(started_.size(), 1u);
  ExpectValues({{4, "this program's"}});
  EXPECT_FALSE(fs::exists("data/system.kelu"));
}

/// A holder whose tool writes its file late, after the give-up time but
/// before the holder's last wait ends, keeps the turn past the give-up time;
/// the second program must wait for it rather than start its own tool, whose
/// file the holder would read or delete.
TEST_F(SysinfoImport, StartUpImportWaitsForAHolderWhoseToolIsSlow) {
  // One probe after the first wait, and its wait ends far past the give-up
  // time; the tool writes in between, as a real tool would: the file under
  // a name of its own, renamed into place.
  constexpr int kFirstWaitMs = 500, kPollWaitMs = 1500, kGiveUpMs = kFirstWaitMs + 1;
  testing::SetImportTiming(kFirstWaitMs, kPollWaitMs, kGiveUpMs);
  PutScript(
      ": > started\n"
      "sleep 1\n"
      "printf 'OS Name   :   \\r\\nthe holder\\047s\\r\\n' > data/system.kelu.$$.tmp\n"
      "mv data/system.kelu.$$.tmp data/system.kelu\n");
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    platform::testing::SetOpenURLRecorder({});
    ImportSystemInfoAtStartUp();
    ::_exit(infoValues[4] == "the holder's" && !fs::exists("data/system.kelu") ? 0 : 1);
  }
  // The holder starts its tool only once it has the turn.
  const auto start = std::chrono::steady_clock::now();
  while (!fs::exists("started") && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const bool holderStarted = fs::exists("started");
  if (holderStarted) {
    onStart_ = [] { WriteInfoFile(CrLfLines({"OS Name   :   ", "the second program's"})); };
    ImportSystemInfoAtStartUp();
  }
  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  ASSERT_TRUE(holderStarted) << "the holder never started its tool";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the holder lost its facts or its file: the second program did not wait for it";
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kFirstWaitMs + kPollWaitMs));
  EXPECT_EQ(started_.size(), 1u);
  ExpectValues({{4, "the second program's"}});
  EXPECT_FALSE(fs::exists("data/system.kelu"));
}

/// A program that keeps the turn (stopped, say) holds up the next one only
/// for the longest a working import keeps it (the waits for the tool and a
/// few seconds for the read), with its windows drawn meanwhile; the next imports
/// beside it and deletes nothing, since the file may be the one the holder
/// waits for.
TEST_F(SysinfoImport, StartUpImportGoesOnWhenAnotherProgramKeepsTheTurn) {
  PutTool();
  const platform::FileLock other(kLockFile, 0);
  ASSERT_TRUE(other.Held());
  const std::string othersFile = CrLfLines({"OS Name   :   ", "the other program's"});
  const struct {
    const char* what;
    bool othersFileThere;
    std::size_t started;
    const char* facts;
  } cases[] = {
      {"the holder's file there: read, and kept", true, 0, "the other program's"},
      {"no file: the tool started", false, 1, "this program's"},
  };
  onStart_ = [] { WriteInfoFile(CrLfLines({"OS Name   :   ", "this program's"})); };
  testing::SetImportTiming(1, 1, 300);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("data/system.kelu");
    if (c.othersFileThere) WriteInfoFile(othersFile);
    started_.clear();
    infoValues.fill("");
    infoDisplay.fill("");
    // The import's own pumps, two for the two-line file, and those of the
    // wait, which draw the windows.
    constexpr int kQueued = 1000;
    platform::ClearEvents();
    for (int k = 0; k < kQueued; ++k) platform::PostEvent(platform::EVENT_TIMERTICK, nullptr);
    ImportSystemInfoAtStartUp();
    EXPECT_GT(kQueued - platform::QueuedEvents(), 4) << "no pump while waiting for the turn";
    platform::ClearEvents();
    EXPECT_EQ(started_.size(), c.started);
    ExpectValues({{4, c.facts}});
    if (c.othersFileThere) {
      EXPECT_EQ(testing::ReadBytes("data/system.kelu"), othersFile);
    }
  }
}

/// A program killed amid its import leaves its lock file and perhaps its
/// information file behind; neither may hold up the next program.
TEST_F(SysinfoImport, StartUpImportIsNotHeldUpByAProgramKilledAmidItsImport) {
  PutTool();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t killed = ::fork();
  ASSERT_GE(killed, 0);
  if (killed == 0) {
    // Holds the lock while it waits for "its tool" until it is killed.
    ::close(ready[0]);
    onStart_ = [&] {
      WriteInfoFile(CrLfLines({"OS Name   :   ", "the killed program's"}));
      const char byte = 1;
      if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
    };
    testing::SetImportTiming(60000, 60000, 120000);
    ImportSystemInfoAtStartUp();
    ::_exit(0);
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  ::kill(killed, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(killed, &status, 0), killed);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  onStart_ = [] { WriteInfoFile(CrLfLines({"OS Name   :   ", "this program's"})); };
  // The turn is waited for 20 ms at most: a lock that the killed program
  // left held would make this import delete nothing and read its file.
  ImportSystemInfoAtStartUp();
  EXPECT_EQ(started_.size(), 1u);
  ExpectValues({{4, "this program's"}});
}

TEST_F(SysinfoImport, ReadsWhatTheRealToolWrites) {
  platform::testing::SetOpenURLRecorder({});
  fs::copy_file(KELU_PROGRAM, "kelu5.exe");
  testing::SetImportTiming(100, 100, 10000);
  ImportSystemInfo();
  for (int j = 1; j <= 13; ++j) {
    EXPECT_NE(infoValues[j], "") << "slot " << j;
    EXPECT_EQ(infoDisplay[j], kLabels[j] + infoValues[j]);
  }
}

}  // namespace
}  // namespace vantorin
