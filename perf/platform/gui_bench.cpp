/// @brief Costs of the GUI layer: the pump with nothing pending (the fades
/// pump 588,251 times), one fade step, and the processor time the GUI thread
/// takes while it waits with the 50 Hz timer running.
///
/// Run under the platform to measure: QT_QPA_PLATFORM=offscreen, or an X
/// display (xcb), e.g. `xvfb-run -a build/release/perf/platform/gui_bench`.
#include <benchmark/benchmark.h>
#include <time.h>

#include <QGuiApplication>

#include "platform/events.hpp"
#include "platform/gui.hpp"
#include "platform/system.hpp"
#include "platform/win32.hpp"

using namespace platform;

namespace {

/// A window like the main one: a panel with a few buttons and text areas.
Gadget* MainLikeWindow() {
  InitGui();
  static Gadget* window = [] {
    Gadget* w = CreateWindow("bench", 200, 200, 480, 510, WINDOW_TITLEBAR);
    Gadget* panel = CreatePanel(-1, -9, 480, 670, w, PANEL_GROUP);
    for (int i = 0; i < 16; ++i) CreateButton("button", 2 + 140 * (i % 3), 30 * (i / 3), 134, 23, panel);
    CreateTextArea(8, 225, 450, 230, panel, TEXTAREA_READONLY);
    for (int i = 0; i < 50; ++i) Pump();
    return w;
  }();
  return window;
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_EmptyGuiPump(benchmark::State& state) {
  MainLikeWindow();
  ClearEvents();
  for (auto _ : state) Pump();
  state.SetLabel(QGuiApplication::platformName().toStdString());
}
BENCHMARK(BM_EmptyGuiPump)->Repetitions(5)->ReportAggregatesOnly(true);

// One step of a fade: the layered-window call (the alpha mostly unchanged)
// and a pump.
void BM_FadeStep(benchmark::State& state) {
  using namespace win32;
  const HWND hwnd = QueryGadget(MainLikeWindow(), QUERY_HWND);
  SetWindowLongA(hwnd, GWL_EXSTYLE, GetWindowLongA(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
  float accumulator = 64.0f;
  for (auto _ : state) {
    SetLayeredWindowAttributes(hwnd, 255, static_cast<std::uint8_t>(static_cast<int>(accumulator)), LWA_COLORKEY | LWA_ALPHA);
    Pump();
    accumulator += 0.0007f;
    if (accumulator > 255.0f) accumulator = 64.0f;
  }
  SetLayeredWindowAttributes(hwnd, 255, 255, LWA_COLORKEY | LWA_ALPHA);
  SetWindowLongA(hwnd, GWL_EXSTYLE, 0);
}
BENCHMARK(BM_FadeStep)->Repetitions(5)->ReportAggregatesOnly(true);

// The event loop idle: WaitEvent with the 50 Hz timer for three seconds. The
// counter cpu_percent is the GUI thread's processor time over the wall time.
void BM_IdleWaitWithTimer(benchmark::State& state) {
  MainLikeWindow();
  static Timer* timer = CreateTimer(50.0);
  benchmark::DoNotOptimize(timer);
  ClearEvents();
  double cpu = 0, wall = 0;
  int ticks = 0;
  for (auto _ : state) {
    const std::int32_t start = MilliSecs();
    const double cpuStart = ThreadCpuSeconds();
    while (MilliSecs() - start < 3000) ticks += WaitEvent() == EVENT_TIMERTICK;
    cpu += ThreadCpuSeconds() - cpuStart;
    wall += (MilliSecs() - start) / 1000.0;
  }
  state.counters["cpu_percent"] = 100.0 * cpu / wall;
  state.counters["ticks_per_s"] = ticks / wall;
}
BENCHMARK(BM_IdleWaitWithTimer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
