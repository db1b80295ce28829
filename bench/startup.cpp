/// @brief Vantorin's entry: the start-up order, the event loop with its
/// action table, ending the program and the web pages.
#include "bench/startup.hpp"

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

#include "bench/app_state.hpp"
#include "bench/help_about.hpp"
#include "bench/images/images.hpp"
#include "bench/main_window.hpp"
#include "bench/modal_window.hpp"
#include "bench/profile_view.hpp"
#include "bench/save_profile.hpp"
#include "bench/settings.hpp"
#include "bench/sysinfo_import.hpp"
#include "bench/test_runner.hpp"
#include "bench/verify_window.hpp"
#include "platform/events.hpp"
#include "platform/gui.hpp"
#include "platform/system.hpp"

namespace vantorin {

namespace {

void RequestStop() { stopRequest = kStopRequested; }

/// Gadget actions by source; a source not listed does nothing.
struct Action {
  Gadget** source;
  void (*run)();
  bool onButtonPanel;  // the core and function buttons, out of reach during a test
};
/// The core buttons' starts, one per row of kCoreTests, then the others.
template <std::size_t... Row>
constexpr auto MakeActions(std::index_sequence<Row...>) {
  return std::array{
      Action{&coreButtons[Row], StartCoreTest<Row>, true}...,
      Action{&stopButton, RequestStop, false},         Action{&publishButton, OpenResultsPage, true},
      Action{&updatesButton, OpenUpdatePage, true},    Action{&donateButton, OpenDonationPage, true},
      Action{&verifyButton, OpenVerifyWindow, true},   Action{&loadButton, LoadProfile, true},
      Action{&saveButton, SaveProfile, true},          Action{&helpButton, ShowHelp, true},
      Action{&aboutButton, ShowAbout, true},
  };
}
constexpr auto kActions = MakeActions(std::make_index_sequence<kCoreTests.size()>{});

/// Hiding the button panel keeps new clicks from a running test, but not the
/// clicks that Qt took while it still showed (in a pump of Save's flashes, or
/// in one batch with the click that started the test): they wait in the queue
/// behind the start. Run, a second start would put two workers into each
/// kernel instance of the running test and turn sound cores red.
bool Dropped(const Action& action) { return action.onButtonPanel && TestInProgress(); }

/// Opens a page in the browser; when no program could show it, a box names
/// its address. The windows stay drawn while the opener is waited for, and
/// clicks made meanwhile stay queued.
void OpenWebPage(const char* path) {
  const std::string address = WebPageAddress(path);
  if (!platform::OpenURL(address, platform::PollWindowMessages))
    ShowMessageBox("Page Not Shown", "No program could show the page:\r" + address);
}

void PumpTimes(int times) {
  for (int i = 0; i < times; ++i) platform::Pump();
}

}  // namespace

void OpenResultsPage() { OpenWebPage(kResultsPagePath); }
void OpenUpdatePage() { OpenWebPage(kUpdatePagePath); }
void OpenDonationPage() { OpenWebPage(kDonationPagePath); }

void QuitProgram() { std::_Exit(0); }

void StartUp() {
  using namespace platform;
  RegisterImages();
  InitGui();
  PumpTimes(5);
  infoLines.fill({});
  infoDisplay.fill({});
  infoValues.fill({});
  Pump();
  smallFont = LoadGuiFont("Tahoma", 7);
  boldFont = LoadGuiFont("Tahoma", 10, true);
  timeFont = LoadGuiFont("Tahoma", 40);
  Pump();
  // No graphics driver and no polled input: the program draws nothing of its
  // own and reads no polled input.
  Pump();
  ShowSplash();
  BuildVerifyWindow();
  SetMainWindowFont();
  Pump();
  // Deletes the file of an earlier run before it looks for one, and the
  // file it read right after, with the other programs of this folder kept out.
  ImportSystemInfoAtStartUp();
  Pump();
  BuildMainWindow();
}

void HandleEvent() {
  using namespace platform;
  switch (EventID()) {
    case EVENT_WINDOWCLOSE:
      if (EventSource() == mainWindow) QuitProgram();
      if (EventSource() == verifyWindow) CloseVerifyWindow(verifyWindow);
      break;
    case EVENT_TIMERTICK:
      HandleTimerTick();
      break;
    case EVENT_GADGETACTION:
      for (const Action& action : kActions) {
        if (EventSource() == *action.source) {
          if (!Dropped(action)) action.run();
          break;
        }
      }
      break;
    default:
      break;
  }
}

void BenchmarkMain() {
  platform::InstallExceptionHandler();
  StartUp();
  for (;;) {
    platform::WaitEvent();
    HandleEvent();
  }
}

}  // namespace vantorin
