/// @brief Clock, sleeps, date and time, the shell opener and started
/// programs, errors and processor exceptions.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

/// A 32-bit millisecond counter that wraps; only differences are meaningful.
std::int32_t MilliSecs();
/// Sleeps; no window message and no event is handled meanwhile.
void Delay(int ms);

/// The local date as "%d %b %Y" in the POSIX locale ("04 Feb 2010") and the
/// local time as "%H:%M:%S", from one reading of the clock, so that a stamp
/// made of both names one moment, also across midnight.
struct DateAndTime {
  std::string date;
  std::string time;
};
DateAndTime CurrentDateAndTime();

/// Hands a text to the desktop: "http:", "https:" and "file:" texts go to
/// the desktop opener (xdg-open) as one argument, never through a shell; an
/// executable file of the current folder is started directly, with no
/// arguments, in the current folder, and never waited for (true); any other
/// text becomes a file URL of its full path when such a file exists
/// ("file://" + the path, percent-encoded but for letters, digits, "-._~/"),
/// else "http:" + the text.
/// True when the opener took the text: it ended with status 0, or it still
/// runs after a few seconds (10 s; it is then left to run); false when it
/// could not be started or ended with a failure status. While it waits, it
/// calls `meanwhile` (when given) about every 20 ms, so that the caller can
/// keep its windows drawn (PollWindowMessages: clicks are queued, none taken).
bool OpenURL(const std::string& url, const std::function<void()>& meanwhile = {});
/// True when OpenURL would start this text as a program of the current
/// folder (an executable regular file there, named without a folder); a
/// file without its execute bit is no program and would go to the opener.
bool IsLocalProgram(const std::string& name);

/// A program started by StartProgram. Copies share the program.
class StartedProgram {
 public:
  struct State;
  explicit StartedProgram(std::shared_ptr<State> state) : state_(std::move(state)) {}
  /// Waits at most ms milliseconds (none for 0) for the program to end; true
  /// once it has ended, and at once for a program that was never started.
  bool WaitForEnd(int ms) const;

 private:
  std::shared_ptr<State> state_;
};
/// Starts a program of the current folder (IsLocalProgram) as OpenURL does,
/// and reaps it on a thread of its own as OpenURL does, but lets the caller
/// learn when it has ended. Any other name starts nothing (the opener is
/// never asked) and gives a program that has ended. Under the OpenURL
/// recorder, the program's full path is recorded and the program never ends.
StartedProgram StartProgram(const std::string& name);

/// Writes the text unchanged to standard error (no line end added) and ends
/// the process with exit status -1 (255).
[[noreturn]] void RuntimeError(const std::string& text);

/// The plain name of a processor exception with its signal, e.g.
/// "Segmentation fault (SIGSEGV)"; the signal's code picks the finer
/// SIGFPE names ("Integer divide by zero (SIGFPE)").
const char* ProcessorExceptionName(int signal, int code);

/// Makes a processor exception (SIGSEGV, SIGILL, SIGFPE, SIGBUS), on any
/// thread, end the process: "Processor exception: " + its name + a line end
/// on standard error, then, where the program allowed it (AllowExceptionBox),
/// the program itself started again in this process to show the exception in
/// a box; else, or when that start fails, exit status 128 + the signal's
/// number at once. The calling thread gets a stack of its own for the
/// handler (UseExceptionStack), so that a stack overflow is reported too.
void InstallExceptionHandler();

/// Gives the calling thread, for the rest of its life, a stack of its own for
/// the exception handler; threads of CreateThread take one when they start.
void UseExceptionStack();

/// A processor exception handed to the program's new start.
struct ProcessorException {
  int signal = 0;
  int code = 0;
};

/// Lets the exception handler start this program again (its file, resolved
/// now while the process is sound) with the single argument that
/// ExceptionBoxArgument recognises. Only a program whose main answers that
/// argument may call it.
void AllowExceptionBox();

/// True, with the exception, when the command line is the handler's new
/// start of the program: one argument, exactly as the handler makes it, for
/// a signal that the handler reports. Any other command line is not.
bool ExceptionBoxArgument(int argc, const char* const* argv, ProcessorException* exception);

}  // namespace platform
