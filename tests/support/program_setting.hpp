/// @brief The setting in which the tests and the benchmarks run the program's
/// start-up: a fresh current folder with `data`, no outside tool and no
/// browser. Free of GoogleTest, so that the benchmarks in perf/ can use it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "bench/testing.hpp"
#include "platform/testing.hpp"

namespace vantorin::testing {

/// Makes "<folderPrefix><pid>" under the system's temporary folder, with an
/// empty `data`, and the current folder; the import gives up on the outside
/// tool at once, and each page the program would open in a browser goes to
/// `openUrl` instead. Returns the folder, which the caller may remove.
inline std::filesystem::path EnterProgramSetting(const std::string& folderPrefix,
                                                 std::function<void(const std::string&)> openUrl) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / (folderPrefix + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "data");
  std::filesystem::current_path(folder);
  SetImportTiming(0, 0, 0);
  platform::testing::SetOpenURLRecorder(std::move(openUrl));
  return folder;
}

}  // namespace vantorin::testing
