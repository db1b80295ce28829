/// @brief The thirteen facts that kelu5.exe reports about the machine,
/// gathered from the kernel's files below a root folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

/// The value of a fact whose source this machine does not offer.
inline constexpr const char* kUnknown = "Unknown";

struct Fact {
  std::string name;   ///< key name, without the key line's "   :   "
  std::string value;  ///< never empty: kUnknown when the source is missing
};

/// The four registers that one CPUID leaf (sub-leaf 0) returns.
struct CpuidLeaf {
  std::uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

/// Asks the processor for a leaf; nullopt when it does not have that leaf.
using Cpuid = std::function<std::optional<CpuidLeaf>(std::uint32_t leaf)>;

/// This processor's CPUID; leaves beyond the highest one of their range (and
/// every leaf on a processor without CPUID) give nullopt.
std::optional<CpuidLeaf> ProcessorCpuid(std::uint32_t leaf);

/// Gathers the thirteen facts, in the benchmark's order, from the files below
/// root ("/" for this machine; tests pass a fake root), and from the
/// processor through cpuid where those files are silent. Every source may be
/// missing or unreadable; that fact then says kUnknown.
std::vector<Fact> GatherFacts(const std::filesystem::path& root, const Cpuid& cpuid);

}  // namespace kelu
