/// @brief The profile file: lines, names, the two files, the check, failures.
#include "bench/profile.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "bench/format_time.hpp"
#include "bench/testing.hpp"
#include "platform/streams.hpp"
#include "platform/testing.hpp"
#include "platform/text.hpp"
#include "tests/support/files.hpp"

namespace vantorin {
namespace {

using testing::CrLfLines;
using testing::ReadBytes;
using testing::TempFolder;

constexpr const char* kDate = "14 Dec 2026";
constexpr const char* kTime = "05:07:09";

ProfileValues SampleValues() {
  ProfileValues values;
  for (int i = 0; i < kInfoValueCount; ++i) values.info[static_cast<std::size_t>(i)] = "value " + std::to_string(i + 1);
  values.info[4] = "";  // a missing system-information value
  values.info[8] = "Proc\xE9ssor \xFF\x01";
  values.elapsedMs = 12345678;
  values.cores = 48;
  values.userName = "Ann";
  values.testName = "Run 1";
  return values;
}

std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "bytes after the last CR LF";
  return lines;
}

TEST(ProfileLines, HoldTheValuesInTheirOrder) {
  const std::vector<std::string> lines = PlainProfileLines(SampleValues());
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[0], "value 1");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[8], "Proc\xE9ssor \xFF\x01");
  EXPECT_EQ(lines[12], "value 13");
  EXPECT_EQ(lines[13], "03:25:45:67");
  EXPECT_EQ(lines[14], "48");
  EXPECT_EQ(lines[15], "Ann");
  EXPECT_EQ(lines[16], "Run 1");
  EXPECT_EQ(lines[17], "590");
}

TEST(ProfileLines, CheckValueIsTheCodeSumOfTheTimeLine) {
  EXPECT_EQ(CheckValue("00:00:00:00"), "558");
  EXPECT_EQ(CheckValue("23:59:59:99"), "609");
  EXPECT_EQ(CheckValue(""), "0");
  EXPECT_EQ(CheckValue("\xFF"), "255");
  ProfileValues values;
  values.elapsedMs = 86399999;
  EXPECT_EQ(PlainProfileLines(values)[17], "609");
  values.elapsedMs = 0;
  EXPECT_EQ(PlainProfileLines(values)[17], "558");
}

// A NUL, LF or CR in a name would split or shorten its line in the file;
// such codes become blanks, every other code stays as typed.
TEST(ProfileLines, LineBreakingCodesInTextsBecomeBlanks) {
  ProfileValues values;
  values.userName = std::string("a\nb\rc", 5) + std::string(1, '\0') + "d/..\\e";
  values.testName = "\x01\xFF";
  values.info[0] = "x\ny";
  const std::vector<std::string> lines = PlainProfileLines(values);
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[15], "a b c d/..\\e");
  EXPECT_EQ(lines[16], "\x01\xFF");
  EXPECT_EQ(lines[0], "x y");
}

TEST(ProfileNames, StampAndBaseFromOneReading) {
  EXPECT_EQ(ProfileStamp("04 Feb 2010", "13:05:09"), "_04 Feb 2010_13_05_09");
  EXPECT_EQ(ProfileBase("data", "Ann", "Run 1", "_04 Feb 2010_13_05_09"), "data/Ann_Run 1__04 Feb 2010_13_05_09");
  // Both names empty: three "_" between the folder and the date.
  EXPECT_EQ(ProfileBase("data", "", "", ProfileStamp("04 Feb 2010", "13:05:09")), "data/___04 Feb 2010_13_05_09");
  // The names are 8-bit text; file names are UTF-8.
  EXPECT_EQ(ProfileBase("data", "Jos\xE9 M\xFCller", "gr\xFC\xDF" "e \xE6r\xF8", "_s"),
            "data/Jos\xC3\xA9 M\xC3\xBCller_gr\xC3\xBC\xC3\x9F" "e \xC3\xA6r\xC3\xB8__s");
}

