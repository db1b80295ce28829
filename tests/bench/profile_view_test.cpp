/// @brief The profile view: what it shows for good, altered, short, long,
/// unreadable, missing, named-pipe and huge profiles, and how it ends.
#include "bench/profile_view.hpp"

#include <sys/stat.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <optional>

#include "bench/app_state.hpp"
#include "platform/events.hpp"
#include "platform/testing.hpp"
#include "tests/bench/dialog_harness.hpp"
#include "tests/support/deadline.hpp"
#include "tests/support/files.hpp"

namespace vantorin {
namespace {

using namespace testing;

const QString kPrefix = "Vantorin View  -  Test Name  << ";

/// A profile as Save writes it, in plain lines.
std::vector<std::string> GoodLines() {
  // Each info value has blanks at both ends, so a view that trimmed its text would fail the row
  // comparison.
  std::vector<std::string> lines;
  for (int i = 1; i <= 13; ++i) lines.push_back("  info " + std::to_string(i) + " ");
  lines[3] = "Debian GNU/Linux 12 (bookworm), kernel 6.1.0-13-amd64, a value longer than its field";
  // The check line is the code sum of the time line; for "00:01:02:03" that is eight digits (8 ×
  // 48 + 6 = 390) plus three colons (3 × 58 = 174), which gives "564".
  lines.insert(lines.end(), {"00:01:02:03", "48", "user name", "test name", CodeSumText("00:01:02:03")});
  return lines;
}

// Cases are built positionally in the instantiation below, so the order of these fields decides
// which value each case sets.
struct ViewCase {
  const char* name;
  /// The file's plain lines; none: the requester is cancelled or answers a
  /// file that is not there.
  std::optional<std::vector<std::string>> lines;
  bool cancelled = false;
  bool invalid = false;
  // The test name that the caption should show; it is empty whenever the view ends up empty.
  QString captionName;
  // True closes the view by its own window; false closes it through the main window's gadget. Both
  // ways must free the view.
  bool closeOwnBox = false;
  /// Where the file lies, below the current folder.
  const char* where = "data/profile.css";
  /// The file is a named pipe that nothing writes to.
  bool pipe = false;
  /// The file is this many NUL bytes, on no disk (a sparse file).
  std::uintmax_t sparseSize = 0;
};

std::vector<std::string> With(std::vector<std::string> lines, std::size_t line, const std::string& text) {
  lines[line - 1] = text;
  return lines;
}
// 468 lines in all; the view must use the first 18 and still pass the check.
std::vector<std::string> Longer() {
  std::vector<std::string> lines = GoodLines();
  for (int i = 0; i < 450; ++i) lines.push_back("extra " + std::to_string(i));
  return lines;
}
// 17 lines: the check line is gone, so the profile must fail.
std::vector<std::string> Shorter() {
  std::vector<std::string> lines = GoodLines();
  lines.pop_back();
  return lines;
}

// Gives each parameter its case name in gtest's failure messages.
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class ProfileViewTest : public DialogTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ProfileViewTest, ShowsTheProfileOrAnEmptyViewWithItsCaption) {
  const ViewCase& c = GetParam();
  const std::filesystem::path path = folder_ / c.where;
  std::filesystem::create_directories(path.parent_path());
  if (c.lines) WriteEncipheredFile(path, *c.lines);
  if (c.pipe) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  }
  // An empty file resized to the size reads back as that many NUL bytes without taking disk space.
  if (c.sparseSize != 0) {
    WriteBytes(path, "");
    std::filesystem::resize_file(path, c.sparseSize);
  }
  std::optional<platform::testing::FileRequest> asked;
  platform::testing::SetRequestFileAnswer([&](const platform::testing::FileRequest& request) {
    asked = request;
    return c.cancelled ? std::string() : path.string();
  });
  // The view's window must be gone again once LoadProfile returns, which is compared with this
  // count at the end.
  const int before = TopLevelCount();

