/// @brief The viewer's flow.
#include "viewer/viewer_flow.hpp"

#include <cstdio>
#include <optional>
#include <utility>

#include "bench/cipher.hpp"
#include "bench/images/images.hpp"
#include "bench/modal_window.hpp"
#include "platform/events.hpp"
#include "platform/gui.hpp"
#include "platform/system.hpp"
#include "viewer/report.hpp"

namespace vantorin {

ProfileLines profileLines;
std::string profilePath;

namespace {

constexpr int kExitOk = 0;

// Only "DB file" names ending in ".css" are listed first; "All Files"
// shows the rest. "/" leaves the folder to the dialog's default.
constexpr const char* kRequestTitle = "Load Profile";
constexpr const char* kRequestFilters = "DB file:css;All Files:*";
constexpr const char* kRequestStart = "/";

constexpr const char* kNotShown = "No program could show the report. It is saved as:";

/// The report is written whatever the opener did: when nothing could show
/// it, the user learns where it is, on standard error and in a box.
void SayWhereTheReportIs(const std::string& report) {
  std::fprintf(stderr, "%s\n%s\n", kNotShown, report.c_str());
  std::fflush(stderr);
  ShowMessageBox("Report Not Shown", std::string(kNotShown) + "\r", report);
}

}  // namespace

int ViewerMain() {
  RegisterImages();
  platform::InitGui();
  profileLines = ProfileLines{};
  return ViewProfile();
}

int ViewProfile() {
  const cifratura cipher = cifratura::Create(kCipherSeed);
  profilePath = platform::RequestFile(kRequestTitle, kRequestFilters, false, kRequestStart);
  if (profilePath.empty()) return kExitOk;

  // A chosen file that cannot be read is a failure, not a profile that
  // failed its check: it ends with the error status, never with success.
  std::optional<ProfileLines> read = TryReadProfile(profilePath, cipher);
  if (!read) platform::RuntimeError("failed to open " + profilePath + " file");
  profileLines = std::move(*read);
  if (!ProfilePasses(profileLines)) return kExitOk;

  WriteReport(profilePath, profileLines);
  const std::string report = ReportPath(profilePath);
  if (!platform::OpenURL(report, platform::PollWindowMessages)) SayWhereTheReportIs(report);
  return kExitOk;
}

}  // namespace vantorin
