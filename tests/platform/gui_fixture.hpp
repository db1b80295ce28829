/// @brief The window the GUI layer's tests put their controls in, with the
/// event queue empty before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/events.hpp"
#include "platform/gui.hpp"

namespace platform {

class GuiWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGui();
    window_ = CreateWindow("Test", 100, 100, 400, 300, WINDOW_TITLEBAR);
    PollSystem();
    ClearEvents();
  }
  void TearDown() override {
    FreeGadget(window_);
    ClearEvents();
  }

  /// Ids and sources of the queued events, oldest first.
  static std::vector<std::pair<int, const void*>> TakeEvents() {
    PollSystem();
    std::vector<std::pair<int, const void*>> events;
    while (int id = PollEvent()) events.emplace_back(id, EventSource());
    return events;
  }

  Gadget* window_ = nullptr;
};

}  // namespace platform