TEST(ProfileNames, UnsafeNamesStayInsideTheFolder) {
  const struct {
    const char* name;
    const char* part;
  } cases[] = {
      {"../x", ".._x"},  {"a/b", "a_b"},   {"a\\b", "a_b"},         {"..", "__"},  {".", "_"},
      {"...", "..."},    {"tab\there", "tab_here"}, {"\x7F", "_"}, {"a:b*?", "a:b*?"},
      {"Jos\xE9", "Jos\xE9"}, {"\x80\x9F\xA0", "__\xA0"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FileNamePart(c.name), c.part) << "name \"" << c.name << "\"";

  TempFolder folder;
  for (const auto& [user, test] : {std::pair{"../x", "a/b"}, std::pair{"..", "."}, std::pair{"a\\b", "/"}}) {
    ProfileValues values = SampleValues();
    values.userName = user;
    values.testName = test;
    const SaveResult result = WriteProfile(folder.path().string(), values, kDate, kTime);
    ASSERT_TRUE(result.ok) << result.error;
    const ProfileLines lines = ReadProfile(result.profilePath, cifratura::Create(kCipherSeed));
    EXPECT_EQ(lines[15], user);  // lines 16 and 17 keep the names as typed
    EXPECT_EQ(lines[16], test);
  }
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"_._x_a_b__14 Dec 2026_05_07_09.css",
                                                        "______14 Dec 2026_05_07_09.css",
                                                        "a_b____14 Dec 2026_05_07_09.css"}));
}

// A file name that starts with "." is hidden, and the Load requester would
// not list it: that "." becomes "_". Dots anywhere else stay as typed.
TEST(ProfileNames, FileNameNeverStartsWithADot) {
  const struct {
    const char* user;
    const char* test;
    const char* base;
  } cases[] = {
      {"../..", "t", "data/_._.._t__s"},     {".hidden", "t", "data/_hidden_t__s"},
      {".", "t", "data/__t__s"},             {"..", "t", "data/___t__s"},
      {"...", "t", "data/_.._t__s"},         {"a.b.c.", "t", "data/a.b.c._t__s"},
      {"", ".hidden", "data/_.hidden__s"},   {"Ann", "..", "data/Ann_____s"},
      {"Ann", ".v1.2", "data/Ann_.v1.2__s"}, {".Jos\xE9", "t", "data/_Jos\xC3\xA9_t__s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProfileBase("data", c.user, c.test, "_s"), c.base) << "user \"" << c.user << "\", test \"" << c.test
                                                                  << "\"";
  }
}

// The two steps of a save one by one: the plain file, then the profile that
// enciphers it line by line.
TEST(ProfileFiles, ProfileEnciphersThePlainFileLineByLine) {
  TempFolder folder;
  const std::vector<std::string> plain = PlainProfileLines(SampleValues());
  const std::string plainPath = folder / "p.tmp";
  const std::string profilePath = folder / "p.css";
  ASSERT_EQ(WritePlainFile(plainPath, plain), 0);
  const cifratura cipher = cifratura::Create(kCipherSeed);
  ASSERT_EQ(EncipherFile(plainPath, profilePath, cipher), 0);

  const std::string plainBytes = ReadBytes(plainPath);
  const std::string profileBytes = ReadBytes(profilePath);
  EXPECT_EQ(plainBytes, CrLfLines(plain));  // 18 lines, one CR LF after each
  ASSERT_EQ(profileBytes.size(), plainBytes.size());
  const std::vector<std::string> profileLines = LinesOf(profileBytes);
  ASSERT_EQ(profileLines.size(), 18u);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(profileLines[i], cipher.cifraon(plain[i])) << "line " << i + 1;
  }
}

TEST(ProfileFiles, SaveLeavesOnlyTheProfileWhichPasses) {
  TempFolder folder;
  const SaveResult result = WriteProfile(folder.path().string(), SampleValues(), kDate, kTime);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.profilePath, folder / "Ann_Run 1__14 Dec 2026_05_07_09.css");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Ann_Run 1__14 Dec 2026_05_07_09.css"});

  const ProfileLines lines = ReadProfile(result.profilePath, cifratura::Create(kCipherSeed));
  const std::vector<std::string> plain = PlainProfileLines(SampleValues());
  for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(lines[i], plain[i]) << "line " << i + 1;
  for (std::size_t i = plain.size(); i < lines.size(); ++i) ASSERT_EQ(lines[i], "");
  EXPECT_TRUE(ProfilePasses(lines));

  // Another save under the same names in the same second (a second program
  // in the folder) keeps the first profile as it is.
  const std::string first = ReadBytes(result.profilePath);
  ProfileValues other = SampleValues();
  other.elapsedMs = 0;
  const SaveResult again = WriteProfile(folder.path().string(), other, kDate, kTime);
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.profilePath, "");
  EXPECT_EQ(ReadBytes(result.profilePath), first);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Ann_Run 1__14 Dec 2026_05_07_09.css"});
}

