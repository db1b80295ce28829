/// @brief Threads with a running flag, as the test runner uses them.
#pragma once

#include <memory>
#include <string>

namespace platform {

class Thread;
using ThreadPtr = std::shared_ptr<Thread>;
using ThreadEntry = void (*)(const std::string& data);

/// Starts entry(data) on a new thread and returns at once. The thread counts
/// as running from its creation until entry has returned; everything entry
/// wrote before returning is visible to a caller that then sees it finished.
ThreadPtr CreateThread(ThreadEntry entry, const std::string& data);
/// True until the entry function has returned (acquire).
bool ThreadRunning(const ThreadPtr& thread);
/// Releases the thread's handle; neither waits for nor stops it.
void DetachThread(const ThreadPtr& thread);

}  // namespace platform
