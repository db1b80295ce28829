/// @brief The viewer's flow in-process: the requester is answered by the
/// test seam and the opener only records what it would show.
#include "viewer/viewer_flow.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "bench/images/images.hpp"
#include "platform/gui.hpp"
#include "platform/system.hpp"
#include "platform/testing.hpp"
#include "tests/support/deadline.hpp"
#include "tests/support/files.hpp"
#include "tests/viewer/written_lines.hpp"
#include "viewer/testing.hpp"

namespace vantorin {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

const std::filesystem::path kData = VANTORIN_TEST_DATA;

// The sample profile's plain lines (19: one after the check line).
std::vector<std::string> SampleLines() {
  const ProfileLines read = ReadProfile((kData / "sample.css").string(), cifratura::Create(kCipherSeed));
  return {read.begin(), read.begin() + 19};
}

std::string Enciphered(const std::vector<std::string>& lines) {
  const cifratura cipher = cifratura::Create(kCipherSeed);
  std::string bytes;
  for (const std::string& line : lines) bytes += cipher.cifraon(line) + "\r\n";
  return bytes;
}

// The file URL the opener makes of a path: every byte but letters, digits,
// "-._~" and "/" percent-encoded, so that the opener reads the path back.
std::string FileURL(const std::string& path) {
  std::string url = "file://";
  for (char c : path) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0 || std::string_view("-._~/").find(c) != std::string_view::npos) {
      url += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      url += hex;
    }
  }
  return url;
}

class ViewerFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::SetRequestFileAnswer([this](const platform::testing::FileRequest& request) {
      requests.push_back(request);
      return answer;
    });
    platform::testing::SetOpenURLRecorder([this](const std::string& url) { opened.push_back(url); });
    profileLines = ProfileLines{};
    profilePath.clear();
  }
  void TearDown() override {
    platform::testing::SetRequestFileAnswer(nullptr);
    platform::testing::SetOpenURLRecorder(nullptr);
  }

  /// Chooses `name` of the folder, holding `bytes`, in the requester.
  std::string Choose(const std::string& name, const std::string& bytes) {
    answer = folder / name;
    WriteBytes(answer, bytes);
    return answer;
  }

  TempFolder folder;
  std::string answer;
  std::vector<platform::testing::FileRequest> requests;
  std::vector<std::string> opened;
};

// Names outside ASCII, saved under a UTF-8 file name, read back as typed.
TEST_F(ViewerFlow, SavedProfileGivesItsReportAndOpensIt) {
  ProfileValues values;
  values.info[0] = "Board";
  values.elapsedMs = 86399999;
  values.cores = 4;
  values.userName = "Jos\xE9 M\xFCller";
  values.testName = "gr\xFC\xDF" "e \xE6r\xF8";
  const SaveResult saved = WriteProfile(folder.path().string(), values, "14 Dec 2026", "05:07:09");
  ASSERT_TRUE(saved.ok) << saved.error;
  answer = saved.profilePath;
  EXPECT_EQ(answer, folder / "Jos\xC3\xA9 M\xC3\xBCller_gr\xC3\xBC\xC3\x9F" "e \xC3\xA6r\xC3\xB8__14 Dec 2026_05_07_09.css");
  WriteBytes(answer + ".html", "an older report, replaced");

  EXPECT_EQ(ViewProfile(), 0);

  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].title, "Load Profile");
  EXPECT_EQ(requests[0].filters, "DB file:css;All Files:*");
  EXPECT_EQ(requests[0].initialPath, "/");
  EXPECT_FALSE(requests[0].save);
  EXPECT_EQ(profilePath, answer);
  EXPECT_EQ(profileLines[13], "23:59:59:99");
  const std::vector<std::string> report = testing::SplitCrLf(ReadBytes(answer + ".html"));
  ASSERT_EQ(report.size(), 42u);
  EXPECT_EQ(report[5], "User Name : Jos\xE9 M\xFCller  ---  ");
  EXPECT_EQ(report[6], "Test Name : gr\xFC\xDF" "e \xE6r\xF8");
  EXPECT_EQ(report[9], "Graphics Board : Board");
  EXPECT_EQ(report[35], "Vantorin Level : 4");
  EXPECT_EQ(report[38], "Time Elapsed : 23:59:59:99");
  EXPECT_EQ(opened, std::vector<std::string>{FileURL(answer + ".html")});
}

