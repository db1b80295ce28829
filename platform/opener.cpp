/// @brief OpenURL: hands web addresses, files and programs to the desktop
/// without a shell, and learns whether the opener took the address;
/// StartProgram, which tells when the program has ended.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/system.hpp"
#include "platform/testing.hpp"
#include "platform/text.hpp"

extern char** environ;

namespace platform {

struct StartedProgram::State {
  std::mutex mutex;
  std::condition_variable end;
  bool ended = false;
  /// Ended with status 0; false too for a program that never started.
  bool succeeded = false;
};

namespace {

// xdg-open ends within about a second when nothing can show the address on
// a quiet machine (0.7 s here, trying 16 browsers that are not there), but
// under an X display on a busy one it took up to 3.2 s (load 17 on 8
// processors); when it starts a browser itself it may stay for the browser's
// whole life. Ten seconds leave a busy machine room to say "no"; the
// caller's windows stay drawn meanwhile.
constexpr int kOpenerAnswerMs = 10000;
// Often enough that the caller's windows stay drawn and its clicks queued.
constexpr int kOpenerLookMs = 20;

std::mutex recorderMutex;
std::function<void(const std::string&)> recorder;
bool recorderShows = true;
std::atomic<int> openerAnswerMs{kOpenerAnswerMs};

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Texts that go to the opener as they stand, whatever files there are.
bool IsAddress(const std::string& text) {
  return StartsWith(text, "http:") || StartsWith(text, "https:") || StartsWith(text, "file:");
}

std::shared_ptr<StartedProgram::State> EndedProgram() {
  auto state = std::make_shared<StartedProgram::State>();
  state->ended = true;
  return state;
}

// A file URL that the opener reads back as exactly this path: every byte
// outside the unreserved characters and "/" is percent-encoded, so blanks,
// "#", "?" and "%" in a file name stay part of the name.
std::string FileURL(const std::filesystem::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (char c : path.string()) {
    int code = Code(c);
    bool plain = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') ||
                 (code >= '0' && code <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                 c == '/';
    if (plain) {
      url += c;
    } else {
      url += '%';
      url += kHex[code >> 4];
      url += kHex[code & 15];
    }
  }
  return url;
}

// Starts a program and reaps it on a thread of its own, so the caller never
// waits and no ended child stays behind as a zombie; the state learns of the
// end. A program that cannot be started has ended at once.
std::shared_ptr<StartedProgram::State> Start(const std::string& program, const std::string* argument,
                                             bool searchPath) {
  std::string name = program;
  char* argv[] = {name.data(), nullptr, nullptr};
  std::string arg;
  if (argument) {
    arg = *argument;
    argv[1] = arg.data();
  }
  pid_t pid = 0;
  int failed = searchPath ? ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ)
                          : ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (failed != 0) return EndedProgram();
  auto state = std::make_shared<StartedProgram::State>();
  std::thread([pid, state] {
    int status = 0;
    pid_t reaped;
    do {
      reaped = ::waitpid(pid, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    std::lock_guard lock(state->mutex);
    state->ended = true;
    state->succeeded = reaped == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    state->end.notify_all();
  }).detach();
  return state;
}

// Hands the argument to the test recorder when one is set, and gives its
// answer (shown or not); nothing when none is set.
std::optional<bool> Recorded(const std::string& argument) {
  std::function<void(const std::string&)> record;
  bool shows = true;
  {
    std::lock_guard lock(recorderMutex);
    record = recorder;
    shows = recorderShows;
  }
  if (!record) return std::nullopt;
  record(argument);
  return shows;
}

// Whether the started opener took the address: it ended with status 0, or it
// still runs once its time to answer is over (it is then left to run, reaped
// on its own thread). The caller's `meanwhile` runs between the looks.
bool Shown(StartedProgram::State& opener, const std::function<void()>& meanwhile) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(openerAnswerMs.load());
  for (;;) {
    const Clock::duration left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return true;
    {
      std::unique_lock lock(opener.mutex);
      const Clock::duration look = std::min<Clock::duration>(left, std::chrono::milliseconds(kOpenerLookMs));
      if (opener.end.wait_for(lock, look, [&opener] { return opener.ended; })) return opener.succeeded;
    }
    if (meanwhile) meanwhile();
  }
}

}  // namespace

bool IsLocalProgram(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return false;
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(name.c_str(), X_OK) == 0;
}

bool StartedProgram::WaitForEnd(int ms) const {
  std::unique_lock lock(state_->mutex);
  return state_->end.wait_for(lock, std::chrono::milliseconds(ms > 0 ? ms : 0), [this] { return state_->ended; });
}

StartedProgram StartProgram(const std::string& name) {
  if (!IsLocalProgram(name)) return StartedProgram(EndedProgram());
  std::error_code error;
  const std::string path = (std::filesystem::current_path(error) / name).string();
  if (Recorded(path).has_value()) return StartedProgram(std::make_shared<StartedProgram::State>());
  return StartedProgram(Start(path, nullptr, false));
}

bool OpenURL(const std::string& url, const std::function<void()>& meanwhile) {
  if (!IsAddress(url) && IsLocalProgram(url)) {
    StartProgram(url);
    return true;
  }
  std::string argument;
  namespace fs = std::filesystem;
  std::error_code error;
  if (IsAddress(url)) {
    argument = url;
  } else if (!url.empty() && fs::exists(url, error)) {
    // The path as it stands: "\" is part of a Linux file name.
    argument = FileURL(fs::absolute(url, error).lexically_normal());
  } else {
    argument = "http:" + url;
  }
  if (const std::optional<bool> answer = Recorded(argument)) return *answer;
  return Shown(*Start("xdg-open", &argument, true), meanwhile);
}

namespace testing {

void SetOpenURLRecorder(std::function<void(const std::string&)> record, bool shows) {
  std::lock_guard lock(recorderMutex);
  recorder = std::move(record);
  recorderShows = shows;
}

void SetOpenerAnswerTime(int ms) { openerAnswerMs = ms > 0 ? ms : kOpenerAnswerMs; }

}  // namespace testing

}  // namespace platform
