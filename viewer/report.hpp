/// @brief The HTML report of a profile that passed its check, written
/// beside the profile through THtml.
#pragma once

#include <string>

#include "bench/profile.hpp"

namespace vantorin {

/// The text with "&", "<" and ">" as their named character references, so
/// a value shows as typed and never acts as markup.
std::string EscapeHtml(const std::string& text);

/// Where the report of a profile goes: profilePath + ".html", its file name
/// cut at a whole UTF-8 character where that would not fit in 255 bytes
/// (profiles with the same first 250 bytes then share one report, the later
/// view replacing it as a view again does), never the profile's own path.
std::string ReportPath(const std::string& profilePath);

/// Writes the report of `lines` to ReportPath(profilePath) and returns once
/// it is whole, on the disk and closed. It is written under a new temporary
/// name beside it (the report's name and a random suffix), flushed to the
/// disk and then renamed over that name: an earlier report, or a link of
/// that name, is replaced, never written through. When no file can be
/// created there (nor the name taken, when a folder holds it), ends the
/// process with the run-time error "failed to open <report path> file";
/// when a line, the flush, the close or the rename fails (a full disk),
/// removes the temporary file, leaves whatever held the report's name as it
/// was and ends the process with "failed to write <report path> file". Exit
/// status 255 either way.
void WriteReport(const std::string& profilePath, const ProfileLines& lines);

}  // namespace vantorin
