/// @brief OpenURL: hands web addresses, files and programs to the desktop
/// without a shell and without waiting.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/system.hpp"
#include "platform/testing.hpp"
#include "platform/text.hpp"

extern char** environ;

namespace platform {

namespace {

std::mutex recorderMutex;
std::function<void(const std::string&)> recorder;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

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
// waits and no ended child stays behind as a zombie.
void Start(const std::string& program, const std::string* argument, bool searchPath) {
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
  if (failed != 0) return;
  std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace

bool IsLocalProgram(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return false;
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(name.c_str(), X_OK) == 0;
}

void OpenURL(const std::string& url) {
  std::string argument;
  bool program = false;
  namespace fs = std::filesystem;
  std::error_code error;
  if (StartsWith(url, "http:") || StartsWith(url, "https:") || StartsWith(url, "file:")) {
    argument = url;
  } else if (IsLocalProgram(url)) {
    program = true;
    argument = (fs::current_path(error) / url).string();
  } else if (!url.empty() && fs::exists(url, error)) {
    // The path as it stands: "\" is part of a Linux file name.
    argument = FileURL(fs::absolute(url, error).lexically_normal());
  } else {
    argument = "http:" + url;
  }

  std::function<void(const std::string&)> record;
  {
    std::lock_guard lock(recorderMutex);
    record = recorder;
  }
  if (record) {
    record(argument);
    return;
  }
  if (program) {
    Start(argument, nullptr, false);
  } else {
    Start("xdg-open", &argument, true);
  }
}

namespace testing {

void SetOpenURLRecorder(std::function<void(const std::string&)> record) {
  std::lock_guard lock(recorderMutex);
  recorder = std::move(record);
}

}  // namespace testing

}  // namespace platform
