/// @brief The HTML report: its exact bytes, escaping, its name beside a
/// profile of any name, and a report that cannot be created or cannot be
/// written whole.
#include "viewer/report.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/profile.hpp"
#include "platform/streams.hpp"
#include "platform/testing.hpp"
#include "tests/support/files.hpp"
#include "tests/viewer/written_lines.hpp"
#include "viewer/testing.hpp"

namespace vantorin {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

const std::filesystem::path kData = VANTORIN_TEST_DATA;

TEST(Report, SampleProfileGivesExactlyItsReport) {
  TempFolder folder;
  const std::filesystem::path profile = folder.path() / "sample.css";
  std::filesystem::copy_file(kData / "sample.css", profile);
  const ProfileLines lines = ReadProfile(profile.string(), cifratura::Create(kCipherSeed));
  ASSERT_TRUE(ProfilePasses(lines));
  EXPECT_EQ(lines[18], "line 19 is read but never shown");

  testing::WriteBytes(folder.path() / "sample.css.html", "an older, longer report to be replaced entirely\r\n");
  WriteReport(profile.string(), lines);
  EXPECT_EQ(ReadBytes(folder.path() / "sample.css.html"), ReadBytes(kData / "sample.css.html"));
}

TEST(Report, EmptyValuesKeepTheShape) {
  TempFolder folder;
  WriteReport(folder / "empty", ProfileLines{});
  const std::vector<std::string> lines = testing::SplitCrLf(ReadBytes(folder.path() / "empty.html"));
  ASSERT_EQ(lines.size(), 42u);
  EXPECT_EQ(lines[5], "User Name :   ---  ");
  EXPECT_EQ(lines[6], "Test Name : ");
  EXPECT_EQ(lines[9], "Graphics Board : ");
  EXPECT_EQ(lines[33], "Cache L2 Size : ");
  EXPECT_EQ(lines[38], "Time Elapsed : ");
}

TEST(Report, EscapeHtmlReplacesOnlyTheThreeMarkupCharacters) {
  const struct {
    const char* value;
    const char* escaped;
  } cases[] = {
      {"<b>", "&lt;b&gt;"},
      {"&", "&amp;"},
      {"a&amp;b", "a&amp;amp;b"},
      {"x > y < z", "x &gt; y &lt; z"},
      {"'\"\xE9", "'\"\xE9"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeHtml(c.value), c.escaped) << c.value;
}

TEST(Report, EveryValueIsEscapedAfterItsPlainLabel) {
  // Each slot gets its own value with markup, so a value left raw, escaped
  // twice or shown under another slot's label is caught.
  const struct {
    std::size_t slot;
    std::size_t line;
    const char* text;
  } cases[] = {
      {15, 5, "User Name : &lt;15&amp;&gt;  ---  "},
      {16, 6, "Test Name : &lt;16&amp;&gt;"},
      {0, 9, "Graphics Board : &lt;0&amp;&gt;"},
      {3, 15, "S. O. : &lt;3&amp;&gt;"},
      {6, 21, "MotherBoard Vendor : &lt;6&amp;&gt;"},
      {12, 33, "Cache L2 Size : &lt;12&amp;&gt;"},
      {14, 35, "Vantorin Level : &lt;14&amp;&gt;"},
      {static_cast<std::size_t>(kTimeSlot), 38, "Time Elapsed : &lt;13&amp;&gt;"},
  };
  ProfileLines values;
  for (std::size_t slot = 0; slot < values.size(); ++slot) {
    values[slot] = std::string("<").append(std::to_string(slot)).append("&>");
  }
  TempFolder folder;
  WriteReport(folder / "marked", values);
  const std::vector<std::string> lines = testing::SplitCrLf(ReadBytes(folder.path() / "marked.html"));
  ASSERT_EQ(lines.size(), 42u);
  for (const auto& c : cases) EXPECT_EQ(lines[c.line], c.text) << "slot " << c.slot;
  EXPECT_EQ(lines[37], "<h1>") << "the report's own markup stays markup";
}

TEST(ReportDeathTest, ReportThatCannotBeCreatedEndsTheProcess) {
  TempFolder folder;
  testing::WriteBytes(folder.path() / "file", "x");
  EXPECT_EXIT(WriteReport("/nonexistent-vantorin-folder/p.css", ProfileLines{}), ::testing::ExitedWithCode(255),
              "^failed to open /nonexistent-vantorin-folder/p\\.css\\.html file$");
  // A path through a regular file cannot be created, even by root.
  EXPECT_EXIT(WriteReport(folder / "file/p.css", ProfileLines{}), ::testing::ExitedWithCode(255),
              "^failed to open .*/file/p\\.css\\.html file$");
  // A folder that holds the report's name stays, and nothing else is left.
  std::filesystem::create_directory(folder / "q.css.html");
  EXPECT_EXIT(WriteReport(folder / "q.css", ProfileLines{}), ::testing::ExitedWithCode(255),
              "^failed to open .*/q\\.css\\.html file$");
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"file", "q.css.html"}));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "q.css.html"));
}

