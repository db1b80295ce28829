/// @brief A bound on a call that must never wait: past it, the test program
/// ends with a message that says what hung, instead of hanging the suite.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace vantorin::testing {

/// From construction to destruction, at most `seconds`; past that, "<what>
/// did not end within the test's bound" on standard error and exit status 1.
/// One at a time: it holds the process's alarm.
class Deadline {
 public:
  Deadline(unsigned seconds, const char* what) {
    What() = what;
    struct sigaction action {};
    action.sa_handler = &Expired;
    ::sigaction(SIGALRM, &action, nullptr);
    ::alarm(seconds);
  }
  ~Deadline() {
    ::alarm(0);
    ::signal(SIGALRM, SIG_DFL);
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

 private:
  static const char*& What() {
    static const char* what = "";
    return what;
  }
  // Only async-signal-safe calls here.
  static void Expired(int) {
    static constexpr char kTail[] = " did not end within the test's bound\n";
    const char* what = What();
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, what, std::strlen(what));
    written = ::write(STDERR_FILENO, kTail, sizeof kTail - 1);
    ::_exit(1);
  }
};

}  // namespace vantorin::testing
