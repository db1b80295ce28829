/// @brief The user and test name dialog: its change counters, the names it
/// keeps, and the ways it ends.
#include "bench/name_dialog.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "bench/app_state.hpp"
#include "bench/profile.hpp"
#include "platform/events.hpp"
#include "platform/testing.hpp"
#include "tests/bench/dialog_harness.hpp"

namespace vantorin {
namespace {

using namespace testing;

const QString kCaption = "User Name And Test Name ( Min. 4 + 4 characters )";

// Looked up again on every call, so this helper and the ones below give null while the dialog is
// not shown.
QWidget* Dialog() { return FindWindow(kCaption); }
/// The fields and the button by the names a screen reader reads for them.
QLineEdit* Field(const char* name) { return Named<QLineEdit>(Dialog(), name); }
QAbstractButton* Ok() { return Named<QAbstractButton>(Dialog(), "OK"); }

// These are the accessible names the fields are found by.
constexpr const char* kUser = "User Name";
constexpr const char* kTest = "Test Name";
// Type enters text as typed input, Paste puts it on the clipboard and presses Ctrl+V (one change
// for the whole paste), and EraseAll presses Backspace until the field is empty, each press being
// one change.
enum class Edit { Type, Paste, EraseAll };

/// One user edit, and whether OK is enabled once the dialog has seen it.
struct EditStep {
  const char* field;
  Edit edit;
  // The text to type or paste; EraseAll ignores it.
  QString text;
  // Whether OK is expected to be enabled after this edit.
  bool okAfter;
};
struct CountCase {
  const char* name;
  std::vector<EditStep> steps;
  // The userName and testName the dialog is expected to leave behind.
  std::string user, test;
};

// The ASSERT returns only from Apply, so a missing field fails this step and the script goes on.
void Apply(const EditStep& step) {
  QLineEdit* field = Field(step.field);
  ASSERT_NE(field, nullptr);
  switch (step.edit) {
    case Edit::Type:
      Type(field, step.text);
      break;
    case Edit::Paste:
      // The paste goes through the system clipboard, so it counts as one edit however long the
      // text is.
      QApplication::clipboard()->setText(step.text);
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
      break;
    case Edit::EraseAll:
      while (!field->text().isEmpty()) QTest::keyClick(field, Qt::Key_Backspace);
      break;
  }
}

// Makes gtest print a failing case by its name.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class NameDialogCountTest : public DialogTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(NameDialogCountTest, OkFollowsTheChangesOfBothFields) {
  const CountCase& c = GetParam();
  // The first step checks the starting state: OK disabled and both fields empty.
  std::vector<Step> script{{kCaption, [] {
                              ASSERT_NE(Ok(), nullptr);
                              EXPECT_FALSE(Ok()->isEnabled());
                              EXPECT_EQ(Field(kUser)->text(), "");
                              EXPECT_EQ(Field(kTest)->text(), "");
                            }}};
  // Each edit gets two steps, because a step runs only after the events queued before it, so the
  // check sees what the edit's keys did; the lambdas hold c by reference, and it lasts for the
  // whole test, and i by value.
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    script.push_back({kCaption, [&c, i] { Apply(c.steps[i]); }});
    script.push_back({kCaption, [&c, i] { EXPECT_EQ(Ok()->isEnabled(), c.steps[i].okAfter) << "after step " << i; }});
  }
  // The last step ends the dialog with OK when it is enabled, and otherwise with the close box, so
  // the loop always returns.
  script.push_back({kCaption, [] {
                      if (Ok()->isEnabled())
                        Click(Ok());
                      else
                        CloseBox(Dialog());
                    }});
  Script(std::move(script));
  UserTestDialog();
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(userName, c.user);
  EXPECT_EQ(testName, c.test);
}

