/// @brief Clock, sleeps, date and time, run-time errors and processor
/// exceptions.
#include "platform/system.hpp"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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
alignas(16) char signalStack[kSignalStackSize];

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

const char* ExceptionName(int signal, int code) {
  switch (signal) {
    case SIGSEGV:
      return "access violation (SIGSEGV)";
    case SIGILL:
      return "illegal instruction (SIGILL)";
    case SIGBUS:
      return "bus error (SIGBUS)";
    case SIGFPE:
      if (code == FPE_INTDIV) return "integer divide by zero (SIGFPE)";
      if (code == FPE_INTOVF) return "integer overflow (SIGFPE)";
      return "arithmetic exception (SIGFPE)";
    default:
      return "unknown exception";
  }
}

// Only async-signal-safe calls: the process is in an unknown state.
void OnProcessorException(int signal, siginfo_t* info, void*) {
  WriteAll("Processor exception: ");
  WriteAll(ExceptionName(signal, info ? info->si_code : 0));
  WriteAll("\n");
  ::_exit(128 + signal);
}

}  // namespace

void InstallExceptionHandler() {
  stack_t stack{};
  stack.ss_sp = signalStack;
  stack.ss_size = sizeof signalStack;
  ::sigaltstack(&stack, nullptr);

  struct sigaction action {};
  action.sa_sigaction = OnProcessorException;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGSEGV, SIGILL, SIGFPE, SIGBUS}) ::sigaction(signal, &action, nullptr);
}

}  // namespace platform
