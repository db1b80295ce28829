/// @brief The test runner: starts one worker per loaded core, watches them on
/// the timer's ticks, shows the results and the elapsed time, verifies each
/// core at the end, and ends the program on the first tick after STOP.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bench/core_tests.hpp"

namespace vantorin {

/// The value stored into `stopRequest` by the STOP action.
inline constexpr std::int32_t kStopRequested = 100;

/// Starts a test of `cores` cores (one of kCoreTests); returns once its
/// workers are created, at least one second after the call.
void StartTest(int cores);
/// The action of the button of row `Row` of kCoreTests.
template <std::size_t Row>
void StartCoreTest() {
  StartTest(kCoreTests[Row].cores);
}

/// The cores of the test whose workers the ticks watch; 0 when none is.
int RunningCores();
/// True while the workers of a test of `cores` cores are watched.
inline bool TestRunning(int cores) { return cores != 0 && RunningCores() == cores; }

/// True from the start of `StartTest` to the end of `FinishTest`: the whole
/// span in which a second start would run over this test's kernel instances.
bool TestInProgress();

/// Every timer tick: ends the program after STOP, and runs the progress check
/// of the running test on every second tick.
void HandleTimerTick();
/// One progress check of a test of `cores` cores.
void CheckProgress(int cores);
/// The completion of a test of `cores` cores: colours, level, button panel.
void FinishTest(int cores);
/// Makes the four status labels shown while a test runs, once: later tests
/// show the same labels.
void ShowRunLabels();

namespace testing {
/// A prime count as a worker runs it.
using CoreKernel = std::int32_t (*)();
/// Replaces the kernel that the worker of `core` (1..48) calls; null restores
/// the core's own instance. Only while no worker of that core runs.
void SetCoreKernel(int core, CoreKernel kernel);
}  // namespace testing

}  // namespace vantorin
