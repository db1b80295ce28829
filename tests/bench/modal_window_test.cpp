/// @brief The modal windows belong to the window they were opened from, so
/// that a window manager keeps them above it.
#include <QAbstractButton>
#include <QWindow>
#include <filesystem>
#include <fstream>

#include "bench/app_state.hpp"
#include "bench/help_about.hpp"
#include "bench/profile_view.hpp"
#include "platform/testing.hpp"
#include "tests/bench/dialog_harness.hpp"

namespace vantorin {
namespace {

using namespace testing;

using ModalWindowTest = DialogTest;

// Owner means the transient parent of the widget's native window; steps run only once a window is
// shown, so windowHandle is in place by then.
QWindow* OwnerOf(QWidget* window) { return window->windowHandle()->transientParent(); }
QWindow* MainWindow() { return platform::testing::GadgetWidget(mainWindow)->windowHandle(); }

TEST_F(ModalWindowTest, HelpStaysAboveTheMainWindow) {
  // "HELP" is a caption start that only the help window matches here.
  Script({{"HELP", [] {
             QWidget* help = FindWindow("HELP");
             EXPECT_EQ(OwnerOf(help), MainWindow());
             Click(ChildrenInOrder<QAbstractButton>(help).at(0));
           }}});
  ShowHelp();
  EXPECT_TRUE(ScriptDone());
}

TEST_F(ModalWindowTest, TheInvalidProfileBoxStaysAboveTheViewAndTheViewAboveTheMainWindow) {
  // DialogTest's fresh folder has "data", so the file lands there; its text is not a profile, so
  // the load shows the "Invalid Profile" box on top of the view.
  std::ofstream(folder_ / "data" / "broken.css") << "not a profile\n";
  platform::testing::SetRequestFileAnswer(
      [this](const platform::testing::FileRequest&) { return (folder_ / "data" / "broken.css").string(); });
  // Two steps: the box is checked and dismissed first, then the view that opened it is closed, so
  // LoadProfile can return.
  Script({{"Invalid Profile",
           [] {
             QWidget* box = FindWindow("Invalid Profile");
             QWidget* view = FindWindow("Vantorin View");
             ASSERT_NE(view, nullptr);
             // The chain is box owned by view and view owned by main window, so each stays above
             // the window it came from.
             EXPECT_EQ(OwnerOf(box), view->windowHandle());
             EXPECT_EQ(OwnerOf(view), MainWindow());
             Click(ChildrenInOrder<QAbstractButton>(box).at(0));
           }},
          {"Vantorin View  -", [] { CloseBox(FindWindow("Vantorin View")); }}});
  LoadProfile();
  // The answer is cleared once LoadProfile returns, so no later request gets the broken file.
  platform::testing::SetRequestFileAnswer(nullptr);
  EXPECT_TRUE(ScriptDone());
}

}  // namespace
}  // namespace vantorin
