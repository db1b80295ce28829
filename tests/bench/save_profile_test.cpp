/// @brief Save: the written profile, the names it is saved under, a folder
/// it cannot write into, a profile that cannot be flushed to the disk, and a
/// plain copy that cannot be removed.
#include "bench/save_profile.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <map>
#include <sstream>

#include "bench/app_state.hpp"
#include "bench/profile.hpp"
#include "bench/profile_view.hpp"
#include "bench/testing.hpp"
#include "platform/gui.hpp"
#include "platform/streams.hpp"
#include "platform/system.hpp"
#include "platform/testing.hpp"
#include "platform/text.hpp"
#include "tests/bench/dialog_harness.hpp"
#include "tests/support/files.hpp"

namespace vantorin {
namespace {

using namespace testing;
namespace fs = std::filesystem;

const QString kNameDialog = "User Name And Test Name";

QAbstractButton* OnlyButton(QWidget* window) {
  auto buttons = ChildrenInOrder<QAbstractButton>(window);
  return buttons.size() == 1 ? buttons[0] : nullptr;
}

/// Answers a box as a keyboard user does: Space on the control that has the
/// focus, which is to be the box's OK button from the start.
void PressSpaceOnOk(QWidget* box) {
  QAbstractButton* ok = OnlyButton(box);
  ASSERT_NE(ok, nullptr);
  // The window system activates the box in its own time.
  if (!QTest::qWaitFor([ok] { return QApplication::focusWidget() == ok; }, 20000)) {
    QWidget* focus = QApplication::focusWidget();
    ADD_FAILURE() << "the focus is on " << (focus ? focus->metaObject()->className() : "nothing") << ", not on OK";
    Click(ok);
    return;
  }
  QTest::keyClick(ok, Qt::Key_Space);
}

/// True when the name is the prefix followed by a stamp and ".css":
/// "14 Dec 2026_05_52_02.css" (9 a digit, A an upper-case, a a lower-case letter).
bool IsStampedProfile(const std::string& name, const std::string& prefix) {
  const std::string shape = "99 Aaa 9999_99_99_99.css";
  if (name.size() != prefix.size() + shape.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[prefix.size() + i]);
    const bool fits = shape[i] == '9'   ? std::isdigit(c) != 0
                      : shape[i] == 'A' ? std::isupper(c) != 0
                      : shape[i] == 'a' ? std::islower(c) != 0
                                        : c == static_cast<unsigned char>(shape[i]);
    if (!fits) return false;
  }
  return true;
}

/// The local date and time of `t` as the clock gives them to a save: the
/// POSIX locale's formats.
platform::DateAndTime LocalDateAndTime(std::time_t t) {
  std::tm local{};
  ::localtime_r(&t, &local);
  std::ostringstream date, time;
  date.imbue(std::locale::classic());
  time.imbue(std::locale::classic());
  date << std::put_time(&local, "%d %b %Y");
  time << std::put_time(&local, "%H:%M:%S");
  return {date.str(), time.str()};
}

/// Every file in `data` with its bytes.
std::map<std::string, std::string> DataFiles() {
  std::map<std::string, std::string> files;
  for (const std::string& name : EntriesIn("data")) files[name] = ReadBytes(fs::path("data") / name);
  return files;
}

class SaveProfileTest : public DialogTest {
 protected:
  /// The state a completed 4-core test of 1 h 2 min 3.45 s leaves.
  void SetUp() override {
    DialogTest::SetUp();
    for (int i = 1; i <= 13; ++i) infoValues[static_cast<std::size_t>(i)] = "value " + std::to_string(i);
    infoValues[9] = "Processor \xe9\xff 3.2 GHz";  // Latin-1 codes go through unchanged
    infoValues[12] = "";                           // a key the tool did not write
    elapsedMs = 3723456;
    lastCores = 4;
    platform::EnableGadget(saveButton);
  }
  std::vector<std::string> ExpectedLines(const std::string& user, const std::string& test) const {
    std::vector<std::string> lines(infoValues.begin() + 1, infoValues.begin() + 14);
    lines.insert(lines.end(), {"01:02:03:45", "4", user, test, CodeSumText("01:02:03:45")});
    return lines;
  }
};

// Names as a real user types them: Latin-1 letters are kept one byte per
// character in the profile and written in UTF-8 into the file name; a
// character beyond Latin-1 is refused by the name fields.
TEST_F(SaveProfileTest, SavedProfileHoldsItsEighteenLinesAndShowsInTheView) {
  ScriptNameDialog(QString::fromUtf8("José Müller"), QString::fromUtf8("grüße ærø 日本 ok"));
  SaveProfile();
  ASSERT_TRUE(ScriptDone());

  const std::string user = "Jos\xE9 M\xFCller";
  const std::string test = "gr\xFC\xDF" "e \xE6r\xF8  ok";
  const std::vector<std::string> files = EntriesIn("data");
  ASSERT_EQ(files.size(), 1u) << "the temporary file is gone";
  EXPECT_TRUE(IsStampedProfile(files[0], platform::Utf8FromLatin1(user + "_" + test + "__"))) << files[0];
  // Valid UTF-8: the name Qt (and so the requester) lists opens that file.
  const QStringList listed = QDir("data").entryList(QDir::Files);
  ASSERT_EQ(listed.size(), 1);
  EXPECT_EQ(listed[0].toUtf8().toStdString(), files[0]);
  EXPECT_TRUE(listed[0].startsWith(QString::fromUtf8("José Müller_grüße ærø  ok__")));
  const fs::path profile = folder_ / "data" / files[0];
  const std::vector<std::string> expected = ExpectedLines(user, test);
  EXPECT_EQ(DecipheredLines(profile), expected);
  std::uintmax_t plainSize = 0;
  for (const std::string& line : expected) plainSize += line.size() + 2;
  EXPECT_EQ(fs::file_size(profile), plainSize) << "each line keeps one byte per character";
  EXPECT_EQ(platform::GadgetText(saveButton), "Save");
  EXPECT_TRUE(platform::testing::GadgetWidget(saveButton)->isEnabled()) << "the same result can be saved again";

  platform::testing::SetRequestFileAnswer([&](const platform::testing::FileRequest&) { return profile.string(); });
  Script({{"Vantorin View  -  Test Name", [&] {
             QWidget* view = FindWindow("Vantorin View");
             EXPECT_EQ(view->windowTitle(), QString::fromUtf8("Vantorin View  -  Test Name  << grüße ærø  ok >>"));
             auto fields = ChildrenInOrder<QLineEdit>(view);
             ASSERT_EQ(fields.size(), 16u);
             for (std::size_t row = 0; row < 13; ++row)
               EXPECT_EQ(fields[row]->text(), QString::fromLatin1(expected[row].c_str()));
             EXPECT_EQ(Named<QLineEdit>(view, "Vantorin Level")->text(), "4");
             EXPECT_EQ(Named<QLineEdit>(view, "User Name")->text(), QString::fromUtf8("José Müller"));
             EXPECT_EQ(Named<QLineEdit>(view, "Elapsed time")->text(), "01:02:03:45");
             CloseBox(view);
           }}});
  LoadProfile();
  platform::testing::SetRequestFileAnswer(nullptr);
  EXPECT_TRUE(ScriptDone());
}

// A field refuses what a byte cannot hold, typed or pasted, so what the
// fields show as OK is pressed is what the profile keeps, letter for letter.
TEST_F(SaveProfileTest, NamesAreSavedExactlyAsTheFieldsShowThem) {
  const QString mixed = QString::fromUtf8("Zo\u00EB\u65E5\u672C\u8A9Ex");
  auto field = [](const char* name) { return Named<QLineEdit>(FindWindow(kNameDialog), name); };
  QString shownUser, shownTest;
  Script({{kNameDialog, [&] {
             QApplication::clipboard()->setText(mixed);
             Type(field("User Name"), mixed);
             QTest::keyClick(field("User Name"), Qt::Key_V, Qt::ControlModifier);
             QTest::keyClick(field("Test Name"), Qt::Key_V, Qt::ControlModifier);
             Type(field("Test Name"), mixed);
           }},
          {kNameDialog, [&] {
             shownUser = field("User Name")->text();
             shownTest = field("Test Name")->text();
             Click(Named<QAbstractButton>(FindWindow(kNameDialog), "OK"));
           }}});
  SaveProfile();
  ASSERT_TRUE(ScriptDone()) << "OK was not enabled";
  EXPECT_EQ(shownUser, QString::fromUtf8("Zo\u00EBx"));
  EXPECT_EQ(shownTest, QString::fromUtf8("Zo\u00EBx"));
  const std::vector<std::string> files = EntriesIn("data");
  ASSERT_EQ(files.size(), 1u);
  const std::vector<std::string> lines = DecipheredLines(folder_ / "data" / files[0]);
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(QString::fromLatin1(lines[15]), shownUser);
  EXPECT_EQ(QString::fromLatin1(lines[16]), shownTest);
}

// Names longer than a file name holds: the profile is saved under a
// shortened name that the Load requester lists, and keeps them whole.
TEST_F(SaveProfileTest, LongNamesSaveUnderAShortenedFileNameAndLoad) {
  const QString user(300, QLatin1Char('a'));
  const QString test(120, QChar(0xE9));
  ScriptNameDialog(user, test);
  SaveProfile();
  ASSERT_TRUE(ScriptDone());

  const std::vector<std::string> files = EntriesIn("data");
  ASSERT_EQ(files.size(), 1u) << "the temporary file is gone";
  EXPECT_LE(files[0].size(), 250u) << "room for the report's \".html\"";
  EXPECT_TRUE(IsStampedProfile(files[0], std::string(112, 'a') + "_" +
                                             platform::Utf8FromLatin1(std::string(55, '\xE9')) + "__"))
      << files[0];
  const QStringList listed = QDir("data").entryList(QDir::Files);
  ASSERT_EQ(listed.size(), 1);
  EXPECT_EQ(listed[0].toUtf8().toStdString(), files[0]);
  const fs::path profile = folder_ / "data" / files[0];
  EXPECT_EQ(DecipheredLines(profile), ExpectedLines(user.toLatin1().toStdString(), test.toLatin1().toStdString()));

  platform::testing::SetRequestFileAnswer([&](const platform::testing::FileRequest&) {
    return (fs::path("data") / listed[0].toStdString()).string();
  });
  Script({{"Vantorin View  -  Test Name", [&] {
             QWidget* view = FindWindow("Vantorin View");
             EXPECT_EQ(view->windowTitle(), "Vantorin View  -  Test Name  << " + test + " >>");
             EXPECT_EQ(Named<QLineEdit>(view, "User Name")->text(), user);
             CloseBox(view);
           }}});
  LoadProfile();
  platform::testing::SetRequestFileAnswer(nullptr);
  EXPECT_TRUE(ScriptDone());
}

TEST_F(SaveProfileTest, DialogClosedAtOnceSavesUnderTheKeptNamesInsideData) {
  userName = "../up";  // names of an earlier save; a folder separator must not leave "data"
  testName = "";
  Script({{kNameDialog, [] { CloseBox(FindWindow(kNameDialog)); }}});
  SaveProfile();
  const std::vector<std::string> files = EntriesIn("data");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(IsStampedProfile(files[0], "_._up___")) << files[0];
  EXPECT_EQ(QDir("data").entryList(QDir::Files).size(), 1) << "not hidden: the Load requester lists it";
  EXPECT_EQ(DecipheredLines(folder_ / "data" / files[0]), ExpectedLines("../up", ""));
  EXPECT_EQ(EntriesIn(folder_), std::vector<std::string>{"data"});
}

// Saves through the dialog closed at once and expects the "Profile Not
// Saved" box naming the folder and the reason, answered by Space, and no
// acknowledgement.
void SaveExpectingNotSaved(const char* reason) {
  Script({{kNameDialog, [] { CloseBox(FindWindow(kNameDialog)); }},
          {"Profile Not Saved", [reason] {
             QWidget* box = FindWindow("Profile Not Saved");
             const QString message = AreaText(box);
             EXPECT_TRUE(message.contains("\"data\"")) << message.toStdString();
             EXPECT_TRUE(message.contains(reason)) << message.toStdString();
             EXPECT_EQ(platform::GadgetText(saveButton), "Save") << "no acknowledgement";
             PressSpaceOnOk(box);
           }}});
  SaveProfile();
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(platform::GadgetText(saveButton), "Save");
  EXPECT_TRUE(platform::testing::GadgetWidget(mainWindow)->isVisible());
}

TEST_F(SaveProfileTest, MissingDataFolderIsReportedAndNothingIsWritten) {
  fs::remove(folder_ / "data");
  SaveExpectingNotSaved("No such file or directory");
  EXPECT_TRUE(EntriesIn(folder_).empty());
}

// A profile that cannot be flushed to the disk is not saved: a power cut
// could leave it empty or missing.
TEST_F(SaveProfileTest, ProfileThatCannotBeFlushedToTheDiskIsNotSaved) {
  platform::testing::SetDiskSync([](const std::string&) {
    errno = EIO;
    return false;
  });
  SaveExpectingNotSaved("Input/output error");
  platform::testing::SetDiskSync(nullptr);
  EXPECT_TRUE(EntriesIn("data").empty()) << "neither the profile nor its plain copy";
}

// Another Vantorin in the same run folder has saved under the same names in
// each second that this save may fall in: its profiles stay byte for byte,
// the box says why instead of the flashes, and Save can be pressed again.
TEST_F(SaveProfileTest, ProfileOfTheSameNamesAndSecondIsKeptAndTheBoxSaysWhy) {
  userName = "Ann";
  testName = "run";
  ProfileValues other;
  other.userName = userName;
  other.testName = testName;
  other.elapsedMs = 1000;
  other.cores = 1;
  std::vector<QString> reasons;
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now; t < now + 4; ++t) {
    const platform::DateAndTime at = LocalDateAndTime(t);
    const SaveResult saved = WriteProfile(kProfileFolder, other, at.date, at.time);
    ASSERT_TRUE(saved.ok) << saved.error;
    reasons.push_back("The folder \"data\" already holds \"" +
                      QString::fromStdString(fs::path(saved.profilePath).filename().string()) +
                      "\" from another save in the same second; it stays as it is. Save again a second later to "
                      "keep this result.");
  }
  const std::map<std::string, std::string> before = DataFiles();

