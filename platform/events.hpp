/// @brief The programs' event queue, fed by the window system and the timer.
///
/// Window-system signals and timer ticks only append (id, source) events.
/// PollSystem lets the window system handle its pending messages (which may
/// queue events) and turns the ticks posted by timer threads into events;
/// PollEvent takes the oldest queued event; WaitEvent blocks, using no
/// processor time, until one is queued. The pump, PollSystem then PollEvent,
/// drops the oldest event unseen. All of this runs on the GUI thread, except
/// PostFromThread.
#pragma once

namespace platform {

inline constexpr int EVENT_GADGETACTION = 0x2001;
inline constexpr int EVENT_WINDOWCLOSE = 0x4003;
inline constexpr int EVENT_TIMERTICK = 0x801;

/// Appends an event to the queue (GUI thread).
void PostEvent(int id, const void* source);
/// Posts a message from any thread; it becomes a queued event at the GUI
/// thread's next PollSystem or WaitEvent, in posting order.
void PostFromThread(int id, const void* source);

/// Handles pending window messages and posted messages; never blocks.
void PollSystem();
/// Handles pending window messages only, so that windows are drawn and
/// clicks queued while the caller waits on something else; messages posted
/// by other threads (timer ticks) wait for the next PollSystem or WaitEvent
/// and queue behind those clicks, where the ticks' pumps cannot take them.
void PollWindowMessages();
/// Takes the oldest queued event as the current one and returns its id, or 0
/// (current event cleared) when the queue is empty.
int PollEvent();
/// Blocks until an event is queued, takes it and returns its id.
int WaitEvent();
/// Id and source of the current event.
int EventID();
const void* EventSource();
/// PollSystem, then PollEvent with its result ignored.
void Pump();

/// Number of events waiting in the queue (for tests and benchmarks).
int QueuedEvents();
/// Drops every queued and posted event and the current one (for tests).
void ClearEvents();

/// The window system's side of the queue, installed by the GUI layer.
struct SystemHooks {
  void (*process)() = nullptr;  ///< handle pending window messages, never block
  void (*wait)() = nullptr;     ///< handle pending window messages; with none,
                                ///< block until one comes or a wake() (also
                                ///< one that came before the wait)
  void (*wake)() = nullptr;     ///< wake wait() from any thread
};
void SetSystemHooks(const SystemHooks& hooks);

}  // namespace platform