// The report's file as a device that fails its n-th operation, counting each
// line written, the flush to the disk and then the close, as a disk fills up
// wherever it happens to.
class FailingDevice {
 public:
  explicit FailingDevice(int failing) : failing_(failing) {
    testing::SetHtmlLineWriter([this](platform::Stream& stream, const std::string& line) {
      return ++done_ != failing_ && platform::WriteLine(stream, line);
    });
    platform::testing::SetDiskSync([this](const std::string&) {
      errno = EIO;
      return ++done_ != failing_;
    });
    testing::SetReportCloser([this](platform::StreamPtr& stream) {
      const bool closed = platform::CloseFile(stream);
      return ++done_ != failing_ && closed;
    });
  }
  ~FailingDevice() {
    testing::SetHtmlLineWriter(nullptr);
    platform::testing::SetDiskSync(nullptr);
    testing::SetReportCloser(nullptr);
  }
  FailingDevice(const FailingDevice&) = delete;
  FailingDevice& operator=(const FailingDevice&) = delete;

  int done() const { return done_; }

 private:
  const int failing_;
  int done_ = 0;
};

// The report is 42 lines, one flush and one close: 44 operations.
constexpr int kReportFlush = 43;
constexpr int kReportClose = 44;

TEST(ReportDeathTest, ReportThatCannotBeWrittenWholeIsRemovedAndEndsTheProcess) {
  {
    TempFolder folder;
    FailingDevice device(kReportClose + 1);
    WriteReport(folder / "p.css", ProfileLines{});
    EXPECT_EQ(device.done(), kReportClose) << "the device counts every line, the flush and the close";
  }
  const std::string older = "an older report\r\n";
  const struct {
    const char* what;
    int failing;
    bool olderReport;  // an earlier run's report already has the name
  } cases[] = {
      {"first line", 1, false},
      {"a value line", 10, false},
      {"last line", 42, false},
      {"flush", kReportFlush, false},
      {"close", kReportClose, false},
      {"first line over an older report", 1, true},
      {"a value line over an older report", 10, true},
      {"flush over an older report", kReportFlush, true},
      {"close over an older report", kReportClose, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    if (c.olderReport) testing::WriteBytes(folder / "p.css.html", older);
    FailingDevice device(c.failing);
    EXPECT_EXIT(WriteReport(folder / "p.css", ProfileLines{}), ::testing::ExitedWithCode(255),
                "^failed to write .*/p\\.css\\.html file$");
    // Only the partial report is removed: an older one stays whole.
    if (c.olderReport) {
      EXPECT_EQ(folder.Entries(), std::vector<std::string>{"p.css.html"});
      EXPECT_EQ(ReadBytes(folder / "p.css.html"), older);
    } else {
      EXPECT_TRUE(folder.Entries().empty());
    }
  }
}

// Until the new report is whole, its name holds the older report untouched;
// the new one is written beside it under a name of its own, never one that
// the requester lists as a profile. A report name at the file-name limit
// still has a temporary name that fits, cut between two characters.
TEST(Report, IsWrittenBesideItsNameAndRenamedOverIt) {
  std::string longName = "a";
  for (int n = 0; n < 124; ++n) longName += "\xC3\xA9";  // "a" and 124 "é": 249 bytes, its report 254
  for (const std::string& name : {std::string("p.css"), longName}) {
    SCOPED_TRACE(name.size());
    TempFolder folder;
    const std::string report = name + ".html";
    const std::string older = "an older report\r\n";
    testing::WriteBytes(folder / report, older);
    std::vector<std::string> entriesAtClose;
    std::string reportAtClose;
    testing::SetReportCloser([&](platform::StreamPtr& stream) {
      entriesAtClose = folder.Entries();
      reportAtClose = ReadBytes(folder / report);
      return platform::CloseFile(stream);
    });
    WriteReport(folder / name, ProfileLines{});
    testing::SetReportCloser(nullptr);

    EXPECT_EQ(reportAtClose, older);
    ASSERT_EQ(entriesAtClose.size(), 2u);
    const auto named = std::find(entriesAtClose.begin(), entriesAtClose.end(), report);
    ASSERT_NE(named, entriesAtClose.end());
    std::string temporary = entriesAtClose[named == entriesAtClose.begin() ? 1 : 0];
    EXPECT_LE(temporary.size(), 255u);
    EXPECT_EQ(temporary.rfind(report.substr(0, 240), 0), 0u) << "named after the report: " << temporary;
    EXPECT_NE(temporary.substr(temporary.size() - 4), ".css") << temporary;
    for (std::size_t at; (at = temporary.find("\xC3\xA9")) != std::string::npos;) temporary.erase(at, 2);
    EXPECT_TRUE(std::all_of(temporary.begin(), temporary.end(), [](char c) { return (c & 0x80) == 0; }))
        << "a character cut in two";
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{report});
    EXPECT_EQ(testing::SplitCrLf(ReadBytes(folder / report)).size(), 42u);
  }
}

