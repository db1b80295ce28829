/// @brief Save: the written profile, the names it is saved under, and a
/// folder it cannot write into.
#include "bench/save_profile.hpp"

#include <QAbstractButton>
#include <QLineEdit>
#include <cctype>
#include <filesystem>

#include "bench/app_state.hpp"
#include "bench/profile_view.hpp"
#include "platform/gui.hpp"
#include "platform/testing.hpp"
#include "tests/bench/dialog_harness.hpp"

namespace vantorin {
namespace {

using namespace testing;
namespace fs = std::filesystem;

const QString kNameDialog = "User Name And Test Name";

QLineEdit* NameField(int index) {
  auto fields = ChildrenInOrder<QLineEdit>(FindWindow(kNameDialog));
  return fields.size() == 2 ? fields[static_cast<std::size_t>(index)] : nullptr;
}
QAbstractButton* OnlyButton(QWidget* window) {
  auto buttons = ChildrenInOrder<QAbstractButton>(window);
  return buttons.size() == 1 ? buttons[0] : nullptr;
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

/// The files of a folder, by name.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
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

TEST_F(SaveProfileTest, SavedProfileHoldsItsEighteenLinesAndShowsInTheView) {
  Script({{kNameDialog, [] { Type(NameField(0), "Quendrel"); }},
          {kNameDialog, [] { Type(NameField(1), "nightly run"); }},
          {kNameDialog, [] { Click(OnlyButton(FindWindow(kNameDialog))); }}});
  SaveProfile();
  ASSERT_TRUE(ScriptDone());

  const std::vector<std::string> files = FilesIn("data");
  ASSERT_EQ(files.size(), 1u) << "the temporary file is gone";
  EXPECT_TRUE(IsStampedProfile(files[0], "Quendrel_nightly run__")) << files[0];
  const fs::path profile = folder_ / "data" / files[0];
  const std::vector<std::string> expected = ExpectedLines("Quendrel", "nightly run");
  EXPECT_EQ(DecipheredLines(profile), expected);
  std::uintmax_t plainSize = 0;
  for (const std::string& line : expected) plainSize += line.size() + 2;
  EXPECT_EQ(fs::file_size(profile), plainSize) << "each line keeps its length";
  EXPECT_EQ(platform::GadgetText(saveButton), "Save");
  EXPECT_TRUE(platform::testing::GadgetWidget(saveButton)->isEnabled()) << "the same result can be saved again";

  platform::testing::SetRequestFileAnswer([&](const platform::testing::FileRequest&) { return profile.string(); });
  Script({{"Vantorin View  -  Test Name", [&] {
             QWidget* view = FindWindow("Vantorin View");
             EXPECT_EQ(view->windowTitle(), "Vantorin View  -  Test Name  << nightly run >>");
             auto fields = ChildrenInOrder<QLineEdit>(view);
             ASSERT_EQ(fields.size(), 16u);
             for (std::size_t row = 0; row < 13; ++row)
               EXPECT_EQ(fields[row]->text(), QString::fromLatin1(expected[row].c_str()));
             EXPECT_EQ(fields[13]->text(), "4");
             EXPECT_EQ(fields[14]->text(), "Quendrel");
             EXPECT_EQ(fields[15]->text(), "01:02:03:45");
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
  const std::vector<std::string> files = FilesIn("data");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(IsStampedProfile(files[0], ".._up___")) << files[0];
  EXPECT_EQ(DecipheredLines(folder_ / "data" / files[0]), ExpectedLines("../up", ""));
  EXPECT_EQ(FilesIn(folder_), std::vector<std::string>{"data"});
}

TEST_F(SaveProfileTest, MissingDataFolderIsReportedAndNothingIsWritten) {
  fs::remove(folder_ / "data");
  Script({{kNameDialog, [] { CloseBox(FindWindow(kNameDialog)); }},
          {"Profile Not Saved", [] {
             QWidget* box = FindWindow("Profile Not Saved");
             const QString message = AreaText(box);
             EXPECT_TRUE(message.contains("\"data\"")) << message.toStdString();
             EXPECT_TRUE(message.contains("No such file or directory")) << message.toStdString();
             EXPECT_EQ(platform::GadgetText(saveButton), "Save") << "no acknowledgement";
             Click(OnlyButton(box));
           }}});
  SaveProfile();
  EXPECT_TRUE(ScriptDone());
  EXPECT_TRUE(FilesIn(folder_).empty());
  EXPECT_EQ(platform::GadgetText(saveButton), "Save");
  EXPECT_TRUE(platform::testing::GadgetWidget(mainWindow)->isVisible());
}

}  // namespace
}  // namespace vantorin
