/// @brief The event queue: a GUI-thread queue fed by the window system and an
/// inbox that other threads post into.
#include "platform/events.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace platform {

namespace {

struct Event {
  int id = 0;
  const void* source = nullptr;
};

// GUI thread only.
std::deque<Event> queue;
Event current;

// Filled by any thread, emptied by the GUI thread. Never destroyed: a timer
// thread may still post while the process ends.
struct Inbox {
  std::mutex mutex;
  std::condition_variable signal;
  std::vector<Event> events;
};
Inbox& TheInbox() {
  static Inbox* inbox = new Inbox;
  return *inbox;
}
// Mirrors the inbox's size so that a pump with nothing posted takes no lock.
std::atomic<std::size_t> inboxCount{0};

// Read from any thread (wake), so each hook is an atomic of its own.
std::atomic<void (*)()> processHook{nullptr};
std::atomic<void (*)()> waitHook{nullptr};
std::atomic<void (*)()> wakeHook{nullptr};

void TakeInbox() {
  if (inboxCount.load(std::memory_order_acquire) == 0) return;
  Inbox& inbox = TheInbox();
  std::vector<Event> posted;
  {
    std::lock_guard lock(inbox.mutex);
    posted.swap(inbox.events);
    inboxCount.store(0, std::memory_order_relaxed);
  }
  queue.insert(queue.end(), posted.begin(), posted.end());
}

}  // namespace

void PostEvent(int id, const void* source) { queue.push_back({id, source}); }

void PostFromThread(int id, const void* source) {
  Inbox& inbox = TheInbox();
  {
    std::lock_guard lock(inbox.mutex);
    inbox.events.push_back({id, source});
    inboxCount.store(inbox.events.size(), std::memory_order_release);
  }
  inbox.signal.notify_one();
  if (auto wake = wakeHook.load(std::memory_order_acquire)) wake();
}

void PollSystem() {
  if (auto process = processHook.load(std::memory_order_acquire)) process();
  TakeInbox();
}

void PollWindowMessages() {
  if (auto process = processHook.load(std::memory_order_acquire)) process();
}

int PollEvent() {
  if (queue.empty()) {
    current = {};
    return 0;
  }
  current = queue.front();
  queue.pop_front();
  return current.id;
}

int WaitEvent() {
  for (;;) {
    TakeInbox();
    if (!queue.empty()) return PollEvent();
    if (auto wait = waitHook.load(std::memory_order_acquire)) {
      // The window system's wait handles what is pending, so a message that
      // queues an event needs no second pass, which would cost each timer
      // tick another round through the window system. It also returns on a
      // wake from PostFromThread.
      wait();
    } else {
      Inbox& inbox = TheInbox();
      std::unique_lock lock(inbox.mutex);
      inbox.signal.wait(lock, [&inbox] { return !inbox.events.empty(); });
    }
  }
}

int EventID() { return current.id; }

const void* EventSource() { return current.source; }

void Pump() {
  PollSystem();
  PollEvent();
}

int QueuedEvents() { return static_cast<int>(queue.size()); }

void ClearEvents() {
  queue.clear();
  current = {};
  Inbox& inbox = TheInbox();
  std::lock_guard lock(inbox.mutex);
  inbox.events.clear();
  inboxCount.store(0, std::memory_order_relaxed);
}

void SetSystemHooks(const SystemHooks& hooks) {
  processHook.store(hooks.process, std::memory_order_release);
  waitHook.store(hooks.wait, std::memory_order_release);
  wakeHook.store(hooks.wake, std::memory_order_release);
}

}  // namespace platform
