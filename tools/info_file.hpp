/// @brief The system-information file that kelu5.exe leaves for the benchmark.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/system_facts.hpp"

namespace kelu {

/// The file name inside the folder.
inline constexpr const char* kInfoFileName = "system.kelu";
/// The longest value line, in bytes: a page, the most that a sysfs attribute
/// such as the board's names gives; every other source is shorter (a PCI
/// name below 256, a processor name below 64). The benchmark refuses a file
/// over 64 KiB, and 13 pairs of such values stay below that.
inline constexpr std::size_t kInfoValueMaxBytes = 4096;

/// One line of 8-bit text: UTF-8 becomes Latin-1 ("?" for what Latin-1 lacks,
/// bytes that are no UTF-8 are kept), control codes become blanks, the ends
/// are trimmed and the rest is cut at kInfoValueMaxBytes, so a value can
/// never break the line structure.
std::string ToInfoLine(std::string_view text);

/// The names the file is written under first: "XXXXXX" becomes six random
/// letters, and the file is created only under a name nothing holds, so two
/// tools at once never share one.
inline constexpr const char* kInfoTempPattern = "system.kelu.XXXXXX.tmp";

/// Writes each fact as its key line (name + "   :   ") and its value line,
/// CR LF after each, to folder/system.kelu. The folder is created when
/// missing; the text goes to a new file of kInfoTempPattern first, created only when nothing
/// of that name exists, is flushed to the disk and renamed into place, so a
/// reader never sees half a file. False when it could not write; the
/// temporary file is then gone, and a file that held its name stays as it was.
bool WriteInfoFile(const std::filesystem::path& folder, const std::vector<Fact>& facts);

}  // namespace kelu
