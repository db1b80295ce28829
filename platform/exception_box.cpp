/// @brief The box that shows a processor exception, in the program's new
/// start after the exception handler replaced the faulted process.
#include "platform/exception_box.hpp"

#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/system.hpp"

namespace platform {

namespace {

constexpr const char kTestSeam[] = "VANTORIN_EXCEPTION_BOX_TEST";

volatile sig_atomic_t exitStatus = 0;

void EndWithExceptionStatus(int) { ::_exit(exitStatus); }

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

bool WindowSystemThere() {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (qpa != nullptr && std::strncmp(qpa, "offscreen", 9) == 0) return false;
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

[[noreturn]] void ShowExceptionBox(const ProcessorException& exception) {
  exitStatus = 128 + exception.signal;
  // SIGPIPE stays ignored as the handler left it: a closed standard error
  // (Qt's notes) must not end the process before its box.
  // The handler's blocked signals came along through execve.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // Whatever fails from here (Qt aborts when it reaches no window system)
  // still ends the process with the exception's status.
  for (int signal : {SIGABRT, SIGSEGV, SIGILL, SIGFPE, SIGBUS}) ::signal(signal, EndWithExceptionStatus);

  const bool test = Set(kTestSeam);
  if (test) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  } else if (!WindowSystemThere()) {
    ::_exit(exitStatus);
  }
  static int argc = 1;
  static char* argv[] = {program_invocation_short_name, nullptr};
  QApplication app(argc, argv);
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Processor exception"),
                  QString::fromUtf8(ProcessorExceptionName(exception.signal, exception.code)), QMessageBox::Ok);
  if (test) {
    std::printf("%s\n%s\n", box.windowTitle().toUtf8().constData(), box.text().toUtf8().constData());
    std::fflush(stdout);
  } else {
    box.exec();
  }
  // No destructors: nothing of the faulted run is left to tidy.
  ::_exit(exitStatus);
}

}  // namespace

void ShowExceptionBoxIfAsked(int argc, char** argv) {
  ProcessorException exception;
  if (ExceptionBoxArgument(argc, argv, &exception)) ShowExceptionBox(exception);
  AllowExceptionBox();
}

}  // namespace platform
