/// @brief The test runner: starts one worker per loaded core, watches them on
/// the timer's ticks, shows the results and the elapsed time, verifies each
/// core at the end, and ends the program on the first tick after STOP.
#include "bench/test_runner.hpp"

#include <array>
#include <atomic>
#include <string>
#include <utility>

#include "bench/app_state.hpp"
#include "bench/format_time.hpp"
#include "bench/startup.hpp"
#include "kernel/sieve_instances.hpp"
#include "platform/events.hpp"
#include "platform/system.hpp"

namespace vantorin {

namespace {

using testing::CoreKernel;

/// A test waits this long before its timed span and before it shows the
/// buttons again, so that the display settles.
constexpr int kSettleMs = 1000;
/// The progress check runs on every second tick from the third on (25 per
/// second at 50 Hz).
constexpr std::int32_t kCheckTick = 3;

/// Set by StartTest, cleared at the very end of FinishTest. `runLevel` does
/// not serve: it is set only after StartTest's first pump and reads "done"
/// while FinishTest still pumps and sleeps.
bool testInProgress = false;

/// The kernel each core's worker calls: its own instance unless a test
/// replaced it. Written only while no worker of that core runs; the thread's
/// creation orders the write before the worker's read.
std::array<CoreKernel, kMaxCores + 1> coreKernel = [] {
  std::array<CoreKernel, kMaxCores + 1> table{};
  for (int k = 1; k <= kMaxCores; ++k) table[static_cast<std::size_t>(k)] = kernel::sieve_count_for(k);
  return table;
}();

/// The worker of core KK: one prime count, published before the thread ends.
template <int KK>
void CoreWorker() {
  const std::int32_t result = coreKernel[KK]();
  coreResult[KK].store(result, std::memory_order_release);
}

template <std::size_t... K>
constexpr std::array<platform::ThreadEntry, sizeof...(K)> MakeWorkers(std::index_sequence<K...>) {
  return {{(K == 0 ? nullptr : &CoreWorker<static_cast<int>(K)>)...}};
}
/// Slot k holds the worker entry of core k; slot 0 is unused.
constexpr auto kCoreWorkers = MakeWorkers(std::make_index_sequence<kMaxCores + 1>{});

struct RunLabel {
  int y;
  const char* text;
};
constexpr std::array<RunLabel, 4> kRunLabels{{
    {10, "Benchmark Vantorin 2010"},
    {35, "Please Wait"},
    {60, "Thanks To Use Vantorin 2010"},
    {85, "Support Vantorin 2010"},
}};
/// The run labels, made by the first test.
std::array<Gadget*, kRunLabels.size()> runLabels{};

}  // namespace

void testing::SetCoreKernel(int core, CoreKernel kernel) {
  coreKernel[static_cast<std::size_t>(core)] = kernel != nullptr ? kernel : kernel::sieve_count_for(core);
}

bool TestInProgress() { return testInProgress; }

int RunningCores() {
  for (const CoreTest& test : kCoreTests) {
    if (runLevel == kRunLevelPerCore * test.cores) return test.cores;
  }
  return 0;
}

void ShowRunLabels() {
  // The labels never change and nothing hides them: the first test's set
  // serves every later test. A new set drawn over it would draw each
  // transparent label's anti-aliased text once more, heavier every time.
  if (runLabels.front() != nullptr) return;
  for (std::size_t i = 0; i < kRunLabels.size(); ++i) {
    runLabels[i] = platform::CreateLabel(kRunLabels[i].text, 12, kRunLabels[i].y, 444, 16, mainPanel,
                                         platform::LABEL_CENTER);
  }
  for (Gadget* label : runLabels) platform::SetGadgetFont(label, boldFont);
}

void StartTest(int cores) {
  const std::size_t row = CoreTestIndex(cores);
  if (row == kCoreTests.size()) return;
  const CoreTest& test = kCoreTests[row];
  using namespace platform;

  testInProgress = true;
  elapsedMs = 0;
  // Nothing sets the caption back: a button that started a test stays red.
  SetGadgetTextColor(coreButtons[row], 255, 0, 0);
  HideGadget(buttonPanel);
  EnableGadget(stopButton);
  for (int i = 1; i <= kMaxCores; ++i) {
    Gadget* field = resultFields[static_cast<std::size_t>(i)];
    SetGadgetText(field, "0");
    if (test.whiteReset) SetGadgetColor(field, 255, 255, 255, 1);
  }
  ShowRunLabels();
  ActivateGadget(stopButton);
  Pump();
  runLevel = kRunLevelPerCore * cores;
  Delay(kSettleMs);

  startTime = MilliSecs();
  for (int k = 1; k <= cores; ++k) {
    const auto slot = static_cast<std::size_t>(k);
    coreThread[slot] = CreateThread(kCoreWorkers[slot]);
    if ((k % 5 == 0 && k <= test.pumpEvery5UpTo) || (test.pumpAfterLast && k == cores)) Pump();
  }
}

void HandleTimerTick() {
  ++tickCount;
  if (tickCount >= kCheckTick) platform::Pump();
  if (stopRequest == kStopRequested) QuitProgram();
  if (tickCount < kCheckTick) return;
  tickCount = 1;
  const int cores = RunningCores();
  if (cores != 0) CheckProgress(cores);
}

void CheckProgress(int cores) {
  using namespace platform;
  // Finished states first, results second (both acquire): a worker seen
  // finished has its result shown in this same check.
  for (int k = 1; k <= cores; ++k) {
    const auto slot = static_cast<std::size_t>(k);
    if (!ThreadRunning(coreThread[slot])) coreDone[slot] = 1;
  }
  for (int k = 1; k <= cores; ++k) {
    const auto slot = static_cast<std::size_t>(k);
    const std::int32_t result = coreResult[slot].load(std::memory_order_acquire);
    if (result != 0) SetGadgetText(resultFields[slot], std::to_string(result));
  }
  Pump();
  // Unsigned subtraction: a span across the counter's wrap-around comes out right.
  elapsedMs = static_cast<std::int32_t>(static_cast<std::uint32_t>(MilliSecs()) -
                                        static_cast<std::uint32_t>(startTime));
  SetGadgetText(timeDisplay, FormatTime(elapsedMs, kDisplayTimeFormat));
  Pump();
  for (int k = 1; k <= cores; ++k) {
    if (coreDone[static_cast<std::size_t>(k)] == 0) return;
  }
  FinishTest(cores);
}

void FinishTest(int cores) {
  using namespace platform;
  for (int k = cores; k >= 1; --k) DetachThread(coreThread[static_cast<std::size_t>(k)]);
  for (int k = 1; k <= cores; ++k) {
    const auto slot = static_cast<std::size_t>(k);
    if (coreResult[slot].load(std::memory_order_acquire) == kExpectedResult) {
      SetGadgetColor(resultFields[slot], 0, 255, 0, 1);
    } else {
      SetGadgetColor(resultFields[slot], 255, 0, 0, 1);
    }
  }
  runLevel = kRunLevelDone;
  lastCores = cores;
  for (int k = 1; k <= cores; ++k) coreResult[static_cast<std::size_t>(k)].store(0, std::memory_order_relaxed);
  Pump();
  for (int k = 1; k <= cores; ++k) coreDone[static_cast<std::size_t>(k)] = 0;
  Delay(kSettleMs);
  // The run labels, created after the panel, would otherwise lie over its buttons.
  ShowGadget(buttonPanel);
  RaiseGadget(buttonPanel);
  DisableGadget(stopButton);
  EnableGadget(saveButton);
  testInProgress = false;
}

}  // namespace vantorin