// The name is taken by another save's profile, or by its plain copy while
// that save runs: the file stays byte for byte and nothing of this save is
// left, neither its plain copy nor a profile.
TEST(ProfileFiles, TakenNameLeavesTheFileThereAsItWas) {
  const std::string name = "Ann_Run 1__14 Dec 2026_05_07_09";
  const std::string bytes = "another program's file\r\n";
  for (const std::string extension : {".css", ".tmp"}) {
    SCOPED_TRACE(extension);
    TempFolder folder;
    testing::WriteBytes(folder / (name + extension), bytes);
    const SaveResult result = WriteProfile(folder.path().string(), SampleValues(), kDate, kTime);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.profilePath, "");
    EXPECT_EQ(result.error, "The folder \"" + folder.path().string() + "\" already holds \"" + name + extension +
                                "\" from another save in the same second; it stays as it is. Save again a second "
                                "later to keep this result.");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{name + extension});
    EXPECT_EQ(ReadBytes(folder / (name + extension)), bytes);
  }
}

TEST(ProfileFiles, FolderThatCannotHoldFilesIsReportedAndNothingIsLeft) {
  TempFolder folder;
  testing::WriteBytes(folder.path() / "plain-file", "x");
  const struct {
    std::string folder;
    const char* reason;
  } cases[] = {
      {folder / "data", "No such file or directory"},
      {folder / "plain-file", "Not a directory"},
  };
  for (const auto& c : cases) {
    const SaveResult result = WriteProfile(c.folder, SampleValues(), kDate, kTime);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.profilePath, "");
    EXPECT_EQ(result.error, "Cannot write the profile into the folder \"" + c.folder + "\": " + c.reason);
  }
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"plain-file"});
  EXPECT_EQ(ReadBytes(folder.path() / "plain-file"), "x");
}

// "Saved" means on the disk: the profile's data, then the folder's entries
// once the plain copy is gone. A flush that fails is a save that failed,
// and nothing of it stays.
TEST(ProfileFiles, ProfileIsFlushedToTheDiskAndAFailedFlushLeavesNothing) {
  const std::string name = "Ann_Run 1__14 Dec 2026_05_07_09";
  const struct {
    const char* what;
    std::size_t failing;  // the flush that fails, 1-based; 0 for none
  } cases[] = {{"both flushed", 0}, {"the profile's flush fails", 1}, {"the folder's flush fails", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    std::vector<std::string> flushed;
    std::vector<std::vector<std::string>> entries;
    platform::testing::SetDiskSync([&](const std::string& path) {
      flushed.push_back(path);
      entries.push_back(folder.Entries());
      errno = EIO;
      return flushed.size() != c.failing;
    });
    const SaveResult result = WriteProfile(folder.path().string(), SampleValues(), kDate, kTime);
    platform::testing::SetDiskSync(nullptr);

    const std::vector<std::string> order{"", folder.path().string()};
    EXPECT_EQ(flushed, std::vector<std::string>(order.begin(), order.begin() + (c.failing == 1 ? 1 : 2)));
    EXPECT_EQ(entries.front(), (std::vector<std::string>{name + ".css", name + ".tmp"}));
    if (entries.size() > 1) {
      EXPECT_EQ(entries[1], std::vector<std::string>{name + ".css"}) << "plain copy gone";
    }
    if (c.failing == 0) {
      EXPECT_TRUE(result.ok) << result.error;
      EXPECT_EQ(folder.Entries(), std::vector<std::string>{name + ".css"});
      continue;
    }
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.profilePath, "");
    EXPECT_EQ(result.error,
              "Cannot write the profile into the folder \"" + folder.path().string() + "\": Input/output error");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{});
  }
}

