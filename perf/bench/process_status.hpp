/// @brief The process's own memory figures, as the kernel reports them.
#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace vantorin::perf {

/// The kB figures of /proc/self/status, by name ("VmRSS", "VmHWM", ...).
inline std::map<std::string, double> StatusKb() {
  std::map<std::string, double> figures;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos || line.find(" kB") == std::string::npos) continue;
    figures[line.substr(0, colon)] = std::strtod(line.c_str() + colon + 1, nullptr);
  }
  return figures;
}

}  // namespace vantorin::perf
