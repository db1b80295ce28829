/// @brief Times the prime-count kernel on 1, 2, 4 and 8 instances at once beside a
/// plain rendering of the same steps, and prints the ratio kernel / plain.
///
/// The plain rendering does exactly the kernel's work, written the obvious way:
/// every n from 0 to 200,000,000 goes through the primality rule, and the fill sets
/// one bit at a time. The kernel must be at least as fast (ratio at most 1.00).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kernel/sieve_instances.hpp"

namespace {

constexpr std::int32_t kExpected = 55'394'685;
constexpr int kMaxThreads = 8;

namespace plain {

using Bits = std::uint32_t[3'125'000];
alignas(64) Bits arrays[kMaxThreads];

void fill(Bits& bits) {
  std::memset(bits, 0, sizeof bits);
  for (std::uint32_t i = 1; i <= 7'072; ++i) {
    if ((bits[i / 32] >> (i % 32)) & 1) continue;
    const std::uint32_t p = 2 * i + 1;
    for (std::uint32_t j = 2 * i * (i + 1); j <= 99'999'999; j += p) bits[j / 32] |= 1u << (j % 32);
  }
}

int query(const Bits& bits, std::uint32_t n) {
  if (n == 2) return 1;
  if (n < 2) return 0;
  if (n % 2 == 0) return 0;
  const std::uint32_t k = (n - 1) / 2;
  return ((bits[k / 32] >> (k % 32)) & 1) ? 0 : 1;
}

std::int32_t count(Bits& bits) {
  fill(bits);
  std::int32_t primes = 0;
  std::uint32_t since_fill = 0;
  for (std::uint32_t n = 0; n <= 200'000'000; ++n) {
    if (!query(bits, n)) continue;
    ++primes;
    ++since_fill;
    if (since_fill > 2'000'000) {
      fill(bits);
      since_fill = 0;
    }
  }
  return primes * 5;
}

}  // namespace plain

void check(benchmark::State& state, std::int32_t result) {
  benchmark::DoNotOptimize(result);
  if (result != kExpected) state.SkipWithError(("wrong count " + std::to_string(result)).c_str());
}

// Thread t runs instance t + 1, as core t + 1 of a test would.
void BM_Kernel(benchmark::State& state) {
  const kernel::SieveCountFn sieve_count = kernel::sieve_count_for(state.thread_index() + 1);
  for (auto _ : state) check(state, sieve_count());
}

void BM_Plain(benchmark::State& state) {
  plain::Bits& bits = plain::arrays[state.thread_index()];
  for (auto _ : state) check(state, plain::count(bits));
}

// Kernel and plain take turns at each thread count, so that both of a pair see the
// same load on a shared machine. One count takes about a second; two per thread
// give a stable figure.
void register_pairs() {
  for (int threads = 1; threads <= kMaxThreads; threads *= 2)
    for (auto [name, run] : {std::pair{"BM_Kernel", &BM_Kernel}, std::pair{"BM_Plain", &BM_Plain}})
      benchmark::RegisterBenchmark(name, run)
          ->Threads(threads)
          ->Iterations(2)
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
}

// Shows the runs as usual and keeps each pair's best real time for the ratios: on a
// shared machine the fastest of several repetitions (--benchmark_repetitions) is the
// one least disturbed by other load.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        keep_best(times_[{run.run_name.function_name, run.threads}], run.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    std::printf("\nkernel / plain (real time, lower is better; goal at most 1.00):\n");
    for (int threads = 1; threads <= kMaxThreads; threads *= 2) {
      const auto kernel_time = times_.find({"BM_Kernel", threads});
      const auto plain_time = times_.find({"BM_Plain", threads});
      if (kernel_time == times_.end() || plain_time == times_.end()) continue;
      std::printf("  %d instance%s at once: %.2f\n", threads, threads == 1 ? " " : "s",
                  kernel_time->second / plain_time->second);
    }
  }

 private:
  static void keep_best(double& best, double time) { best = best == 0 ? time : std::min(best, time); }

  std::map<std::pair<std::string, int>, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  register_pairs();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
