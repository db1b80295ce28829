/// @brief Processor exceptions of a real program, on the GUI thread and on a
/// worker: the line on standard error, the box, the exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/files.hpp"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int status = -1;  // the exit status, or -1 when the program did not exit
  std::string out, err;
};

// Runs the helper with the caller's environment but for the window-system
// variables and the box's test seam, which come only from `settings`. With
// `closedErr`, its standard error is a pipe that nobody reads any more.
Outcome RunHelper(const std::vector<std::string>& args, const std::vector<std::string>& settings,
                  bool closedErr = false) {
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" &&
        name != "VANTORIN_EXCEPTION_BOX_TEST")
      environment.push_back(entry);
  }
  environment.insert(environment.end(), settings.begin(), settings.end());
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argvText{EXCEPTION_HELPER};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  const fs::path folder = fs::path(::testing::TempDir()) / ("exception_box_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string out = (folder / "out").string(), err = (folder / "err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int pipeEnds[2] = {-1, -1};
  if (closedErr && ::pipe(pipeEnds) == 0) {
    ::close(pipeEnds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
  Outcome run;
  if (spawned != 0) return run;
  // A box waiting for a user that is not there would hang the test.
  int wstatus = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (::waitpid(pid, &wstatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wstatus, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  run.out = vantorin::testing::ReadBytes(out);
  if (!closedErr) run.err = vantorin::testing::ReadBytes(err);
  fs::remove_all(folder);
  return run;
}

// Qt may add notes of its own on standard error after the handler's line.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n') + 1); }

struct Fault {
  const char* fault;
  int signal;
  const char* name;
};

// The faults the helper raises, each with the name it must be given.
constexpr Fault kFaults[] = {
    {"segv", SIGSEGV, "Segmentation fault (SIGSEGV)"},
    {"overflow", SIGSEGV, "Segmentation fault (SIGSEGV)"},
    {"ill", SIGILL, "Illegal instruction (SIGILL)"},
    {"fpe", SIGFPE, "Integer divide by zero (SIGFPE)"},
    {"bus", SIGBUS, "Bus error (SIGBUS)"},
    {"raise", SIGFPE, "Arithmetic exception (SIGFPE)"},
};

TEST(ExceptionBoxTest, EveryFaultOnAnyThreadIsNamedOnStandardErrorAndInTheBox) {
  for (const Fault& f : kFaults) {
    for (const char* thread : {"main", "worker"}) {
      SCOPED_TRACE(std::string(f.fault) + " on the " + thread + " thread");
      const Outcome run = RunHelper({f.fault, thread}, {"VANTORIN_EXCEPTION_BOX_TEST=1"});
      EXPECT_EQ(run.status, 128 + f.signal);
      EXPECT_EQ(FirstLine(run.err), std::string("Processor exception: ") + f.name + "\n");
      EXPECT_EQ(run.out, std::string("Processor exception\n") + f.name + "\n");
    }
  }
}

TEST(ExceptionBoxTest, AClosedStandardErrorStillShowsTheBox) {
  for (const char* thread : {"main", "worker"}) {
    SCOPED_TRACE(thread);
    const Outcome run = RunHelper({"segv", thread}, {"VANTORIN_EXCEPTION_BOX_TEST=1"}, true);
    EXPECT_EQ(run.status, 128 + SIGSEGV) << "ended by SIGPIPE?";
    EXPECT_EQ(run.out, "Processor exception\nSegmentation fault (SIGSEGV)\n");
  }
}

TEST(ExceptionBoxTest, WithoutAWindowSystemTheProcessEndsAtOnce) {
  const std::vector<std::string> settings[] = {
      {},                                              // no display at all
      {"DISPLAY=:45", "QT_QPA_PLATFORM=offscreen"},    // nothing to show it on
      {"DISPLAY=:4711", "QT_QPA_PLATFORM=xcb"},        // a display nobody serves
  };
  for (const auto& s : settings) {
    SCOPED_TRACE(s.empty() ? "no display" : s.front() + " " + s.back());
    const Outcome run = RunHelper({"fpe", "worker"}, s);
    EXPECT_EQ(run.status, 128 + SIGFPE);
    EXPECT_EQ(FirstLine(run.err), "Processor exception: Integer divide by zero (SIGFPE)\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST(ExceptionBoxTest, AnOrdinaryStartShowsNoBox) {
  const Outcome run = RunHelper({}, {"VANTORIN_EXCEPTION_BOX_TEST=1"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
}

TEST(ExceptionBoxTest, OnlyTheHandlersArgumentShowsTheBox) {
  // The argument after "--processor-exception=" (x86 Linux signal numbers)
  // and the box's text, or null where the program must start as usual (the
  // helper's status 2).
  const std::pair<const char*, const char*> cases[] = {
      {"11:1", "Segmentation fault (SIGSEGV)"},
      {"8:1", "Integer divide by zero (SIGFPE)"},
      {"4:-2147483648", "Illegal instruction (SIGILL)"},
      {"7:2147483647", "Bus error (SIGBUS)"},
      // Signals the handler never reports.
      {"-128:0", nullptr},
      {"0:0", nullptr},
      {"15:0", nullptr},
      {"2147483647:0", nullptr},
      {"-2147483648:0", nullptr},
      // Numbers that do not fit, or not as the handler writes them.
      {"99999999999:0", nullptr},
      {"11:2147483648", nullptr},
      {"+11:1", nullptr},
      {" 11:1", nullptr},
      {"11:1 ", nullptr},
      {"11:1x", nullptr},
      {"11", nullptr},
      {"11:", nullptr},
      {":1", nullptr},
      {"", nullptr},
  };
  for (const auto& [argument, box] : cases) {
    SCOPED_TRACE(argument);
    const Outcome run =
        RunHelper({std::string("--processor-exception=") + argument}, {"VANTORIN_EXCEPTION_BOX_TEST=1"});
    if (box != nullptr) {
      EXPECT_EQ(run.status, 128 + std::atoi(argument));
      EXPECT_EQ(run.out, std::string("Processor exception\n") + box + "\n");
    } else {
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, "");
    }
  }
}

}  // namespace
