/// @brief The HTML report.
#include "viewer/report.hpp"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <random>
#include <utility>

#include "platform/streams.hpp"
#include "platform/system.hpp"
#include "platform/text.hpp"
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

// "." and six random letters or digits: another run's name is hit once in
// two billion, and a name that ends so is never listed as a profile.
constexpr std::size_t kSuffixLetters = 6;
// Each try fails only when that name is taken; so many in a row means the
// folder is no place for the report.
constexpr int kNameTries = 100;

// The report's path with a random suffix. The file-name part is cut where
// the suffix would take it past the limit, so that any report name that
// fits has a temporary name that fits.
std::string TemporaryName(const std::string& reportPath, std::random_device& random) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = platform::FitFileName(reportPath, 1 + kSuffixLetters) + ".";
  std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
  for (std::size_t n = 0; n < kSuffixLetters; ++n) name += kLetters[letter(random)];
  return name;
}

// A new file under a temporary name beside the report, created only where
// nothing of that name exists (a link there is not followed); null when none
// can be created.
platform::StreamPtr CreateTemporary(const std::string& reportPath, std::string& tempPath) {
  std::random_device random;
  for (int n = 0; n < kNameTries; ++n) {
    tempPath = TemporaryName(reportPath, random);
    platform::StreamPtr file = platform::CreateNewFile(tempPath);
    if (file || errno != EEXIST) return file;
  }
  return nullptr;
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

std::string ReportPath(const std::string& profilePath) {
  const std::string extension(kReportExtension);
  std::string path = platform::FitFileName(profilePath, extension.size()) + extension;
  // A cut name of 255 bytes ending in ".html" comes out as the profile's own:
  // one byte more keeps the report from replacing the profile.
  if (path == profilePath) path = platform::FitFileName(profilePath, extension.size() + 1) + extension;
  return path;
}

// The report is written whole under a temporary name, flushed to the disk
// and only then renamed over its own name: a link that holds the name is
// replaced, never written through, and an older report stays whole until
// the new one is, also across a power cut.
void WriteReport(const std::string& profilePath, const ProfileLines& lines) {
  const std::string reportPath = ReportPath(profilePath);
  std::string tempPath;
  platform::StreamPtr report = CreateTemporary(reportPath, tempPath);
  if (!report) platform::RuntimeError("failed to open " + reportPath + " file");

  bool written = true;
  try {
    WriteLines(report.get(), lines);
  } catch (const THtml::WriteError&) {
    written = false;
  }
  THtml::SetActiveStream(nullptr);
  const bool synced = written && platform::SyncFile(*report);
  // A full disk may only show when the last bytes go out at the close.
  const bool closed = CloseReport(report);
  int renameError = 0;
  if (synced && closed) {
    if (std::rename(tempPath.c_str(), reportPath.c_str()) == 0) return;
    renameError = errno;
  }
  platform::DeleteFile(tempPath);
  // A folder that holds the report's name: no report can be created there.
  const std::string failed = renameError == EISDIR ? "failed to open " : "failed to write ";
  platform::RuntimeError(failed + reportPath + " file");
}

namespace testing {
void SetReportCloser(std::function<bool(platform::StreamPtr&)> close) { Closer() = std::move(close); }
}  // namespace testing

}  // namespace vantorin