// Root can always remove a file, so a remover that keeps the plain copy
// stands in for one that the system refuses. A refused unlink is refused
// again at once, so it is tried once, and its own reason is shown.
TEST(ProfileFiles, PlainCopyThatStaysIsReportedButTheProfileIsSaved) {
  TempFolder folder;
  int plainTries = 0;
  testing::SetFileRemover([&plainTries](const std::string& path) {
    if (!path.ends_with(".tmp")) return platform::DeleteFile(path);
    ++plainTries;
    errno = EBUSY;
    return false;
  });
  ProfileValues values = SampleValues();
  values.userName = "Jos\xE9";
  const SaveResult result = WriteProfile(folder.path().string(), values, kDate, kTime);
  testing::SetFileRemover(nullptr);

  EXPECT_EQ(plainTries, 1);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.profilePath, folder / "Jos\xC3\xA9_Run 1__14 Dec 2026_05_07_09.css");
  EXPECT_TRUE(ProfilePasses(ReadProfile(result.profilePath, cifratura::Create(kCipherSeed))));
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"Jos\xC3\xA9_Run 1__14 Dec 2026_05_07_09.css",
                                                        "Jos\xC3\xA9_Run 1__14 Dec 2026_05_07_09.tmp"}));
  // 8-bit text, as the box shows it.
  EXPECT_EQ(result.error, "The profile is saved, but its plain copy \"" + folder.path().string() +
                              "/Jos\xE9_Run 1__14 Dec 2026_05_07_09.tmp\" cannot be removed: Device or resource "
                              "busy. It holds the profile unenciphered.");
}

