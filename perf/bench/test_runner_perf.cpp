/// @brief Speed of a test as the program shows it, beside the same kernel
/// instances run bare; the GUI thread's processor time during a test; the
/// duration of the two splash fades.
///
/// The program runs offscreen unless QT_QPA_PLATFORM names another platform
/// (QT_QPA_PLATFORM=xcb under a display measures the fades with a real
/// window system).
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/app_state.hpp"
#include "bench/format_time.hpp"
#include "bench/main_window.hpp"
#include "bench/startup.hpp"
#include "bench/test_runner.hpp"
#include "kernel/sieve_instances.hpp"
#include "platform/events.hpp"
#include "program_setting.hpp"

namespace {

using namespace vantorin;

void StartProgramOnce() {
  static const bool started = [] {
    perf::PrepareProgramSetting();
    StartUp();
    return true;
  }();
  (void)started;
}

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// N kernel instances on N plain threads, timed from the first creation to
/// the last join.
void BM_BareKernels(benchmark::State& state) {
  const int cores = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    std::vector<std::int32_t> results(static_cast<std::size_t>(cores) + 1);
    for (int k = 1; k <= cores; ++k) {
      workers.emplace_back([k, &results] { results[static_cast<std::size_t>(k)] = kernel::sieve_count_for(k)(); });
    }
    for (std::thread& worker : workers) worker.join();
    const std::chrono::duration<double> span = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(span.count());
    for (int k = 1; k <= cores; ++k) {
      if (results[static_cast<std::size_t>(k)] != kExpectedResult) state.SkipWithError("wrong prime count");
    }
  }
}

/// Each worker's stand-in while the GUI thread is measured alone: it holds
/// its core for a fixed span without using it.
std::int32_t IdleKernel() {
  std::this_thread::sleep_for(std::chrono::seconds(2));
  return kExpectedResult;
}

/// Runs one test of `cores` through the program's event loop and reports
/// the time it shows and the GUI thread's processor time while the workers
/// run, as a share of one core.
void MeasureTest(benchmark::State& state, int cores) {
  for (auto _ : state) {
    platform::ClearEvents();
    platform::PostEvent(platform::EVENT_GADGETACTION, coreButtons[CoreTestIndex(cores)]);
    platform::WaitEvent();
    HandleEvent();  // StartTest: returns once the workers run

    const double cpuStart = ThreadCpuMs();
    const auto wallStart = std::chrono::steady_clock::now();
    auto wallEnd = wallStart;
    double cpuEnd = cpuStart;
    while (runLevel != kRunLevelDone) {
      platform::WaitEvent();
      // Up to the event that finds the workers finished: the completion that
      // follows (colours, the button panel shown again) is not part of the
      // time during which the GUI thread competes with the workers.
      wallEnd = std::chrono::steady_clock::now();
      cpuEnd = ThreadCpuMs();
      HandleEvent();
    }
    const double cpuMs = cpuEnd - cpuStart;
    const double wallMs = std::chrono::duration<double, std::milli>(wallEnd - wallStart).count();
    state.SetIterationTime(elapsedMs / 1000.0);
    state.counters["shown_ms"] = elapsedMs;
    state.counters["gui_cpu_ms"] = cpuMs;
    state.counters["gui_cpu_percent"] = 100.0 * cpuMs / wallMs;
  }
}

/// A test of N cores as the program runs it.
void BM_ProgramTest(benchmark::State& state) {
  StartProgramOnce();
  MeasureTest(state, static_cast<int>(state.range(0)));
}

/// The GUI thread's own cost of a test, without workers competing for the
/// processors: the same ticks, checks and time display, a steadier figure.
void BM_ProgramTestIdleWorkers(benchmark::State& state) {
  StartProgramOnce();
  const int cores = static_cast<int>(state.range(0));
  for (int k = 1; k <= cores; ++k) testing::SetCoreKernel(k, IdleKernel);
  MeasureTest(state, cores);
  for (int k = 1; k <= cores; ++k) testing::SetCoreKernel(k, nullptr);
}

/// Both splash fades, as start-up runs them.
void BM_Fades(benchmark::State& state) {
  StartProgramOnce();
  for (auto _ : state) {
    FadeWindow(0.0f, 0.0002f, 63.0f);
    FadeWindow(64.0f, 0.0007f, 255.0f);
  }
}

/// One refresh of the time display as a progress check makes it, paced as
/// the checks are, so that the window system draws every refresh: the CPU
/// column is the GUI thread's processor time per refresh.
void BM_TimeDisplayRefresh(benchmark::State& state) {
  StartProgramOnce();
  std::int32_t ms = 0;
  for (auto _ : state) {
    ms += 40;
    platform::SetGadgetText(timeDisplay, FormatTime(ms, kDisplayTimeFormat));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    platform::Pump();
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Bare and program runs of one core count take turns, so that a change in
  // the machine's load between them shows in neither alone.
  for (int cores : {1, 2, 4, 8, 48}) {
    benchmark::RegisterBenchmark("BM_BareKernels", BM_BareKernels)
        ->Arg(cores)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ProgramTest", BM_ProgramTest)
        ->Arg(cores)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("BM_ProgramTestIdleWorkers", BM_ProgramTestIdleWorkers)
      ->Arg(8)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_TimeDisplayRefresh", BM_TimeDisplayRefresh)
      ->Iterations(100)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Fades", BM_Fades)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
