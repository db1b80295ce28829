/// @brief The memory that opening and closing Help and About leaves behind:
/// after start-up and 20 warm-up rounds, runs of 100, 200 and 400 rounds of
/// Help then About, each window ended by a click on its OK button, which
/// reaches the window's wait through the event queue. Offscreen unless
/// QT_QPA_PLATFORM names another platform; window icons reach the window
/// system only under X (`xcb`).
///
/// Counters of each run: `rss_kb_per_round` and `heap_kb_per_round`, what one
/// round added to the resident set (VmRSS, with the allocator's free pages
/// given back first) and to the heap in use (mallinfo2, which shows a few
/// bytes that the resident set would hide), and `rss_mb`, resident at its
/// end. The runs follow one another
/// in one process: a cache that levels off shows in the later runs.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <filesystem>

#include "bench/help_about.hpp"
#include "bench/startup.hpp"
#include "process_status.hpp"
#include "program_setting.hpp"

namespace {

/// Qt fills its caches of glyphs, styles and fonts on the first windows.
constexpr int kWarmUpRounds = 20;

struct Memory {
  double rssKb = 0;
  double heapKb = 0;
};

Memory Now() {
  // Free pages that the allocator happens to keep at that moment (as much as
  // the 3.5 MB of a window's picture and backing store) would hide a small
  // growth or fake a large one.
  malloc_trim(0);
  return {vantorin::perf::StatusKb()["VmRSS"], static_cast<double>(mallinfo2().uordblks) / 1024.0};
}

void Round() {
  vantorin::ShowHelp();
  vantorin::ShowAbout();
}

/// The program started once, with a clicker that presses the OK button of
/// whichever window shows one, as a user would once the window is up.
class Program {
 public:
  Program() : folder_(vantorin::perf::PrepareProgramSetting()) {
    vantorin::StartUp();
    auto* clicker = new QTimer(qApp);
    QObject::connect(clicker, &QTimer::timeout, [] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        if (auto* ok = window->findChild<QAbstractButton*>(QStringLiteral("OK"))) return ok->click();
      }
    });
    clicker->start(1);
    for (int i = 0; i < kWarmUpRounds; ++i) Round();
  }
  ~Program() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

 private:
  std::filesystem::path folder_;
};

void BM_HelpAboutRounds(benchmark::State& state) {
  static Program program;
  const auto rounds = state.range(0);
  const Memory before = Now();
  for (auto _ : state) {
    for (int64_t i = 0; i < rounds; ++i) Round();
  }
  const Memory after = Now();
  const auto perRound = [&](double grown) { return grown / static_cast<double>(rounds * state.iterations()); };
  state.counters["rss_kb_per_round"] = perRound(after.rssKb - before.rssKb);
  state.counters["heap_kb_per_round"] = perRound(after.heapKb - before.heapKb);
  state.counters["rss_mb"] = after.rssKb / 1024.0;
}
BENCHMARK(BM_HelpAboutRounds)->Arg(100)->Arg(200)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