TEST_F(ViewerFlow, ReportBytesAreExact) {
  Choose("my sample.css", ReadBytes(kData / "sample.css"));
  EXPECT_EQ(ViewProfile(), 0);
  EXPECT_EQ(ReadBytes(answer + ".html"), ReadBytes(kData / "sample.css.html"));
  EXPECT_EQ(opened, std::vector<std::string>{FileURL(answer + ".html")});
}

TEST_F(ViewerFlow, CancelWritesAndOpensNothing) {
  answer = "";
  EXPECT_EQ(ViewProfile(), 0);
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_TRUE(folder.Entries().empty());
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(profilePath, "");
}

TEST_F(ViewerFlow, ChangedUserNameStillPassesAndShows) {
  std::vector<std::string> lines = SampleLines();
  lines[15] = "Somebody Else";
  Choose("changed.css", Enciphered(lines));
  EXPECT_EQ(ViewProfile(), 0);
  EXPECT_EQ(testing::SplitCrLf(ReadBytes(answer + ".html"))[5], "User Name : Somebody Else  ---  ");
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ViewerFlow, FailingProfilesWriteAndOpenNothing) {
  const std::vector<std::string> good = SampleLines();
  auto with = [&good](std::size_t slot, const std::string& text) {
    std::vector<std::string> lines = good;
    lines[slot] = text;
    return lines;
  };
  const std::string sum = good[kCheckSlot];
  // Line 18 holding the sum of the enciphered bytes of line 14, not of its
  // deciphered characters.
  const std::string cipherSum = CheckValue(cifratura::Create(kCipherSeed).cifraon(good[kTimeSlot]));
  ASSERT_NE(cipherSum, sum);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"17 lines", Enciphered({good.begin(), good.begin() + 17})},
      {"empty file", ""},
      {"leading zero", Enciphered(with(kCheckSlot, "0" + sum))},
      {"leading blank", Enciphered(with(kCheckSlot, " " + sum))},
      {"trailing blank", Enciphered(with(kCheckSlot, sum + " "))},
      {"plus sign", Enciphered(with(kCheckSlot, "+" + sum))},
      {"changed time line", Enciphered(with(kTimeSlot, "03:25:45:68"))},
      {"sum of the enciphered bytes", Enciphered(with(kCheckSlot, cipherSum))},
      {"plain, not enciphered", testing::CrLfLines(good)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Choose("bad.css", c.bytes);
    EXPECT_EQ(ViewProfile(), 0);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"bad.css"});
    EXPECT_TRUE(opened.empty());
  }
}

// "\\" is an ordinary character of a Linux file name: the path is read,
// written beside and opened as it stands.
TEST_F(ViewerFlow, BackslashesInFolderAndFileNameStayAsTheyAre) {
  std::filesystem::create_directory(folder.path() / "back\\slash dir");
  Choose("back\\slash dir/back\\slash x.css", ReadBytes(kData / "sample.css"));
  EXPECT_EQ(ViewProfile(), 0);
  EXPECT_EQ(ReadBytes(answer + ".html"), ReadBytes(kData / "sample.css.html"));
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"back\\slash dir"});
  EXPECT_EQ(opened, std::vector<std::string>{FileURL(answer + ".html")});
  EXPECT_NE(opened[0].find("/back%5Cslash%20dir/back%5Cslash%20x.css.html"), std::string::npos) << opened[0];
}

TEST_F(ViewerFlow, AnyFileNameGetsHtmlAppended) {
  Choose("profile.dat", ReadBytes(kData / "sample.css"));
  EXPECT_EQ(ViewProfile(), 0);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"profile.dat", "profile.dat.html"}));
  EXPECT_EQ(opened, std::vector<std::string>{FileURL(folder / "profile.dat.html")});
}

