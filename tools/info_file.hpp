/// @brief The system-information file that kelu5.exe leaves for the benchmark.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/system_facts.hpp"

namespace kelu {

/// The file name inside the folder, and the name it is written under first.
inline constexpr const char* kInfoFileName = "system.kelu";
inline constexpr const char* kInfoTempName = "system.kelu.tmp";

/// One line of 8-bit text: UTF-8 becomes Latin-1 ("?" for what Latin-1 lacks,
/// bytes that are no UTF-8 are kept), control codes become blanks, and the
/// ends are trimmed, so a value can never break the line structure.
std::string ToInfoLine(std::string_view text);

/// Writes each fact as its key line (name + "   :   ") and its value line,
/// CR LF after each, to folder/system.kelu. The folder is created when
/// missing; the text goes to a temporary name first and is renamed into
/// place, so a reader never sees half a file. False when it could not write.
bool WriteInfoFile(const std::filesystem::path& folder, const std::vector<Fact>& facts);

}  // namespace kelu
