/// @brief The HTML report.
#include "viewer/report.hpp"

#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>

#include "platform/streams.hpp"
#include "platform/system.hpp"
#include "viewer/testing.hpp"
#include "viewer/thtml.hpp"

namespace vantorin {

namespace {

// The elapsed time stands out as a level-1 heading, opened here and closed
// after it, so the page stays well-formed.
constexpr int kTimeHeading = 1;

std::string Entry(const char* label, const std::string& value) { return std::string(label) + " : " + EscapeHtml(value); }

std::function<bool(platform::StreamPtr&)>& Closer() {
  static std::function<bool(platform::StreamPtr&)> close;
  return close;
}

bool CloseReport(platform::StreamPtr& report) {
  const auto& close = Closer();
  return close ? close(report) : platform::CloseFile(report);
}

// True when the report's name holds nothing, or a plain file that opening
// it for the report has emptied: what a failed write leaves there is ours.
// A link (even one to a device) or any other kind of file is not.
bool RemovableAfterFailure(const std::string& path) {
  std::error_code error;
  const auto type = std::filesystem::symlink_status(path, error).type();
  return type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::regular;
}

// The report's lines, through THtml; throws THtml::WriteError when one
// cannot be written.
void WriteLines(platform::Stream* report, const ProfileLines& lines) {
  THtml::SetActiveStream(report);
  THtml::Header(lines[kTestSlot]);
  THtml::BodyHead();
  THtml::Text(Entry(kUserLabel, lines[kUserSlot]) + "  ---  ");
  THtml::Text(Entry("Test Name", lines[kTestSlot]));
  THtml::Break();
  THtml::Break();
  for (std::size_t n = 0; n < kInfoLabels.size(); ++n) {
    THtml::Text(Entry(kInfoLabels[n], lines[kFirstInfoSlot + n]));
    THtml::Break();
  }
  THtml::Text(Entry(kCoresLabel, lines[kCoresSlot]));
  THtml::Break();
  THtml::HeadHead(kTimeHeading, "");
  THtml::Text(Entry("Time Elapsed", lines[kTimeSlot]));
  THtml::HeadFoot(kTimeHeading);
  THtml::BodyFoot();
  THtml::Footer();
}

}  // namespace

std::string EscapeHtml(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

void WriteReport(const std::string& profilePath, const ProfileLines& lines) {
  const std::string reportPath = profilePath + ".html";
  // Looked at before the open, which would create the file or empty it.
  const bool removable = RemovableAfterFailure(reportPath);
  platform::StreamPtr report = platform::WriteFile(reportPath);
  if (!report) platform::RuntimeError("failed to open " + reportPath + " file");

  bool written = true;
  try {
    WriteLines(report.get(), lines);
  } catch (const THtml::WriteError&) {
    written = false;
  }
  THtml::SetActiveStream(nullptr);
  // A full disk may only show when the last bytes go out at the close.
  const bool closed = CloseReport(report);
  if (written && closed) return;
  if (removable) platform::DeleteFile(reportPath);
  platform::RuntimeError("failed to write " + reportPath + " file");
}

namespace testing {
void SetReportCloser(std::function<bool(platform::StreamPtr&)> close) { Closer() = std::move(close); }
}  // namespace testing

}  // namespace vantorin
