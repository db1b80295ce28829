/// @brief The HTML report of a profile that passed its check, written
/// beside the profile through THtml.
#pragma once

#include <string>

#include "bench/profile.hpp"

namespace vantorin {

/// The text with "&", "<" and ">" as their named character references, so
/// a value shows as typed and never acts as markup.
std::string EscapeHtml(const std::string& text);

/// Writes the report of `lines` to profilePath + ".html", replacing any
/// earlier one, and returns once it is whole and closed. When that file
/// cannot be created, ends the process with the run-time error "failed to
/// open <report path> file"; when a line or the close fails (a full disk),
/// removes what it wrote (never a link or a device that held the name) and
/// ends the process with
/// "failed to write <report path> file". Exit status 255 either way.
void WriteReport(const std::string& profilePath, const ProfileLines& lines);

}  // namespace vantorin
