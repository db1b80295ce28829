/// @brief The viewer's flow.
#include "viewer/viewer_flow.hpp"

#include "bench/cipher.hpp"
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

}  // namespace

int ViewerMain() {
  platform::InitGui();
  profileLines = ProfileLines{};
  return ViewProfile();
}

int ViewProfile() {
  const cifratura cipher = cifratura::Create(kCipherSeed);
  profilePath = platform::RequestFile(kRequestTitle, kRequestFilters, false, kRequestStart);
  if (profilePath.empty()) return kExitOk;

  // A file that cannot be opened reads as no lines and fails the check.
  profileLines = ReadProfile(profilePath, cipher);
  if (!ProfilePasses(profileLines)) return kExitOk;

  WriteReport(profilePath, profileLines);
  platform::OpenURL(profilePath + ".html");
  return kExitOk;
}

}  // namespace vantorin
