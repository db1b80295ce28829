/// @brief The HTML report.
#include "viewer/report.hpp"

#include "platform/streams.hpp"
#include "platform/system.hpp"
#include "viewer/thtml.hpp"

namespace vantorin {

namespace {

// The elapsed time stands out as a level-1 heading, opened here and closed
// after it, so the page stays well-formed.
constexpr int kTimeHeading = 1;

std::string Entry(const char* label, const std::string& value) { return std::string(label) + " : " + EscapeHtml(value); }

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
  platform::StreamPtr report = platform::WriteFile(reportPath);
  if (!report) platform::RuntimeError("failed to open " + reportPath + " file");

  THtml::SetActiveStream(report.get());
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
  THtml::SetActiveStream(nullptr);
  platform::CloseFile(report);
}

}  // namespace vantorin