std::string Repeat(const std::string& text, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += text;
  return out;
}

// profile + ".html" wherever that fits 255 bytes; else the profile's name is
// cut at a whole character, to 250 bytes at most, before ".html".
TEST(Report, ReportPathKeepsHtmlWithinTheFileNameLimit) {
  const std::string e = "\xC3\xA9";
  const std::string folder = "/" + Repeat("f", 300) + "/";  // the folder never counts
  const struct {
    const char* what;
    std::string profile, report;
  } cases[] = {
      {"a short name", "data/p.css", "data/p.css.html"},
      {"250 bytes: the report's name just fits", folder + Repeat("a", 246) + ".css",
       folder + Repeat("a", 246) + ".css.html"},
      {"251 bytes", folder + Repeat("a", 247) + ".css", folder + Repeat("a", 247) + ".cs.html"},
      {"255 bytes", folder + Repeat("a", 251) + ".css", folder + Repeat("a", 250) + ".html"},
      {"255 bytes, a letter's two bytes kept whole", folder + "a" + Repeat(e, 127),
       folder + "a" + Repeat(e, 124) + ".html"},
      {"255 bytes ending in \".html\": never the profile's own name", folder + Repeat("a", 250) + ".html",
       folder + Repeat("a", 249) + ".html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReportPath(c.profile), c.report);
  }
}

// Vantorin shortens a long name's file name so that its report's name fits:
// a 300-letter user name is saved, then viewed into a whole report that
// holds the names whole.
TEST(Report, ProfileSavedUnderA300LetterNameIsViewed) {
  TempFolder folder;
  ProfileValues values;
  values.userName = std::string(300, 'a');
  values.testName = "Run \xE9";
  values.cores = 1;
  const SaveResult saved = WriteProfile(folder.path().string(), values, "14 Dec 2026", "05:07:09");
  ASSERT_TRUE(saved.ok) << saved.error;
  const std::string profileName = std::filesystem::path(saved.profilePath).filename().string();
  EXPECT_EQ(profileName.size(), 250u);

  const ProfileLines lines = ReadProfile(saved.profilePath, cifratura::Create(kCipherSeed));
  ASSERT_TRUE(ProfilePasses(lines));
  WriteReport(saved.profilePath, lines);
  EXPECT_EQ(ReportPath(saved.profilePath), saved.profilePath + ".html");
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{profileName, profileName + ".html"}));
  const std::vector<std::string> report = testing::SplitCrLf(ReadBytes(saved.profilePath + ".html"));
  ASSERT_EQ(report.size(), 42u);
  EXPECT_EQ(report[5], "User Name : " + values.userName + "  ---  ");
  EXPECT_EQ(report[6], "Test Name : Run \xE9");
}

