/// @brief The benchmark's module-level state: the gadgets of the main and
/// verify windows, the fonts, the system-information tables, the test state
/// and the names of the last save. Created at start-up, kept for the run.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "bench/core_tests.hpp"
#include "platform/gui.hpp"
#include "platform/threads.hpp"

namespace vantorin {

using platform::FontPtr;
using platform::Gadget;

/// Slots of the system-information tables (slot 0 unused).
inline constexpr int kInfoSlots = 400;

// Fonts loaded once at start-up.
inline FontPtr smallFont;  // Tahoma 7
inline FontPtr boldFont;   // Tahoma 10 bold
inline FontPtr timeFont;   // Tahoma 40

// System-information tables, slots 1..13 of the last two used.
inline std::array<std::string, kInfoSlots> infoLines;
inline std::array<std::string, kInfoSlots> infoDisplay;
inline std::array<std::string, kInfoSlots> infoValues;

// Main window.
inline Gadget* mainWindow = nullptr;
inline Gadget* mainPanel = nullptr;
inline Gadget* buttonPanel = nullptr;
inline Gadget* stopButton = nullptr;
/// The core tests' buttons, in the order of kCoreTests; coreButtonN is the
/// button of the test of N cores.
inline std::array<Gadget*, kCoreTests.size()> coreButtons{};
inline Gadget*& coreButton1 = coreButtons[CoreTestIndex(1)];
inline Gadget*& coreButton2 = coreButtons[CoreTestIndex(2)];
inline Gadget*& coreButton4 = coreButtons[CoreTestIndex(4)];
inline Gadget*& coreButton8 = coreButtons[CoreTestIndex(8)];
inline Gadget*& coreButton12 = coreButtons[CoreTestIndex(12)];
inline Gadget*& coreButton16 = coreButtons[CoreTestIndex(16)];
inline Gadget*& coreButton24 = coreButtons[CoreTestIndex(24)];
inline Gadget*& coreButton48 = coreButtons[CoreTestIndex(48)];
inline Gadget* loadButton = nullptr;
inline Gadget* saveButton = nullptr;
inline Gadget* publishButton = nullptr;
inline Gadget* helpButton = nullptr;
inline Gadget* verifyButton = nullptr;
inline Gadget* aboutButton = nullptr;
inline Gadget* updatesButton = nullptr;
inline Gadget* donateButton = nullptr;
inline Gadget* timeDisplay = nullptr;
inline Gadget* infoArea = nullptr;
/// The 50 Hz timer: the source of every tick event, running until the end.
inline platform::Timer* tickTimer = nullptr;

// Verify window; slot k belongs to core k (1..48).
inline constexpr int kVerifySlots = 60;
inline Gadget* verifyWindow = nullptr;
inline Gadget* verifyPanel = nullptr;
inline FontPtr verifyFont;
inline std::array<Gadget*, kVerifySlots> expectedFields{};
inline std::array<Gadget*, kVerifySlots> resultFields{};
inline std::array<Gadget*, kVerifySlots> coreLabels{};

// Test state, indexed by core 1..48. A worker publishes its result with a
// release store before its thread counts as finished; the GUI thread reads
// the finished state and then the result with acquire loads.
/// `runLevel` is 0 before the first test, kRunLevelPerCore times the cores
/// while a test's workers are watched (ask TestRunning / RunningCores), and
/// kRunLevelDone once a test has completed.
inline constexpr std::int32_t kRunLevelPerCore = 100;
inline constexpr std::int32_t kRunLevelDone = -1;
inline std::int32_t runLevel = 0;
inline std::int32_t startTime = 0;
inline std::int32_t elapsedMs = 0;
inline std::int32_t lastCores = 0;
inline std::array<std::atomic<std::int32_t>, kMaxCores + 1> coreResult{};
inline std::array<platform::ThreadPtr, kMaxCores + 1> coreThread{};
inline std::array<std::int32_t, kMaxCores + 1> coreDone{};
inline std::int32_t stopRequest = 50;
inline std::int32_t tickCount = 0;

// Names of the last save, kept from one save to the next.
inline std::string userName;
inline std::string testName;

}  // namespace vantorin
