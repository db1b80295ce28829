/// @brief The profile file: its 18 lines, its name, the plain temporary file
/// and the enciphered profile, reading a profile back, and the check that
/// every reader applies. The Save action and the readers only gather inputs
/// and show outcomes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/cipher.hpp"
#include "bench/sysinfo_import.hpp"

namespace vantorin {

inline constexpr int kProfileLineCount = 18;
inline constexpr int kInfoValueCount = 13;
/// The readers keep at most this many lines; only the first 18 are used.
inline constexpr int kProfileSlots = 400;

/// Where each value stands, as zero-based slots of ProfileLines (and indexes
/// of PlainProfileLines): slot k holds line k + 1 of the file.
inline constexpr int kFirstInfoSlot = 0;  ///< lines 1-13: the information values
inline constexpr int kTimeSlot = 13;      ///< line 14: the elapsed time
inline constexpr int kCoresSlot = 14;     ///< line 15: the cores loaded
inline constexpr int kUserSlot = 15;      ///< line 16: the user name
inline constexpr int kTestSlot = 16;      ///< line 17: the test name
inline constexpr int kCheckSlot = 17;     ///< line 18: CheckValue of line 14

/// What the readers show the information values as, in slot order.
inline constexpr std::array<const char*, kInfoValueCount> kInfoLabels = {
    "Graphics Board",    "Graphics Memory",     "Graphics Frequency", "S. O.",
    "RAM",               "RAM Frequency",       "MotherBoard Vendor", "MotherBoard Model",
    "Processor",         "Processor Frequency", "Detected Cores",     "Multiplier Frequency",
    "Cache L2 Size",
};
/// What the readers show the cores line and the user name as.
inline constexpr const char* kCoresLabel = "Vantorin Level";
inline constexpr const char* kUserLabel = "User Name";
/// The folder of the profiles, relative to the current folder.
inline constexpr const char* kProfileFolder = "data";
/// What the viewer adds to a profile's path to name its report.
inline constexpr std::string_view kReportExtension = ".html";

/// A profile's deciphered lines: slot k holds line k + 1; slots that the
/// file does not reach hold empty text.
using ProfileLines = std::array<std::string, kProfileSlots>;

/// What one profile records.
struct ProfileValues {
  std::array<std::string, kInfoValueCount> info;  ///< lines 1-13
  std::int32_t elapsedMs = 0;                      ///< line 14, as "$HH:$MM:$SS:$hh"
  std::int32_t cores = 0;                          ///< line 15
  std::string userName;                            ///< line 16
  std::string testName;                            ///< line 17
};

/// The check value of a time line: the decimal sum of its character codes.
std::string CheckValue(const std::string& timeLine);

/// The 18 plain lines of a profile. The time line comes from FormatTime (it
/// pumps once). A code 0, 10 or 13 in a text value would split or shorten
/// its line in the file, so each becomes a blank; all other codes are kept.
std::vector<std::string> PlainProfileLines(const ProfileValues& values);

/// "_" + date + "_" + hours + "_" + minutes + "_" + seconds, from one reading
/// of the clock: date as "%d %b %Y", time as "%H:%M:%S".
std::string ProfileStamp(const std::string& date, const std::string& time);

/// A name as it may stand in a file name: folder separators ("/" and "\")
/// and control codes (also 128-159) become "_", and a name "." or ".."
/// becomes "_" or "__", so that the file always lands in its folder. The
/// result is still 8-bit text; ProfileBase writes it in UTF-8.
std::string FileNamePart(const std::string& name);

/// folder + "/" + user + "_" + test + "_" + stamp: the names in their file
/// name form and in UTF-8, as file names are; the folder is a path as it
/// stands. A "." at the start of the file name becomes "_", so that the file
/// is never hidden from the Load requester. The profile is this + ".css",
/// its temporary plain file + ".tmp". Names too long for that file name
/// are shortened at a whole character so that it takes at most 250 bytes
/// with ".css", leaving room for the viewer's ".html" within the 255 bytes
/// of a file name: the longer gives way first, neither below half of the
/// room the two share; names that fit stand whole.
std::string ProfileBase(const std::string& folder, const std::string& userName, const std::string& testName,
                        const std::string& stamp);

/// Writes the lines into a new plain file, created only when nothing of
/// that name exists. Returns 0, or the errno of the failure (EEXIST: the
/// name is taken, and what holds it stays as it was); a file that it created
/// and could not write is removed again, and nothing is written into a
/// stream that failed to open.
int WritePlainFile(const std::string& path, const std::vector<std::string>& lines);

/// Reads the plain file line by line and writes each line enciphered into a
/// new profile file, created only when nothing of that name exists. Returns
/// 0 or the errno of the failure (EEXIST as for WritePlainFile); a
/// half-written profile of its own is removed again.
int EncipherFile(const std::string& plainPath, const std::string& profilePath, const cifratura& cipher);

struct SaveResult {
  bool ok = false;          ///< saved, and nothing else left behind
  std::string profilePath;  ///< the ".css" file, whenever it was written
  std::string error;        ///< what went wrong, naming the folder or file
};

/// Saves a profile in `folder` (a path as it stands): the plain temporary
/// file, the enciphered profile, then the temporary file removed. It never
/// replaces a file: when the plain copy's or the profile's name is taken
/// (another save under the same names in the same second), that file stays
/// as it was and the error names it. When the profile cannot be written
/// nothing of this save is left behind and profilePath is empty. When only
/// the plain copy cannot be removed, the profile is saved (profilePath set)
/// and the error names the plain copy.
SaveResult WriteProfile(const std::string& folder, const ProfileValues& values, const std::string& date,
                        const std::string& time);

/// The longest user or test name in bytes: the longest text a text field
/// takes, 32,767 characters, each one byte (the fields take Latin-1 only).
inline constexpr std::int64_t kNameMaxBytes = 32767;
/// The largest file that can be a profile, 131,122 bytes; a larger one is
/// refused unread. Lines 1-13 are distinct lines of one facts file, so
/// together no longer than that file may be; line 14 is a time, line 15 a
/// core count, lines 16 and 17 the names, line 18 the check value of a time,
/// at most that of "23:59:59:99", 609; each line ends in CR LF.
inline constexpr std::int64_t kProfileMaxBytes = kInfoFileMaxBytes + std::string_view("23:59:59:99").size() +
                                                 std::string_view("48").size() + 2 * kNameMaxBytes +
                                                 std::string_view("609").size() + 2 * kProfileLineCount;
static_assert(kProfileMaxBytes == 131'122);

/// Reads and deciphers a profile into its slots, stopping after the last
/// slot; nothing when the file cannot be opened for reading, is no regular
/// file (a pipe or a device is never waited on) or is larger than
/// kProfileMaxBytes (never read, so memory does not grow with it).
std::optional<ProfileLines> TryReadProfile(const std::string& path, const cifratura& cipher);
/// As TryReadProfile, a file that it refuses giving all slots empty.
ProfileLines ReadProfile(const std::string& path, const cifratura& cipher);

/// The readers' check: the decimal sum of the codes of line 14 equals
/// line 18 exactly. A profile of fewer than 18 lines fails (line 18 empty).
bool ProfilePasses(const ProfileLines& lines);

}  // namespace vantorin