  Script({{kNameDialog, [] { CloseBox(FindWindow(kNameDialog)); }},
          {"Profile Not Saved", [&reasons] {
             QWidget* box = FindWindow("Profile Not Saved");
             const QString message = AreaText(box);
             EXPECT_NE(std::find(reasons.begin(), reasons.end(), message), reasons.end()) << message.toStdString();
             EXPECT_EQ(platform::GadgetText(saveButton), "Save") << "no acknowledgement";
             Click(OnlyButton(box));
           }}});
  SaveProfile();
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(DataFiles(), before);
  EXPECT_EQ(EntriesIn(folder_), std::vector<std::string>{"data"});
  EXPECT_EQ(platform::GadgetText(saveButton), "Save");
  EXPECT_TRUE(platform::testing::GadgetWidget(saveButton)->isEnabled()) << "the user can save again";
}

// Root can always remove a file: a remover that keeps the plain copy stands
// in for a folder that refuses it.
TEST_F(SaveProfileTest, PlainCopyThatStaysIsReportedAsSavedNeverAsNotSaved) {
  testing::SetFileRemover([](const std::string& path) {
    if (path.ends_with(".tmp")) {
      errno = EACCES;
      return false;
    }
    return platform::DeleteFile(path);
  });
  userName = "Jos\xE9";
  testName = "run";
  Script({{kNameDialog, [] { CloseBox(FindWindow(kNameDialog)); }},
          {"Profile", [] {
             EXPECT_EQ(FindWindow("Profile Not Saved"), nullptr);
             QWidget* box = FindWindow("Profile Saved");
             ASSERT_NE(box, nullptr);
             QStringList texts{box->windowTitle(), AreaText(box)};
             for (QLabel* label : ChildrenInOrder<QLabel>(box)) texts << label->text();
             const QString all = texts.join('|');
             EXPECT_FALSE(all.contains("Not Saved", Qt::CaseInsensitive)) << all.toStdString();
             const QString message = AreaText(box);
             EXPECT_TRUE(message.startsWith("The profile is saved")) << message.toStdString();
             EXPECT_TRUE(message.contains(QString::fromUtf8("\"data/José_run__"))) << message.toStdString();
             EXPECT_TRUE(message.contains(".tmp\" cannot be removed: Permission denied")) << message.toStdString();
             PressSpaceOnOk(box);
           }}});
  SaveProfile();
  testing::SetFileRemover(nullptr);
  EXPECT_TRUE(ScriptDone());
  const std::vector<std::string> files = EntriesIn("data");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_TRUE(IsStampedProfile(files[0], "Jos\xC3\xA9_run__")) << files[0];
  EXPECT_TRUE(ProfilePasses(ReadProfile((folder_ / "data" / files[0]).string(), cifratura::Create(kCipherSeed))));
  EXPECT_EQ(files[1], files[0].substr(0, files[0].size() - 3) + "tmp");
  EXPECT_EQ(platform::GadgetText(saveButton), "Save");
}

}  // namespace
}  // namespace vantorin
