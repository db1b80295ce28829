/// @brief The thirteen facts that kelu5.exe reports about the machine,
/// gathered from the kernel's files below a root folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kelu {

/// The value of a fact whose source this machine does not offer.
inline constexpr const char* kUnknown = "Unknown";

struct Fact {
  std::string name;   ///< key name, without the key line's "   :   "
  std::string value;  ///< never empty: kUnknown when the source is missing
};

/// Gathers the thirteen facts, in the benchmark's order, from the files below
/// root ("/" for this machine; tests pass a fake root). Every source may be
/// missing or unreadable; that fact then says kUnknown.
std::vector<Fact> GatherFacts(const std::filesystem::path& root);

}  // namespace kelu
