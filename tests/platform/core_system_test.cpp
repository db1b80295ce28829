/// @brief Clock, date and time, run-time errors, processor exceptions, the
/// shell opener's rules and started programs.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/system.hpp"
#include "tests/support/faults.hpp"
#include "platform/testing.hpp"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Fixture for the clock, error and processor-exception tests; each test gets the threadsafe
// death-test style set before it runs.
class SystemTest : public ::testing::Test {
 protected:
  // The "threadsafe" style re-executes the test binary for each EXPECT_EXIT instead of only
  // forking, so an exception handler installed in a dying child never reaches the parent process.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Delay(30) must move MilliSecs on by at least 30 and by less than ten seconds; Delay(0) and
// Delay(-5) must simply return.
TEST_F(SystemTest, MilliSecsCountsMilliseconds) {
  std::int32_t start = MilliSecs();
  Delay(30);
  // Differences stay right across the 32-bit wrap: unsigned arithmetic.
  auto elapsed = static_cast<std::uint32_t>(MilliSecs()) - static_cast<std::uint32_t>(start);
  // Example across the wrap: start -10 becomes 4294967286 unsigned, and a later reading of 25
  // gives 25 - 4294967286, which wraps to 35.
  EXPECT_GE(elapsed, 30u);
  EXPECT_LT(elapsed, 10'000u);
  Delay(0);
  Delay(-5);
}

TEST_F(SystemTest, DateAndTimeInThePosixFormats) {
  const DateAndTime now = CurrentDateAndTime();
  EXPECT_TRUE(::testing::internal::RE::FullMatch(
      now.date, "[0-3][0-9] (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-9][0-9][0-9][0-9]"))
      << now.date;
  // The seconds field allows up to 69, so a leap second of 60 still matches.
  EXPECT_TRUE(::testing::internal::RE::FullMatch(now.time, "[0-2][0-9]:[0-5][0-9]:[0-6][0-9]")) << now.time;
}

// The anchored pattern with escaped dots requires the exact text on standard error, spaces
// included and nothing added before or after it, and the exit status must be 255.
TEST_F(SystemTest, RuntimeErrorWritesTheTextUnchangedAndExits255) {
  EXPECT_EXIT(RuntimeError("failed to open data/a b.css.html file"), ::testing::ExitedWithCode(255),
              "^failed to open data/a b\\.css\\.html file$");
}

using vantorin::testing::DivideByZero;
using vantorin::testing::Recurse;
using vantorin::testing::WriteThroughNull;

// Each case expects one line naming the signal and the shell-style status 128 plus the signal
// number; a raised SIGFPE is named "Arithmetic exception", while a real division below is named
// "Integer divide by zero".
TEST_F(SystemTest, ProcessorExceptionsEndTheProcessWithTheirName) {
  const struct {
    int signal;
    const char* message;
  } cases[] = {
      {SIGSEGV, "^Processor exception: Segmentation fault \\(SIGSEGV\\)\n$"},
      {SIGILL, "^Processor exception: Illegal instruction \\(SIGILL\\)\n$"},
      {SIGBUS, "^Processor exception: Bus error \\(SIGBUS\\)\n$"},
      {SIGFPE, "^Processor exception: Arithmetic exception \\(SIGFPE\\)\n$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    // The comma expression runs both calls inside the death-test child, so the handler is
    // installed only there and then the signal is raised.
    EXPECT_EXIT((InstallExceptionHandler(), ::raise(c.signal)), ::testing::ExitedWithCode(128 + c.signal),
                c.message);
  }
  EXPECT_EXIT((InstallExceptionHandler(), WriteThroughNull()), ::testing::ExitedWithCode(128 + SIGSEGV),
              "^Processor exception: Segmentation fault \\(SIGSEGV\\)\n$");
  // The helpers' results are handed to std::exit so the calls stay part of the statement; a normal
  // return would exit with the wrong status and fail the expectation.
  EXPECT_EXIT((InstallExceptionHandler(), std::exit(DivideByZero())), ::testing::ExitedWithCode(128 + SIGFPE),
              "^Processor exception: Integer divide by zero \\(SIGFPE\\)\n$");
  EXPECT_EXIT((InstallExceptionHandler(), std::exit(Recurse(0))), ::testing::ExitedWithCode(128 + SIGSEGV),
              "^Processor exception: Segmentation fault \\(SIGSEGV\\)\n$");
}

// Each test runs in a fresh temporary folder made current, with OpenURL's launch diverted to a
// recorder that keeps every argument the opener would have been given.
class OpenURLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vt-opener-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in pattern's own buffer, so pattern names the created folder
    // afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(dir_);
    // The recorder captures this, so TearDown clears it first and no later test calls into a
    // destroyed fixture.
    platform::testing::SetOpenURLRecorder([this](const std::string& argument) { recorded_.push_back(argument); });
  }
  void TearDown() override {
    platform::testing::SetOpenURLRecorder({});
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }
  static void Put(const fs::path& path, const std::string& text, bool executable) {
    std::ofstream(path) << text;
    // Only the owner's execute bit is added; files made without it keep the permissions they were
    // created with.
    if (executable) fs::permissions(path, fs::perms::owner_exec, fs::perm_options::add);
  }
  // Clearing first makes the result hold only what this one OpenURL call recorded.
  std::vector<std::string> Open(const std::string& url) {
    recorded_.clear();
    OpenURL(url);
    return recorded_;
  }

  fs::path dir_, previous_;
  std::vector<std::string> recorded_;
};

// Only the executable kelu5.exe counts as a program and is passed as an absolute path; sub/tool,
// also executable, and the non-executable plain.exe become file URLs like the other files and
// folders. Texts with a scheme pass unchanged, and names that exist nowhere get "http:" in front.
TEST_F(OpenURLTest, RuleTable) {
  fs::create_directory("data");
  Put("kelu5.exe", "#!/bin/sh\n", true);
  Put("notes.txt", "", false);
  Put("plain.exe", "#!/bin/sh\n", false);
  Put("data/Joe_Run__14 Dec 2026_05_47_49.css.html", "", false);
  Put("data/a#b?c%d\xe9.html", "", false);
  Put("data/back\\slash x.css.html", "", false);
  fs::create_directory("sub");
  Put("sub/tool", "#!/bin/sh\n", true);
  const std::string here = dir_.string();

  const struct {
    std::string text, argument;
  } cases[] = {
      {"http://www.example.org/webvtrn/update.htm", "http://www.example.org/webvtrn/update.htm"},
      {"https://www.example.org/vt_online.html", "https://www.example.org/vt_online.html"},
      {"file:/x y.html", "file:/x y.html"},
      {"http:kelu5.exe", "http:kelu5.exe"},
      {"kelu5.exe", here + "/kelu5.exe"},
      {"notes.txt", "file://" + here + "/notes.txt"},
      {"plain.exe", "file://" + here + "/plain.exe"},
      {"data/Joe_Run__14 Dec 2026_05_47_49.css.html",
       "file://" + here + "/data/Joe_Run__14%20Dec%202026_05_47_49.css.html"},
      // A path as it stands: "\\" is part of the name.
      {"data/back\\slash x.css.html", "file://" + here + "/data/back%5Cslash%20x.css.html"},
      {"data\\Joe_Run__14 Dec 2026_05_47_49.css.html", "http:data\\Joe_Run__14 Dec 2026_05_47_49.css.html"},
      {here + "/data/a#b?c%d\xe9.html", "file://" + here + "/data/a%23b%3Fc%25d%E9.html"},
      {"./data/../notes.txt", "file://" + here + "/notes.txt"},
      {"data", "file://" + here + "/data"},
      {"sub/tool", "file://" + here + "/sub/tool"},
      {"www.example.org", "http:www.example.org"},
      {"missing.exe", "http:missing.exe"},
      {"", "http:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Open(c.text), std::vector{c.argument});
    // IsLocalProgram must agree with what OpenURL did for the same text.
    const bool program = c.argument == here + "/kelu5.exe";
    EXPECT_EQ(IsLocalProgram(c.text), program);
    // StartProgram starts only programs, never the opener; the recorder's
    // program never ends, and nothing started has ended at once.
    recorded_.clear();
    const StartedProgram started = StartProgram(c.text);
    EXPECT_EQ(recorded_, program ? std::vector{c.argument} : std::vector<std::string>{});
    // WaitForEnd(0) only looks without waiting: a started program is still running, while for the
    // other rows nothing was started, so it reports the end at once.
    EXPECT_EQ(started.WaitForEnd(0), !program);
  }
}

// Stand-ins for xdg-open on a PATH of their own: a failure status, an end by
// a signal or no opener at all is "not shown"; status 0 is "shown" as soon as
// it comes, and an opener still running when its time is over has taken the
// address. Each gets the address as its one argument, shell characters and all.
TEST_F(OpenURLTest, TellsWhetherTheOpenerTookTheAddress) {
  // Without the recorder, OpenURL runs whatever xdg-open it finds on PATH.
  platform::testing::SetOpenURLRecorder({});
  const std::string oldPath = std::getenv("PATH");
  fs::create_directory("bin");
  ::setenv("PATH", (dir_ / "bin").c_str(), 1);
  // If the address went through a shell, the space would split it and $(exit 1) or the quotes
  // would be interpreted; the script checks for exactly one argument, byte for byte.
  const std::string url = "http://example.org/a b;$(exit 1)'\"`";
  // With a sixty-second answer time, a case that answers in under thirty seconds must have
  // answered at the opener's end.
  constexpr int kLong = 60000;
  const struct {
    const char* what;
    const char* script;  // null: no opener on PATH
    int answerMs;
    bool shown;
  } cases[] = {
      {"fails", "exit 1", kLong, false},
      {"ends by a signal", "kill -9 $$", kLong, false},
      {"shows and ends", "exit 0", kLong, true},
      {"still runs", "echo $$ > pid.tmp && /bin/mv pid.tmp pid && exec /bin/sleep 60", 300, true},
      {"none on PATH", nullptr, kLong, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("bin/xdg-open");
    fs::remove("argument");
    if (c.script != nullptr)
      Put("bin/xdg-open", std::string("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > argument\n") + c.script + "\n", true);
    platform::testing::SetOpenerAnswerTime(c.answerMs);
    int looks = 0;
    const auto before = std::chrono::steady_clock::now();
    // The callback counts how often OpenURL calls back while it waits for the opener.
    EXPECT_EQ(OpenURL(url, [&looks] { ++looks; }), c.shown);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(kLong / 2))
        << "answered at the opener's end, not at the end of its time";
    if (c.script != nullptr) {
      std::ifstream in("argument");
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "1|" + url);
    }
    // Only "still runs" has a short answer time; killing its opener afterwards succeeds only if it
    // outlived OpenURL's answer.
    if (c.answerMs != kLong) {
      EXPECT_GT(looks, 0) << "the caller's function ran while the opener was waited for";
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!fs::exists("pid") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::ifstream in("pid");
      pid_t pid = 0;
      ASSERT_TRUE(in >> pid);
      EXPECT_EQ(::kill(pid, SIGTERM), 0) << "still running after the answer";
    }
  }
  // Restores the answer time and PATH so later tests see the usual opener settings.
  platform::testing::SetOpenerAnswerTime(0);
  ::setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(OpenURLTest, StartsALocalProgramInTheCurrentFolderWithoutWaiting) {
  platform::testing::SetOpenURLRecorder({});
  // The program reports its arguments, folder and pid, then lingers a little.
  Put("tool.exe", "#!/bin/sh\necho \"$# $PWD $$\" > started.tmp\nmv started.tmp started\nsleep 0.2\n", true);
  auto before = std::chrono::steady_clock::now();
  OpenURL("tool.exe");
  // The script sleeps for 0.2 seconds, so returning within 150 milliseconds shows that OpenURL did
  // not wait for it to end.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(150));

  // The script writes to a temporary name and then renames it, so the file never appears
  // half-written to this loop.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists("started") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in("started");
  int arguments = -1;
  std::string folder, pid;
  in >> arguments >> folder >> pid;
  EXPECT_EQ(arguments, 0);
  EXPECT_EQ(fs::path(folder), dir_);

  // Once ended it is reaped: no zombie is left behind.
  const fs::path proc = "/proc/" + pid;
  // Uses the deadline set above; /proc/<pid> stays while the ended child is a zombie, so its going
  // away means it was reaped.
  while (fs::exists(proc) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(fs::exists(proc)) << "child " << pid << " not reaped";
}

TEST_F(OpenURLTest, StartProgramTellsWhenTheProgramHasEnded) {
  platform::testing::SetOpenURLRecorder({});
  // The program runs until the test lets it end.
  Put("tool.exe", "#!/bin/sh\necho $$ > pid.tmp\nmv pid.tmp pid\nwhile [ ! -e go ]; do sleep 0.05; done\n", true);
  const StartedProgram tool = StartProgram("tool.exe");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fs::exists("pid") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists("pid")) << "the program did not start";
  // WaitForEnd(0) answers at once, and WaitForEnd(100) gives up after 100 milliseconds while the
  // loop still waits for "go".
  EXPECT_FALSE(tool.WaitForEnd(0));
  EXPECT_FALSE(tool.WaitForEnd(100)) << "ended while it still runs";
  Put("go", "", false);
  EXPECT_TRUE(tool.WaitForEnd(30000)) << "its end was not seen";
  // A copy made after the end must report the same ended state.
  EXPECT_TRUE(StartedProgram(tool).WaitForEnd(0)) << "a copy tells the same";
  // Ended means reaped: no zombie is left behind.
  std::ifstream in("pid");
  std::string pid;
  in >> pid;
  EXPECT_FALSE(fs::exists("/proc/" + pid)) << "child " << pid << " not reaped";
}

}  // namespace