  std::vector<Step> script;
  if (c.invalid) {
    // An invalid profile shows its box over a view that is already open but still has the bare
    // caption; the first button dismisses the box.
    script.push_back({"Invalid Profile", [] {
                        QWidget* view = FindWindow("Vantorin View");
                        ASSERT_NE(view, nullptr) << "the view is open beneath the box";
                        EXPECT_EQ(view->windowTitle(), "Vantorin View") << "the caption comes after the box";
                        Click(ChildrenInOrder<QAbstractButton>(FindWindow("Invalid Profile")).at(0));
                      }});
  }
  script.push_back({kPrefix, [&c] {
                      ASSERT_EQ(FindWindow("Invalid Profile"), nullptr);
                      QWidget* view = FindWindow(kPrefix);
                      EXPECT_EQ(view->windowTitle(), kPrefix + c.captionName + " >>");
                      auto fields = ChildrenInOrder<QLineEdit>(view);
                      ASSERT_EQ(fields.size(), 16u);
                      // A cancelled, unreadable or failing profile leaves all 16 fields empty, so
                      // 18 empty lines are expected instead.
                      const bool filled = c.lines && !c.invalid && !c.cancelled;
                      const std::vector<std::string> lines = filled ? *c.lines : std::vector<std::string>(18);
                      for (std::size_t row = 0; row < 13; ++row)
                        EXPECT_EQ(fields[row]->text().toStdString(), lines[row]) << row;
                      EXPECT_EQ(fields[3]->cursorPosition(), 0) << "a long value shows from its start";
                      const std::pair<const char*, std::size_t> named[] = {
                          {"Graphics Board", 0}, {"Cache L2 Size", 12},  {"Elapsed time", 13},
                          {"Vantorin Level", 14}, {"User Name", 15}};
                      for (const auto& [name, line] : named) {
                        QLineEdit* field = Named<QLineEdit>(view, name);
                        ASSERT_NE(field, nullptr) << name;
                        EXPECT_EQ(field->text().toStdString(), lines[line]) << name;
                      }
                      CloseBox(c.closeOwnBox ? view : platform::testing::GadgetWidget(mainWindow));
                    }});
  Script(std::move(script));
  {
    // A pipe that the view waited on would hang the suite.
    const Deadline bound(60, "the profile view");
    // A Deadline of 60 seconds fails the run instead of hanging it if the view blocks, for example
    // on the named pipe.
    LoadProfile();
  }
  // Resetting the answer stops later tests from reaching this case's captured path.
  platform::testing::SetRequestFileAnswer(nullptr);

  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(platform::QueuedEvents(), 0);
  EXPECT_EQ(TopLevelCount(), before) << "the view is freed";
  ASSERT_TRUE(asked.has_value());
  EXPECT_EQ(asked->title, "Profile Load");
  EXPECT_EQ(asked->filters, "DB file:css;All Files:*");
  EXPECT_FALSE(asked->save);
  // The initial path is passed on with a backslash, as the requester receives it.
  EXPECT_EQ(asked->initialPath, "data\\");
}

// CheckWithLeadingZero holds the right sum, 564, written as "0564", and must still fail.
// EmptyTimeLineWithCheckZero passes because an empty time line sums to 0. The name generator uses
// each case's name, so names must stay unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfileViewTest,
    ::testing::Values(
        ViewCase{"Good", GoodLines(), false, false, "test name", true},
        // "\\" is an ordinary character of a Linux path from the requester.
        ViewCase{"BackslashInFolderAndFileName", GoodLines(), false, false, "test name", false,
                 "back\\slash dir/back\\slash x.css"},
        ViewCase{"OtherUserStillPasses", With(GoodLines(), 16, "someone else"), false, false, "test name"},
        ViewCase{"ChangedTimeLine", With(GoodLines(), 14, "00:01:02:04"), false, true, "test name"},
        ViewCase{"CheckWithLeadingZero", With(GoodLines(), 18, "0564"), false, true, "test name"},
        ViewCase{"EmptyTimeLineWithCheckZero", With(With(GoodLines(), 14, ""), 18, "0"), false, false, "test name"},
        ViewCase{"LinesBeyondEighteenIgnored", Longer(), false, false, "test name"},
        ViewCase{"SeventeenLines", Shorter(), false, true, "test name"},
        ViewCase{"UnreadableFile", std::nullopt, false, true, ""},
        // Never opened for reading, so nothing waits for a writer.
        ViewCase{"NamedPipe", std::nullopt, false, true, "", false, "data/profile.css", true},
        // Larger than any profile: refused unread.
        ViewCase{"HugeFile", std::nullopt, false, true, "", false, "data/huge.css", false, 300'000'000},
        ViewCase{"Cancelled", GoodLines(), true, false, "", true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vantorin
