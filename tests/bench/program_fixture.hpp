/// @brief Runs Vantorin's start-up once per test program, offscreen, in a
/// temporary current folder holding an earlier run's information file,
/// without the outside tool and with no browser, and drives its event loop
/// from tests.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QPalette>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/app_state.hpp"
#include "bench/startup.hpp"
#include "bench/sysinfo_import.hpp"
#include "bench/test_runner.hpp"
#include "bench/testing.hpp"
#include "platform/events.hpp"
#include "platform/gui.hpp"
#include "platform/system.hpp"
#include "platform/testing.hpp"
#include "platform/win32.hpp"
#include "tests/support/program_setting.hpp"

namespace vantorin::testing {

/// What start-up left behind, kept for the tests of one program.
struct StartUpRecord {
  std::vector<platform::win32::testing::LayeredCall> layeredCalls;
  /// The information file of an earlier run, put in data/ before start-up,
  /// was still there after it.
  bool earlierInfoFileLeft = false;
};

/// The information file an earlier run left behind; start-up must delete it
/// before its import, or the import reads this run's facts from it.
inline constexpr const char* kEarlierInfoFile = "data/system.kelu";
inline constexpr const char* kEarlierInfoText = "OS Name   :   \r\nan earlier run's system\r\n";

inline std::vector<std::string>& OpenedUrls() {
  static std::vector<std::string> urls;
  return urls;
}

/// Start-up, once per process (each case runs in a process of its own under
/// ctest; a whole program run shares one start-up).
inline const StartUpRecord& StartProgramOnce() {
  static const StartUpRecord record = [] {
    static const std::filesystem::path removed =
        EnterProgramSetting("vantorin-program-", [](const std::string& url) { OpenedUrls().push_back(url); });
    std::ofstream(kEarlierInfoFile, std::ios::binary) << kEarlierInfoText;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removed, ignored);
    });
    platform::win32::testing::RecordLayeredCalls(true);
    StartUp();
    platform::win32::testing::RecordLayeredCalls(false);
    StartUpRecord made{platform::win32::testing::LayeredCalls(), std::filesystem::exists(kEarlierInfoFile)};
    platform::win32::testing::ClearLayeredCalls();
    return made;
  }();
  return record;
}

/// The profile in `data` whose file name starts with the prefix ("User_Test__"),
/// or an empty path when there is none.
inline std::filesystem::path SavedProfile(const std::string& namePrefix) {
  for (const auto& entry : std::filesystem::directory_iterator("data"))
    if (entry.path().filename().string().starts_with(namePrefix)) return entry.path();
  return {};
}

inline QWidget* Widget(platform::Gadget* gadget) { return platform::testing::GadgetWidget(gadget); }
inline QColor Background(platform::Gadget* field) { return Widget(field)->palette().color(QPalette::Base); }
inline QColor Caption(platform::Gadget* button) { return Widget(button)->palette().color(QPalette::ButtonText); }

/// Clicks a gadget as the user does; its action joins whatever waits in the
/// queue, as a click taken while the program sleeps or pumps does.
inline void Click(platform::Gadget* gadget) { QTest::mouseClick(Widget(gadget), Qt::LeftButton); }

/// Clicks where the gadget shows, through its window, so that the click goes
/// to whatever the user would hit there; the queue is left as it is.
inline void ClickOnScreen(platform::Gadget* gadget) {
  QWidget* widget = Widget(gadget);
  QWidget* window = widget->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
}

/// Empties the queue, then clicks: every pump of the program takes the oldest
/// event unhandled, so a click queued behind a backlog of ticks could be taken
/// by one of their checks.
inline void ClickOnClearedQueue(platform::Gadget* gadget) {
  platform::ClearEvents();
  Click(gadget);
}

/// Runs the event loop until `done` holds; false when it did not within the
/// time limit.
inline bool RunLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    platform::WaitEvent();
    HandleEvent();
  }
  return true;
}

/// A test has completed and its button panel shows again.
inline bool TestCompleted() { return runLevel == kRunLevelDone && Widget(buttonPanel)->isVisible(); }

/// Runs the event loop for `ticks` timer ticks.
inline void RunTicks(int ticks) {
  int seen = 0;
  while (seen < ticks) {
    platform::WaitEvent();
    if (platform::EventID() == platform::EVENT_TIMERTICK) ++seen;
    HandleEvent();
  }
}

class ProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartProgramOnce(); }
};

/// A stand-in kernel that returns the sound result only once `released`
/// holds: a worker the test keeps running for as long as it looks.
inline std::atomic<bool> released{false};
inline std::int32_t SoundWhenReleased() {
  while (!released.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return kExpectedResult;
}

/// A program test whose cores may run stand-in kernels; every core has its
/// real kernel back after each case.
class StandInKernelTest : public ProgramTest {
 protected:
  void TearDown() override {
    for (int k = 1; k <= kMaxCores; ++k) SetCoreKernel(k, nullptr);
  }
};

}  // namespace vantorin::testing
