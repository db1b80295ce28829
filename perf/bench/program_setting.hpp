/// @brief The setting in which the benchmarks run the program's start-up:
/// offscreen unless QT_QPA_PLATFORM says otherwise, in a fresh current
/// folder with `data`, without the outside tool and with no browser.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/sysinfo_import.hpp"
#include "bench/testing.hpp"
#include "platform/system.hpp"
#include "platform/testing.hpp"

namespace vantorin::perf {

/// Prepares the setting; returns the folder, which the caller may remove.
inline std::filesystem::path PrepareProgramSetting() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vantorin-perf-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "data");
  std::filesystem::current_path(folder);
  vantorin::testing::SetImportTiming(0, 0, 0);
  platform::testing::SetOpenURLRecorder([](const std::string&) {});
  return folder;
}

}  // namespace vantorin::perf
