/// @brief The profile file, its names, writing, reading and check.
#include "bench/profile.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "bench/format_time.hpp"
#include "bench/testing.hpp"
#include "platform/streams.hpp"
#include "platform/text.hpp"

namespace vantorin {

namespace {

// Codes that a line in a file cannot hold: NUL and LF end it, CR vanishes.
bool BreaksLine(char c) { return c == '\0' || c == '\n' || c == '\r'; }

std::string AsLine(std::string text) {
  for (char& c : text) {
    if (BreaksLine(c)) c = ' ';
  }
  return text;
}

// C0, DEL and C1: codes no file name should hold, though Linux would take them.
bool IsControl(char c) {
  const int code = platform::Code(c);
  return code < 32 || (code >= 127 && code < 160);
}

// Part of a text that may be shorter than asked for.
std::string Mid(const std::string& text, std::size_t pos, std::size_t count) {
  return pos < text.size() ? text.substr(pos, count) : std::string();
}

// errno right after a failed call; the platform may leave it unset.
int LastError() { return errno != 0 ? errno : EIO; }

std::string Reason(int error) { return std::strerror(error); }

std::function<bool(const std::string&)>& FileRemover() {
  static std::function<bool(const std::string&)> remove;
  return remove;
}

// Removes a file of this save's own. One try: on Linux an unlink that fails
// fails again when repeated at once. Returns 0, or the errno of that try.
int RemoveFile(const std::string& path) {
  const auto& remove = FileRemover();
  errno = 0;
  if (remove ? remove(path) : platform::DeleteFile(path)) return 0;
  return LastError();
}

// The bytes added to a profile's base in a file name: its extension (".css"
// or ".tmp"), and after ".css" the viewer's report extension.
constexpr std::size_t kExtensionBytes = 4;
constexpr std::size_t kSuffixBytes = kExtensionBytes + kReportExtension.size();

// Bytes an 8-bit text takes in UTF-8: codes from 128 take two.
std::size_t Utf8Size(const std::string& text) { return platform::Utf8FromLatin1(text).size(); }

// The longest start of an 8-bit text whose UTF-8 fits a file name before
// `suffixBytes` more.
std::string FitPart(const std::string& text, std::size_t suffixBytes) {
  const std::string kept = platform::FitFileName(platform::Utf8FromLatin1(text), suffixBytes);
  // Each whole UTF-8 character kept is one code of the 8-bit text.
  const auto codes = std::count_if(kept.begin(), kept.end(), [](char c) { return (platform::Code(c) & 0xC0) != 0x80; });
  return text.substr(0, static_cast<std::size_t>(codes));
}

// user + "_" + test + "_" + stamp as 8-bit text: the name the messages show.
// Names too long for a file name are shortened so that the name with its
// extension, and the profile's with the report's after it, fit the file
// system in UTF-8: the longer name gives way first, but neither is cut below
// half of the room that the two share.
// A leading "." would hide the file, and the Load requester would not list it.
std::string ProfileName(const std::string& userName, const std::string& testName, const std::string& stamp) {
  const std::string tail = "_" + stamp;
  const std::size_t fixed = Utf8Size("_" + tail) + kSuffixBytes;
  const std::size_t room = platform::kFileNameMax - std::min(fixed, platform::kFileNameMax);
  const std::string test = FileNamePart(testName);
  const std::string user = FitPart(FileNamePart(userName), fixed + std::min(Utf8Size(test), room / 2));
  std::string name = user + "_" + FitPart(test, fixed + Utf8Size(user)) + tail;
  if (name.starts_with('.')) name.front() = '_';
  return name;
}

}  // namespace

std::string CheckValue(const std::string& timeLine) {
  // 64 bits: a line read from a damaged file may be long enough to overflow
  // an int; a real time line sums to a few hundred.
  std::int64_t sum = 0;
  for (char c : timeLine) sum += platform::Code(c);
  return std::to_string(sum);
}

std::vector<std::string> PlainProfileLines(const ProfileValues& values) {
  std::vector<std::string> lines;
  lines.reserve(kProfileLineCount);
  for (const std::string& value : values.info) lines.push_back(AsLine(value));
  const std::string time = FormatTime(values.elapsedMs, kProfileTimeFormat);
  lines.push_back(time);
  lines.push_back(std::to_string(values.cores));
  lines.push_back(AsLine(values.userName));
  lines.push_back(AsLine(values.testName));
  lines.push_back(CheckValue(time));
  return lines;
}

std::string ProfileStamp(const std::string& date, const std::string& time) {
  return "_" + date + "_" + Mid(time, 0, 2) + "_" + Mid(time, 3, 2) + "_" + Mid(time, 6, 2);
}

std::string FileNamePart(const std::string& name) {
  if (name == ".") return "_";
  if (name == "..") return "__";
  std::string part = name;
  for (char& c : part) {
    if (c == '/' || c == '\\' || IsControl(c)) c = '_';
  }
  return part;
}

std::string ProfileBase(const std::string& folder, const std::string& userName, const std::string& testName,
                        const std::string& stamp) {
  return folder + "/" + platform::Utf8FromLatin1(ProfileName(userName, testName, stamp));
}

int WritePlainFile(const std::string& path, const std::vector<std::string>& lines) {
  errno = 0;
  platform::StreamPtr file = platform::CreateNewFile(path);
  if (!file) return LastError();
  int error = 0;
  for (const std::string& line : lines) {
    errno = 0;
    if (!platform::WriteLine(*file, line)) {
      error = LastError();
      break;
    }
  }
  errno = 0;
  if (!platform::CloseFile(file) && error == 0) error = LastError();
  if (error != 0) RemoveFile(path);
  return error;
}

int EncipherFile(const std::string& plainPath, const std::string& profilePath, const cifratura& cipher) {
  errno = 0;
  platform::StreamPtr plain = platform::ReadFile(plainPath);
  if (!plain) return LastError();
  errno = 0;
  platform::StreamPtr profile = platform::CreateNewFile(profilePath);
  if (!profile) {
    const int error = LastError();
    platform::CloseFile(plain);
    return error;
  }
  int error = 0;
  while (!platform::Eof(*plain)) {
    errno = 0;
    if (!platform::WriteLine(*profile, cipher.cifraon(platform::ReadLine(*plain)))) {
      error = LastError();
      break;
    }
  }
  platform::CloseFile(plain);
  // Its data on the disk before the save is called done: a new file's data
  // may otherwise wait there, and a power cut leave it empty.
  errno = 0;
  if (error == 0 && !platform::SyncFile(*profile)) error = LastError();
  errno = 0;
  if (!platform::CloseFile(profile) && error == 0) error = LastError();
  if (error != 0) RemoveFile(profilePath);
  return error;
}

SaveResult WriteProfile(const std::string& folder, const ProfileValues& values, const std::string& date,
                        const std::string& time) {
  const std::string stamp = ProfileStamp(date, time);
  const std::string base = ProfileBase(folder, values.userName, values.testName, stamp);
  const std::string plainPath = base + ".tmp";
  const std::string profilePath = base + ".css";
  const std::string name = ProfileName(values.userName, values.testName, stamp);
  // Another save under the same names in the same second holds the name:
  // another program in the same folder, or a plain copy that stayed. Its
  // file is never replaced; a save a second later has a name of its own.
  auto notWritten = [&](int error, const char* extension) {
    if (error == EEXIST) {
      return "The folder \"" + folder + "\" already holds \"" + name + extension +
             "\" from another save in the same second; it stays as it is. Save again a second later to keep "
             "this result.";
    }
    return "Cannot write the profile into the folder \"" + folder + "\": " + Reason(error);
  };

  SaveResult result;
  if (const int error = WritePlainFile(plainPath, PlainProfileLines(values)); error != 0) {
    result.error = notWritten(error, ".tmp");
    return result;
  }
  const cifratura cipher = cifratura::Create(kCipherSeed);
  if (const int error = EncipherFile(plainPath, profilePath, cipher); error != 0) {
    RemoveFile(plainPath);
    result.error = notWritten(error, ".css");
    return result;
  }
  const int removeError = RemoveFile(plainPath);
  // The profile's name, and the plain copy gone, reach the disk only with
  // the folder's entries.
  errno = 0;
  if (!platform::SyncFolder(folder)) {
    const int error = LastError();
    RemoveFile(profilePath);
    result.error = notWritten(error, ".css");
    return result;
  }
  result.profilePath = profilePath;
  if (removeError != 0) {
    const std::string shown = folder + "/" + name + ".tmp";
    result.error = "The profile is saved, but its plain copy \"" + shown + "\" cannot be removed: " +
                   Reason(removeError) + ". It holds the profile unenciphered.";
    return result;
  }
  result.ok = true;
  return result;
}

std::optional<ProfileLines> TryReadProfile(const std::string& path, const cifratura& cipher) {
  platform::StreamPtr file = platform::ReadFile(path, kProfileMaxBytes);
  if (!file) return std::nullopt;
  ProfileLines lines;
  for (std::string& slot : lines) {
    if (platform::Eof(*file)) break;
    slot = cipher.cifraoff(platform::ReadLine(*file));
  }
  platform::CloseFile(file);
  return lines;
}

ProfileLines ReadProfile(const std::string& path, const cifratura& cipher) {
  return TryReadProfile(path, cipher).value_or(ProfileLines{});
}

bool ProfilePasses(const ProfileLines& lines) { return CheckValue(lines[kTimeSlot]) == lines[kCheckSlot]; }

namespace testing {
void SetFileRemover(std::function<bool(const std::string&)> remove) { FileRemover() = std::move(remove); }
}  // namespace testing

}  // namespace vantorin
