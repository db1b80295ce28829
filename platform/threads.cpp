/// @brief Threads with a running flag over std::thread.
#include "platform/threads.hpp"

#include <atomic>
#include <thread>

#include "platform/system.hpp"

namespace platform {

class Thread {
 public:
  // Release on the worker, acquire on the reader: whatever the entry wrote
  // is visible to a caller that sees the thread finished.
  std::atomic<bool> running{true};
  std::thread handle;

  ~Thread() {
    // The last owner may be the worker itself, right after its entry.
    if (handle.joinable()) handle.detach();
  }
};

ThreadPtr CreateThread(ThreadEntry entry) {
  auto thread = std::make_shared<Thread>();
  // The worker holds the object too, so the flag outlives every handle.
  thread->handle = std::thread([thread, entry] {
    // A worker's processor exception is reported like the GUI thread's.
    UseExceptionStack();
    entry();
    thread->running.store(false, std::memory_order_release);
  });
  return thread;
}

bool ThreadRunning(const ThreadPtr& thread) {
  return thread && thread->running.load(std::memory_order_acquire);
}

void DetachThread(const ThreadPtr& thread) {
  if (thread && thread->handle.joinable()) thread->handle.detach();
}

}  // namespace platform
