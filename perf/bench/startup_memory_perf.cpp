/// @brief The memory the program holds once start-up is done: both splash
/// fades, the verify window, the main window, offscreen unless
/// QT_QPA_PLATFORM names another platform.
///
/// A start-up runs once per process, so this program measures one: counters
/// `rss_mb` (resident now), `hwm_mb` (the resident peak), `vm_mb` (address
/// space) after start-up, and `rss_growth_mb`, what start-up added to the
/// resident set.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>

#include "bench/startup.hpp"
#include "process_status.hpp"
#include "program_setting.hpp"

namespace {

void BM_StartUpMemory(benchmark::State& state) {
  const std::filesystem::path folder = vantorin::perf::PrepareProgramSetting();
  const double rssBefore = vantorin::perf::StatusKb()["VmRSS"];
  for (auto _ : state) vantorin::StartUp();
  std::map<std::string, double> after = vantorin::perf::StatusKb();
  state.counters["rss_mb"] = after["VmRSS"] / 1024.0;
  state.counters["hwm_mb"] = after["VmHWM"] / 1024.0;
  state.counters["vm_mb"] = after["VmSize"] / 1024.0;
  state.counters["rss_growth_mb"] = (after["VmRSS"] - rssBefore) / 1024.0;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
// One start-up per process: the program's windows and globals live on.
BENCHMARK(BM_StartUpMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