// From these cases, OK turns on once each field has had four changes: in the first, "abc" brings
// the user field to three and "xyzw" the test field to four, so the user field's "d" is the fourth
// change of the field that reached four later.
INSTANTIATE_TEST_SUITE_P(Cases, NameDialogCountTest,
                         ::testing::Values(CountCase{"FourthChangeOfTheLaterField",
                                                     {{kUser, Edit::Type, "abc", false},
                                                      {kTest, Edit::Type, "xyz", false},
                                                      {kTest, Edit::Type, "w", false},
                                                      {kUser, Edit::Type, "d", true}},
                                                     "abcd",
                                                     "xyzw"},
                                           CountCase{"PasteCountsOnce",
                                                     {{kUser, Edit::Paste, "Quendrel the long-named tester", false},
                                                      {kTest, Edit::Type, "test", false},
                                                      {kUser, Edit::Type, "xy", false},
                                                      {kUser, Edit::Type, "z", true}},
                                                     "Quendrel the long-named testerxyz",
                                                     "test"},
                                           CountCase{"EmptiedFieldStillCounts",
                                                     {{kUser, Edit::Type, "abcd", false},
                                                      {kUser, Edit::EraseAll, "", false},
                                                      {kTest, Edit::Type, "test", true}},
                                                     "",
                                                     "test"},
                                           // Refused characters (beyond what a byte holds) are no change.
                                           CountCase{"RefusedCharactersAreNoChange",
                                                     {{kUser, Edit::Type, QString::fromUtf8("ab\u65E5c"), false},
                                                      {kUser, Edit::Paste, QString::fromUtf8("Zo\u00EB\u65E5x"), false},
                                                      {kTest, Edit::Type, "test", false},
                                                      {kUser, Edit::Type, QString::fromUtf8("\u8A9Ed"), true}},
                                                     "abcd",
                                                     "test"},
                                           // A paste stops where the field is full: the longest name
                                           // that the profile's size bound allows for.
                                           CountCase{"NamesStopAtTheLongestAProfileHolds",
                                                     {{kUser, Edit::Type, "abc", false},
                                                      {kTest, Edit::Type, "xyz", false},
                                                      {kUser, Edit::Paste, QString(2 * kNameMaxBytes, QChar(0xE9)), false},
                                                      {kTest, Edit::Paste, QString(2 * kNameMaxBytes, 't'), true}},
                                                     "abc" + std::string(kNameMaxBytes - 3, '\xE9'),
                                                     "xyz" + std::string(kNameMaxBytes - 3, 't')},
                                           CountCase{"OkStaysEnabled",
                                                     {{kUser, Edit::Type, "user", false},
                                                      {kTest, Edit::Type, "test", true},
                                                      {kTest, Edit::EraseAll, "", true}},
                                                     "user",
                                                     ""}),
                         [](const auto& param) { return std::string(param.param.name); });

using NameDialogTest = DialogTest;

// A fresh dialog starts with empty fields even when names are stored. A close box ends it without
// OK, yet a field that was changed still passes on its text, here after only two changes, while an
// unchanged field leaves the stored name alone.
TEST_F(NameDialogTest, NamesLastFromSaveToSaveAndFieldsStartEmpty) {
  Script({{kCaption, [] { Type(Field(kUser), "Quendrel"); }},
          {kCaption, [] { Type(Field(kTest), "first"); }},
          {kCaption, [] { Click(Ok()); }}});
  UserTestDialog();
  EXPECT_EQ(userName, "Quendrel");
  EXPECT_EQ(testName, "first");

  // Closed at once: both names stay.
  Script({{kCaption, [] {
             EXPECT_EQ(Field(kUser)->text(), "");
             EXPECT_EQ(Field(kTest)->text(), "");
             CloseBox(Dialog());
           }}});
  UserTestDialog();
  EXPECT_EQ(userName, "Quendrel");
  EXPECT_EQ(testName, "first");

  // Closed after two changes of the test field: only that name follows it.
  Script({{kCaption, [] { Type(Field(kTest), "2n"); }}, {kCaption, [] { CloseBox(Dialog()); }}});
  UserTestDialog();
  EXPECT_EQ(userName, "Quendrel");
  EXPECT_EQ(testName, "2n");
}

// The tick and the Save action are posted and the typing is done in one step; the second step
// finding the dialog still open shows that these events were dropped.
TEST_F(NameDialogTest, MainWindowCloseBoxEndsOnlyTheDialog) {
  const int before = TopLevelCount();
  Script({{kCaption,
           [] {
             platform::PostEvent(platform::EVENT_TIMERTICK, tickTimer);
             platform::PostEvent(platform::EVENT_GADGETACTION, saveButton);
             Type(Field(kUser), "ab");
           }},
          {kCaption, [] {
             // Still open: ticks and main-window buttons are dropped.
             CloseBox(platform::testing::GadgetWidget(mainWindow));
           }}});
  UserTestDialog();
  EXPECT_TRUE(ScriptDone());
  // The user field was changed, so even an ending through the main window's close box passes "ab"
  // on.
  EXPECT_EQ(userName, "ab");
  EXPECT_EQ(platform::QueuedEvents(), 0) << "the close event is used up";
  EXPECT_EQ(TopLevelCount(), before) << "the dialog is freed";
  EXPECT_TRUE(platform::testing::GadgetWidget(mainWindow)->isVisible());
}

}  // namespace
}  // namespace vantorin
