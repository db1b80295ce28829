/// @brief Driving the benchmark's modal dialogs from tests: steps that run
/// inside a dialog's wait loop, finding its widgets, and a scratch current
/// folder for the files a dialog writes or reads.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vantorin::testing {

/// A step of a Script: it runs once the window whose caption starts with
/// `waitFor` is shown and the loop has taken every event queued before it,
/// so that it sees what the previous step's clicks and keys have done.
struct Step {
  QString waitFor;
  std::function<void()> act;
};
/// Queues steps for the next modal loops; they run from inside the loops'
/// waits (or any pump), one after the other. Until FinishScript, a watchdog
/// ends the process when a dialog is left waiting for ever (a step failed).
void Script(std::vector<Step> steps);
/// True once every queued step has run.
bool ScriptDone();
/// Stops the watchdog and drops steps that never ran; true when none was left.
bool FinishScript();
/// Scripts the "User Name And Test Name" dialog as a user fills it in: types
/// the names into their fields, then presses OK.
void ScriptNameDialog(const QString& user, const QString& test);

/// The visible top-level window whose caption starts with the text, or null.
QWidget* FindWindow(const QString& captionStart);
/// The window's widgets of one kind, top to bottom, then left to right.
template <typename W>
std::vector<W*> ChildrenInOrder(QWidget* window);
/// The window's widget of that kind whose accessible name (and so object
/// name) is `name`; null when there is none or the names differ.
template <typename W>
W* Named(QWidget* window, const QString& name);
/// What the user does: click, type into a field, use a window's close box.
void Click(QWidget* widget);
void Type(QWidget* widget, const QString& text);
void CloseBox(QWidget* window);
/// A text area's whole text, line breaks as "\n".
QString AreaText(QWidget* window);
/// Number of top-level widgets that still exist, freed ones excluded.
int TopLevelCount();

/// Writes the lines as a profile file: each enciphered, each ending in CR LF.
void WriteEncipheredFile(const std::filesystem::path& path, const std::vector<std::string>& plainLines);
/// A profile file's lines (split at CR LF), each deciphered.
std::vector<std::string> DecipheredLines(const std::filesystem::path& path);
/// The decimal sum of a text's character codes.
std::string CodeSumText(const std::string& text);

/// Every dialog test: the GUI with the embedded pictures and the start-up
/// fonts, a stand-in main window with a Save button, an empty event queue,
/// empty names, and a fresh current folder (with "data" unless a test removes
/// it).
class DialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path folder_;

 private:
  std::filesystem::path oldFolder_;
};

template <typename W>
std::vector<W*> ChildrenInOrder(QWidget* window) {
  std::vector<W*> found;
  if (window == nullptr) return found;
  for (W* child : window->findChildren<W*>()) found.push_back(child);
  std::stable_sort(found.begin(), found.end(), [window](W* a, W* b) {
    const QPoint pa = a->mapTo(window, QPoint(0, 0));
    const QPoint pb = b->mapTo(window, QPoint(0, 0));
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
  });
  return found;
}

template <typename W>
W* Named(QWidget* window, const QString& name) {
  if (window == nullptr) return nullptr;
  W* found = window->findChild<W*>(name);
  if (found == nullptr || found->accessibleName() != name) return nullptr;
  return found;
}

}  // namespace vantorin::testing
