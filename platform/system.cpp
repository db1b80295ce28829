/// @brief Clock, sleeps, date and time, run-time errors and processor
/// exceptions.
#include "platform/system.hpp"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>
#include <thread>

namespace platform {

std::int32_t MilliSecs() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch())
                .count();
  // Keep the low 32 bits: the counter wraps, and only differences are used.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

void Delay(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {

std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return local;
}

std::string DateText(const std::tm& t) {
  // The POSIX locale's month abbreviations, whatever the process locale is.
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[32];
  std::snprintf(text, sizeof text, "%02d %s %d", t.tm_mday, kMonths[t.tm_mon], t.tm_year + 1900);
  return text;
}

std::string TimeText(const std::tm& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

}  // namespace

DateAndTime CurrentDateAndTime() {
  const std::tm now = LocalNow();
  return {DateText(now), TimeText(now)};
}

void RuntimeError(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(nullptr);
  // No destructors: the error may come from anywhere, windows still open.
  std::_Exit(255);
}

namespace {

// Room for the handler even when the exception is a stack overflow.
constexpr std::size_t kSignalStackSize = 64 * 1024;

// A thread's handler stack; the one it had before comes back when the
// thread ends (a sanitizer's run time frees its own there).
struct ExceptionStack {
  std::unique_ptr<char[]> memory{new char[kSignalStackSize]};
  stack_t previous{};
  ExceptionStack() {
    stack_t stack{};
    stack.ss_sp = memory.get();
    stack.ss_size = kSignalStackSize;
    ::sigaltstack(&stack, &previous);
  }
  ~ExceptionStack() { ::sigaltstack(&previous, nullptr); }
  ExceptionStack(const ExceptionStack&) = delete;
  ExceptionStack& operator=(const ExceptionStack&) = delete;
};

constexpr int kExceptionSignals[] = {SIGSEGV, SIGILL, SIGFPE, SIGBUS};

constexpr const char kBoxOption[] = "--processor-exception=";
constexpr const char kSelf[] = "/proc/self/exe";

// Made ready by AllowExceptionBox, while the process is sound: the handler
// may only fill in numbers and call execve. An empty path: no box.
char programPath[PATH_MAX];
char boxArgument[sizeof kBoxOption + 32];
char* boxArgv[] = {programPath, boxArgument, nullptr};
// Lock-free, so usable in the handler: the first faulting thread reports.
std::atomic<bool> reporting{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void WriteAll(const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  while (length > 0) {
    ssize_t n = ::write(STDERR_FILENO, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Decimal digits of value at out, for the handler (no library formatting);
// returns the end.
char* PutDecimal(char* out, int value) {
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  if (value < 0) *out++ = '-';
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

// Only async-signal-safe calls: the process is in an unknown state.
void OnProcessorException(int signal, siginfo_t* info, void*) {
  // Several workers may fault at once: one reports, the others wait for
  // the process to be replaced or ended.
  if (reporting.exchange(true)) {
    for (;;) ::pause();
  }
  const int code = info ? info->si_code : 0;
  // Standard error may be a pipe whose reader has gone: the line is lost
  // then, not the box. Ignored from here on, also in the box's process,
  // which starts no other program; the sound program keeps the default, which
  // the programs it starts inherit.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, nullptr);
  WriteAll("Processor exception: ");
  WriteAll(ProcessorExceptionName(signal, code));
  WriteAll("\n");
  if (programPath[0] != '\0') {
    char* end = PutDecimal(boxArgument + sizeof kBoxOption - 1, signal);
    *end++ = ':';
    *PutDecimal(end, code) = '\0';
    ::execve(programPath, boxArgv, environ);
    // The file may have gone since the start; the running image has not.
    ::execve(kSelf, boxArgv, environ);
  }
  ::_exit(128 + signal);
}

}  // namespace

const char* ProcessorExceptionName(int signal, int code) {
  switch (signal) {
    case SIGSEGV:
      return "Segmentation fault (SIGSEGV)";
    case SIGILL:
      return "Illegal instruction (SIGILL)";
    case SIGBUS:
      return "Bus error (SIGBUS)";
    case SIGFPE:
      if (code == FPE_INTDIV) return "Integer divide by zero (SIGFPE)";
      if (code == FPE_INTOVF) return "Integer overflow (SIGFPE)";
      return "Arithmetic exception (SIGFPE)";
    default:
      return "Unknown exception";
  }
}

void UseExceptionStack() { thread_local ExceptionStack stack; }

void InstallExceptionHandler() {
  UseExceptionStack();
  struct sigaction action {};
  action.sa_sigaction = OnProcessorException;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // A second exception on the reporting thread ends the process at once
  // rather than entering the handler again.
  sigemptyset(&action.sa_mask);
  for (int signal : kExceptionSignals) sigaddset(&action.sa_mask, signal);
  for (int signal : kExceptionSignals) ::sigaction(signal, &action, nullptr);
}

void AllowExceptionBox() {
  const ssize_t length = ::readlink(kSelf, programPath, sizeof programPath - 1);
  if (length <= 0) {
    std::memcpy(programPath, kSelf, sizeof kSelf);
  } else {
    programPath[length] = '\0';
  }
  std::memcpy(boxArgument, kBoxOption, sizeof kBoxOption);
}

bool ExceptionBoxArgument(int argc, const char* const* argv, ProcessorException* exception) {
  if (argc != 2 || std::strncmp(argv[1], kBoxOption, sizeof kBoxOption - 1) != 0) return false;
  const char* text = argv[1] + sizeof kBoxOption - 1;
  const char* end = text + std::strlen(text);
  ProcessorException found;
  auto [colon, error] = std::from_chars(text, end, found.signal);
  if (error != std::errc() || colon == end || *colon != ':') return false;
  auto [last, codeError] = std::from_chars(colon + 1, end, found.code);
  if (codeError != std::errc() || last != end) return false;
  // Only a signal that the handler reports: its box and its status.
  if (std::find(std::begin(kExceptionSignals), std::end(kExceptionSignals), found.signal) ==
      std::end(kExceptionSignals)) {
    return false;
  }
  *exception = found;
  return true;
}

}  // namespace platform