// A profile whose name leaves no room for ".html" (made by hand: 255 bytes)
// still gets its whole report, under the cut name. Two such profiles share
// that name: the later view replaces the earlier report, as viewing a
// profile again does.
TEST(Report, ProfileOf255BytesIsViewedUnderACutName) {
  TempFolder folder;
  const std::string start = Repeat("\xC3\xA9", 124) + "ab";  // 250 bytes
  const std::string first = start + "1.css";
  const std::string second = start + "2.css";
  const std::string report = start + ".html";
  ASSERT_EQ(first.size(), 255u);
  std::filesystem::copy_file(kData / "sample.css", folder / first);
  ProfileValues values;
  values.userName = "Ann";
  const SaveResult other = WriteProfile(folder.path().string(), values, "14 Dec 2026", "05:07:09");
  ASSERT_TRUE(other.ok) << other.error;
  std::filesystem::rename(other.profilePath, folder / second);

  const cifratura cipher = cifratura::Create(kCipherSeed);
  EXPECT_EQ(ReportPath(folder / first), folder / report);
  WriteReport(folder / first, ReadProfile(folder / first, cipher));
  EXPECT_EQ(ReadBytes(folder / report), ReadBytes(kData / "sample.css.html"));

  EXPECT_EQ(ReportPath(folder / second), folder / report);
  WriteReport(folder / second, ReadProfile(folder / second, cipher));
  const std::vector<std::string> lines = testing::SplitCrLf(ReadBytes(folder / report));
  ASSERT_EQ(lines.size(), 42u);
  EXPECT_EQ(lines[5], "User Name : Ann  ---  ") << "the later view's report";
  std::vector<std::string> entries{first, second, report};
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(folder.Entries(), entries);
}

// A link at the report's name, planted by anyone who may write to the
// folder: the link is replaced by the report, and what it pointed at is
// never written.
TEST(Report, LinkAtItsNameIsReplacedNeverWrittenThrough) {
  TempFolder outside;
  const std::string kept = "someone's file, not a report\r\n";
  testing::WriteBytes(outside / "file", kept);
  std::filesystem::create_directory(outside / "folder");
  const std::string targets[] = {outside / "file", outside / "nowhere", outside / "folder"};
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    TempFolder folder;
    std::filesystem::create_symlink(target, folder / "p.css.html");
    WriteReport(folder / "p.css", ProfileLines{});
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"p.css.html"});
    EXPECT_EQ(std::filesystem::symlink_status(folder / "p.css.html").type(), std::filesystem::file_type::regular);
    EXPECT_EQ(testing::SplitCrLf(ReadBytes(folder / "p.css.html")).size(), 42u);
  }
  EXPECT_EQ(ReadBytes(outside / "file"), kept);
  EXPECT_EQ(outside.Entries(), (std::vector<std::string>{"file", "folder"}));
  EXPECT_TRUE(std::filesystem::is_empty(outside.path() / "folder"));
}

// Two viewers on the same profile at once: each writes a whole report under
// a name of its own, and neither fails for the other's temporary file.
TEST(Report, TwoRunsAtOnceEachWriteAWholeReport) {
  TempFolder folder;
  constexpr int kRuns = 300;
  pid_t children[2];
  for (pid_t& child : children) {
    child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int n = 0; n < kRuns; ++n) WriteReport(folder / "p.css", ProfileLines{});
      ::_exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"p.css.html"});
  EXPECT_EQ(testing::SplitCrLf(ReadBytes(folder / "p.css.html")).size(), 42u);
}

}  // namespace
}  // namespace vantorin