// A profile whose name leaves no room for ".html": its report, under the
// name cut to fit, is the one handed to the opener.
TEST_F(ViewerFlow, ProfileOfTheLongestNameOpensItsCutReport) {
  Choose(std::string(251, 'b') + ".css", ReadBytes(kData / "sample.css"));
  EXPECT_EQ(ViewProfile(), 0);
  const std::string report = folder / (std::string(250, 'b') + ".html");
  EXPECT_EQ(ReadBytes(report), ReadBytes(kData / "sample.css.html"));
  EXPECT_EQ(opened, std::vector<std::string>{FileURL(report)});
}

TEST_F(ViewerFlow, LongProfileFillsTheSlotsAndStopsAtTheLast) {
  std::vector<std::string> lines = SampleLines();
  for (int n = 20; n <= 450; ++n) lines.push_back("line " + std::to_string(n));
  Choose("long.css", Enciphered(lines));
  EXPECT_EQ(ViewProfile(), 0);
  EXPECT_EQ(profileLines[399], "line 400");
  EXPECT_EQ(ReadBytes(answer + ".html"), ReadBytes(kData / "sample.css.html"));
}

TEST_F(ViewerFlow, ViewerMainShowsNoWindowOfItsOwn) {
  answer = "";
  EXPECT_EQ(ViewerMain(), 0);
  ASSERT_NE(QApplication::instance(), nullptr);
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

// Nothing could show the report: it stays written, its path goes to standard
// error and into a box of the viewer's own, which OK or its close box ends;
// the run still ends with status 0. A UTF-8 file name shows as such.
TEST_F(ViewerFlow, ReportThatNothingCouldShowIsNamedOnStandardErrorAndInABox) {
  RegisterImages();
  platform::InitGui();
  platform::testing::SetOpenURLRecorder([this](const std::string& url) { opened.push_back(url); }, false);
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "OK");
    opened.clear();
    Choose("d\xC3\xA9j\xC3\xA0 vu.css", ReadBytes(kData / "sample.css"));
    const std::string report = answer + ".html";
    QString message;
    bool reportWritten = false;
    QTimer answerBox;
    QObject::connect(&answerBox, &QTimer::timeout, [&] {
      for (QWidget* box : QApplication::topLevelWidgets()) {
        if (!box->isVisible() || box->windowTitle() != "Report Not Shown") continue;
        answerBox.stop();
        message = box->findChild<QPlainTextEdit*>()->toPlainText();
        reportWritten = std::filesystem::exists(report);
        if (closeBox) {
          box->close();
        } else {
          QTest::mouseClick(box->findChild<QPushButton*>("OK"), Qt::LeftButton);
        }
      }
    });
    answerBox.start(5);
    ::testing::internal::CaptureStderr();
    {
      const testing::Deadline bound(60, "the box of a report that nothing could show");
      EXPECT_EQ(ViewProfile(), 0);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string text = "No program could show the report. It is saved as:";
    // Qt's offscreen notes may follow.
    EXPECT_TRUE(said.starts_with(text + "\n" + report + "\n")) << said;
    EXPECT_EQ(message, QString::fromStdString(text + "\n") + QString::fromUtf8(report)) << "no box, or not this text";
    EXPECT_TRUE(reportWritten) << "the report was written before the box";
    EXPECT_EQ(ReadBytes(report), ReadBytes(kData / "sample.css.html"));
    EXPECT_EQ(opened, std::vector<std::string>{FileURL(report)});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "the box is gone once answered";
  }
}

