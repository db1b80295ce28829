/// @brief The periodic timer: a thread of its own that posts one tick per
/// period to the GUI thread's queue, with the timer as the source.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/events.hpp"
#include "platform/gui.hpp"

namespace platform {

class Timer {
 public:
  std::thread thread;
};

namespace {

/// Timer threads stop when the process ends normally, before the queue they
/// post to is torn down; std::_Exit skips this and takes them along.
struct TimerThreads {
  std::mutex mutex;
  std::condition_variable stopped;
  bool stopping = false;
  std::vector<Timer*> timers;

  static TimerThreads& Get() {
    static TimerThreads* threads = [] {
      auto* t = new TimerThreads;  // left alive: it is used from atexit
      std::atexit(StopAll);
      return t;
    }();
    return *threads;
  }

  static void StopAll() {
    TimerThreads& t = Get();
    std::vector<Timer*> timers;
    {
      std::lock_guard lock(t.mutex);
      t.stopping = true;
      timers = t.timers;
    }
    t.stopped.notify_all();
    for (Timer* timer : timers) timer->thread.join();
  }
};

void RunTimer(Timer* timer, std::chrono::nanoseconds period) {
  TimerThreads& t = TimerThreads::Get();
  // The schedule is absolute, so ticks do not drift with the posting time.
  auto next = std::chrono::steady_clock::now() + period;
  std::unique_lock lock(t.mutex);
  while (!t.stopped.wait_until(lock, next, [&t] { return t.stopping; })) {
    lock.unlock();
    PostFromThread(EVENT_TIMERTICK, timer);
    lock.lock();
    // A timer thread that was held up posts one late tick, not a burst.
    next = std::max(next + period, std::chrono::steady_clock::now());
  }
}

}  // namespace

Timer* CreateTimer(double hertz) {
  if (!(hertz > 0)) return nullptr;
  const auto period = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(1.0 / hertz));
  if (period.count() <= 0) return nullptr;
  TimerThreads& t = TimerThreads::Get();
  auto* timer = new Timer;
  std::lock_guard lock(t.mutex);
  if (t.stopping) {
    delete timer;
    return nullptr;
  }
  timer->thread = std::thread(RunTimer, timer, period);
  t.timers.push_back(timer);
  return timer;
}

}  // namespace platform