// True when the bytes are well-formed UTF-8, as the requester needs a file
// name to be to list it.
bool IsUtf8(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const int lead = platform::Code(bytes[i]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((platform::Code(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// A file name takes 255 bytes, and a name outside ASCII takes two bytes a
// letter in it. The profile's name leaves room for the viewer's ".html"
// after its ".css": 250 bytes with ".css". Names that would pass that are
// cut at a whole letter, the longer first but neither below half of the
// room (223 bytes beside the stamp and the extensions); the profile's lines
// keep them whole.
TEST(ProfileNames, NamesTooLongForAFileNameAreShortenedAndSave) {
  auto repeat = [](const std::string& text, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += text;
    return out;
  };
  const std::string e = "\xE9";  // one code, two bytes in a file name
  const std::string u = "\xFC";
  const struct {
    const char* what;
    std::string user, test, userPart, testPart;
  } cases[] = {
      {"300 letters", repeat("a", 300), "t", repeat("a", 222), "t"},
      {"120 accented letters", repeat(e, 120), "", repeat(e, 111), ""},
      {"both long", repeat("a", 300), repeat("b", 300), repeat("a", 112), repeat("b", 111)},
      {"both long, accented", repeat(e, 120), repeat(u, 130), repeat(e, 56), repeat(u, 55)},
      {"long test name, short user name", "Ann", repeat("x", 300), "Ann", repeat("x", 220)},
      {"short test name, long user name", repeat(e, 200), "Zo\xEB", repeat(e, 109), "Zo\xEB"},
      {"a cut inside a letter's two bytes", "aa" + repeat(e, 120), "", "aa" + repeat(e, 110), ""},
      {"just fit", repeat("a", 112), repeat("b", 111), repeat("a", 112), repeat("b", 111)},
      {"just fit, accented", "a" + repeat(e, 111), "", "a" + repeat(e, 111), ""},
      {"one letter too many", repeat("a", 224), "", repeat("a", 223), ""},
  };
  const std::string stamp = ProfileStamp(kDate, kTime);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = platform::Utf8FromLatin1(c.userPart + "_" + c.testPart + "_" + stamp);
    EXPECT_EQ(ProfileBase("data", c.user, c.test, stamp), "data/" + name);
    // With ".css" or ".tmp": 250 bytes at most, one less where a two-byte
    // letter would not fit whole.
    EXPECT_LE(name.size() + 4, 250u);
    EXPECT_GE(name.size() + 4, 249u);
    EXPECT_TRUE(IsUtf8(name));

    TempFolder folder;
    ProfileValues values = SampleValues();
    values.userName = c.user;
    values.testName = c.test;
    const SaveResult result = WriteProfile(folder.path().string(), values, kDate, kTime);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{name + ".css"});
    const ProfileLines lines = ReadProfile(result.profilePath, cifratura::Create(kCipherSeed));
    EXPECT_EQ(lines[kUserSlot], c.user);
    EXPECT_EQ(lines[kTestSlot], c.test);
    EXPECT_TRUE(ProfilePasses(lines));
  }
}

ProfileLines Deciphered(const std::vector<std::string>& lines) {
  ProfileLines slots;
  std::copy(lines.begin(), lines.end(), slots.begin());
  return slots;
}

TEST(ProfileCheck, ComparesLine18WithTheSumOfLine14Exactly) {
  const std::vector<std::string> good = PlainProfileLines(SampleValues());
  auto with = [&good](std::size_t slot, const std::string& text) {
    std::vector<std::string> lines = good;
    lines[slot] = text;
    return lines;
  };
  std::vector<std::string> seventeen = good;
  seventeen.pop_back();
  std::vector<std::string> longer = good;
  longer.insert(longer.end(), {"line 19", "line 20"});
  std::vector<std::string> emptyTime = with(kTimeSlot, "");
  emptyTime[kCheckSlot] = "0";
  std::vector<std::string> sameSum = with(kTimeSlot, "03:25:45:76");  // digits swapped, same sum

  const struct {
    const char* what;
    std::vector<std::string> lines;
    bool passes;
  } cases[] = {
      {"as saved", good, true},
      {"changed line 16", with(15, "Someone else"), true},
      {"changed system information", with(0, "<b>other</b>"), true},
      {"empty line 14, line 18 \"0\"", emptyTime, true},
      {"line 14 changed, same sum", sameSum, true},
      {"lines after the 18th", longer, true},
      {"17 lines", seventeen, false},
      {"no lines", {}, false},
      {"leading zero", with(kCheckSlot, "0590"), false},
      {"trailing blank", with(kCheckSlot, "590 "), false},
      {"leading blank", with(kCheckSlot, " 590"), false},
      {"plus sign", with(kCheckSlot, "+590"), false},
      {"changed line 14", with(kTimeSlot, "03:25:45:68"), false},
      {"empty line 14, line 18 empty", with(kCheckSlot, ""), false},
  };
  for (const auto& c : cases) EXPECT_EQ(ProfilePasses(Deciphered(c.lines)), c.passes) << c.what;
}

TEST(ProfileRead, SeventeenLineFileFailsAndMissingFileGivesEmptySlots) {
  TempFolder folder;
  const cifratura cipher = cifratura::Create(kCipherSeed);
  std::vector<std::string> lines = PlainProfileLines(SampleValues());
  lines.pop_back();
  std::string bytes;
  for (const std::string& line : lines) bytes += cipher.cifraon(line) + "\r\n";
  testing::WriteBytes(folder.path() / "short.css", bytes);
  const ProfileLines read = ReadProfile(folder / "short.css", cipher);
  EXPECT_EQ(read[16], "Run 1");
  EXPECT_FALSE(ProfilePasses(read));

  const ProfileLines missing = ReadProfile(folder / "missing.css", cipher);
  for (const std::string& slot : missing) ASSERT_EQ(slot, "");
  EXPECT_FALSE(ProfilePasses(missing));
}

// The largest profile there can be, longest names and facts, is read; a
// byte more, or a 300 MB file, is refused unread.
TEST(ProfileRead, LargestProfileIsReadAndALargerFileRefused) {
  TempFolder folder;
  const cifratura cipher = cifratura::Create(kCipherSeed);
  // A character that no line end or NUL stands for once enciphered.
  char plain = 'a';
  while (std::string("\0\n\r", 3).find(cipher.cifraon(std::string(1, plain))[0]) != std::string::npos) ++plain;
  ProfileValues values;
  values.info[0] = std::string(kInfoFileMaxBytes, plain);
  values.elapsedMs = 86399999;  // 23:59:59:99
  values.cores = 48;
  values.userName = std::string(kNameMaxBytes, plain);
  values.testName = std::string(kNameMaxBytes, plain);
  std::string bytes;
  for (const std::string& line : PlainProfileLines(values)) bytes += cipher.cifraon(line) + "\r\n";
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(kProfileMaxBytes));
  const std::string path = folder / "largest.css";
  testing::WriteBytes(path, bytes);
  const std::optional<ProfileLines> read = TryReadProfile(path, cipher);
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(ProfilePasses(*read));
  EXPECT_EQ((*read)[kTestSlot], values.testName);

  for (const std::uintmax_t size : {static_cast<std::uintmax_t>(kProfileMaxBytes + 1), std::uintmax_t{300'000'000}}) {
    SCOPED_TRACE(size);
    std::filesystem::resize_file(path, size);
    EXPECT_FALSE(TryReadProfile(path, cipher).has_value());
    const ProfileLines refused = ReadProfile(path, cipher);
    for (const std::string& slot : refused) ASSERT_EQ(slot, "");
  }
}

}  // namespace
}  // namespace vantorin
