/// @brief Threads with a running flag, as the test runner uses them.
#pragma once

#include <memory>

namespace platform {

class Thread;
using ThreadPtr = std::shared_ptr<Thread>;
using ThreadEntry = void (*)();

/// Starts entry() on a new thread and returns at once. The thread counts
/// as running from its creation until entry has returned; everything entry
/// wrote before returning is visible to a caller that then sees it finished.
ThreadPtr CreateThread(ThreadEntry entry);
/// True until the entry function has returned (acquire).
bool ThreadRunning(const ThreadPtr& thread);
/// Releases the thread's handle; neither waits for nor stops it.
void DetachThread(const ThreadPtr& thread);

}  // namespace platform
