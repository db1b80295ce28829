/// @brief The setting in which the benchmarks run the program's start-up:
/// offscreen unless QT_QPA_PLATFORM says otherwise, in a fresh current
/// folder with `data`, without the outside tool and with no browser.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/program_setting.hpp"

namespace vantorin::perf {

/// Prepares the setting; returns the folder, which the caller may remove.
inline std::filesystem::path PrepareProgramSetting() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return testing::EnterProgramSetting("vantorin-perf-", [](const std::string&) {});
}

}  // namespace vantorin::perf
