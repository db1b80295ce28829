/// @brief One save of a profile (WriteProfile) into a folder on the real
/// disk, with the flushes to the disk and with a stand-in that skips them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/profile.hpp"
#include "platform/testing.hpp"

namespace fs = std::filesystem;

namespace {

// arg 1: the profile and its folder flushed, as the program saves; arg 0:
// the flushes skipped, as a save cost before it flushed. The folder is made
// in the current folder, so the file system is the one it is run from.
void BM_WriteProfile(benchmark::State& state) {
  const bool flushed = state.range(0) != 0;
  std::string pattern = (fs::current_path() / "vt-save-perf-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no folder for the profiles");
    return;
  }
  const fs::path folder = pattern;
  if (!flushed) platform::testing::SetDiskSync([](const std::string&) { return true; });
  vantorin::ProfileValues values;
  values.info.fill("a system-information value of a typical length");
  values.userName = "Ann";
  values.testName = "Run 1";
  for (auto _ : state) {
    const vantorin::SaveResult result = vantorin::WriteProfile(folder.string(), values, "14 Dec 2026", "05:07:09");
    if (!result.ok) {
      state.SkipWithError(result.error.c_str());
      break;
    }
    state.PauseTiming();
    fs::remove(result.profilePath);
    state.ResumeTiming();
  }
  platform::testing::SetDiskSync(nullptr);
  fs::remove_all(folder);
}
BENCHMARK(BM_WriteProfile)->ArgName("flushed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