// The text as a regular expression that matches it literally.
std::string Literal(const std::string& text) {
  std::string pattern;
  for (char c : text) {
    if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// The user chose a file and nothing can come of it: a failure, not success.
// A path that is no regular file is never opened for reading, so a pipe
// that nothing writes to ends the run at once, as a missing file does; a
// file larger than any profile is never read.
TEST_F(ViewerFlow, FileThatCannotBeReadEndsWithStatus255) {
  std::filesystem::create_directory(folder / "folder.css");
  ASSERT_EQ(::mkfifo((folder / "pipe.css").c_str(), 0600), 0);
  WriteBytes(folder / "huge.css", "");
  std::filesystem::resize_file(folder / "huge.css", 300'000'000);  // sparse: no disk
  const std::string openedMarker = folder / "opened";
  platform::testing::SetOpenURLRecorder([openedMarker](const std::string& url) { WriteBytes(openedMarker, url); });
  for (const std::string& path :
       {folder / "gone.css", folder / "pipe.css", folder / "folder.css", std::string("/dev/null"), folder / "huge.css"}) {
    SCOPED_TRACE(path);
    answer = path;
    EXPECT_EXIT(
        {
          const testing::Deadline bound(30, "the view of a file that cannot be read");
          ViewProfile();
        },
        ::testing::ExitedWithCode(255), "^failed to open " + Literal(answer) + " file$");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"folder.css", "huge.css", "pipe.css"}))
        << "no report, nothing opened";
  }
}

TEST_F(ViewerFlow, ReportThatCannotBeCreatedEndsWithStatus255) {
  Choose("p.css", ReadBytes(kData / "sample.css"));
  // A folder where the report would go: not even root can create the file.
  std::filesystem::create_directory(answer + ".html");
  const std::string openedMarker = folder / "opened";
  platform::testing::SetOpenURLRecorder([openedMarker](const std::string& url) { WriteBytes(openedMarker, url); });
  EXPECT_EXIT(ViewProfile(), ::testing::ExitedWithCode(255), "^failed to open " + Literal(answer) + "\\.html file$");
  EXPECT_FALSE(std::filesystem::exists(openedMarker));
}

// A full disk at the close: the run fails and shows nothing, and the older
// report stays whole.
TEST_F(ViewerFlow, ReportThatCannotBeWrittenEndsWithStatus255AndOpensNothing) {
  Choose("x.css", ReadBytes(kData / "sample.css"));
  const std::string report = answer + ".html";
  WriteBytes(report, "an older report\r\n");
  const std::string openedMarker = folder / "opened";
  platform::testing::SetOpenURLRecorder([openedMarker](const std::string& url) { WriteBytes(openedMarker, url); });
  testing::SetReportCloser([](platform::StreamPtr& stream) {
    platform::CloseFile(stream);
    return false;
  });
  EXPECT_EXIT(ViewProfile(), ::testing::ExitedWithCode(255), "^failed to write " + Literal(report) + " file$");
  testing::SetReportCloser(nullptr);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"x.css", "x.css.html"}));
  EXPECT_EQ(ReadBytes(report), "an older report\r\n");
}

// A link at the report's name, to someone's file or to a full device: the
// report replaces the link and is shown; what the link pointed at is never
// written.
TEST_F(ViewerFlow, LinkAtTheReportsNameIsReplacedByTheReport) {
  TempFolder outside;
  const std::string kept = "someone's file, not a report\r\n";
  WriteBytes(outside / "file", kept);
  for (const std::string& target : {outside / "file", std::string("/dev/full")}) {
    SCOPED_TRACE(target);
    opened.clear();
    Choose("x.css", ReadBytes(kData / "sample.css"));
    const std::filesystem::path report = answer + ".html";
    std::filesystem::remove(report);
    std::filesystem::create_symlink(target, report);
    EXPECT_EQ(ViewProfile(), 0);
    EXPECT_EQ(std::filesystem::symlink_status(report).type(), std::filesystem::file_type::regular);
    EXPECT_EQ(ReadBytes(report), ReadBytes(kData / "sample.css.html"));
    EXPECT_EQ(opened, std::vector<std::string>{FileURL(report)});
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"x.css", "x.css.html"}));
  }
  EXPECT_EQ(ReadBytes(outside / "file"), kept);
  EXPECT_EQ(outside.Entries(), std::vector<std::string>{"file"});
}

}  // namespace
}  // namespace vantorin
