/// @brief The HTML report.
#include "viewer/report.hpp"

#include <array>

#include "platform/streams.hpp"
#include "platform/system.hpp"
#include "viewer/thtml.hpp"

namespace vantorin {

namespace {

// Labels of profile lines 1 to 13, the system information.
constexpr std::array<const char*, kInfoValueCount> kInfoLabels = {
    "Graphics Board",    "Graphics Memory",     "Graphics Frequency", "S. O.",
    "RAM",               "RAM Frequency",       "MotherBoard Vendor", "MotherBoard Model",
    "Processor",         "Processor Frequency", "Detected Cores",     "Multiplier Frequency",
    "Cache L2 Size",
};

constexpr std::size_t kCoresSlot = 14;
constexpr std::size_t kUserSlot = 15;
constexpr std::size_t kTestSlot = 16;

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
  THtml::Text(Entry("User Name", lines[kUserSlot]) + "  ---  ");
  THtml::Text(Entry("Test Name", lines[kTestSlot]));
  THtml::Break();
  THtml::Break();
  for (std::size_t n = 0; n < kInfoLabels.size(); ++n) {
    THtml::Text(Entry(kInfoLabels[n], lines[n]));
    THtml::Break();
  }
  THtml::Text(Entry("Vantorin Level", lines[kCoresSlot]));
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
