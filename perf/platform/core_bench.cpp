/// @brief Costs of the core layer: a pump with nothing pending, and reading
/// and writing text-line files.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/events.hpp"
#include "platform/streams.hpp"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Long operations pump at every step; with nothing pending it must cost
// next to nothing.
void BM_EmptyPump(benchmark::State& state) {
  // Drops whatever earlier benchmarks left queued or posted, so each Pump below finds an empty
  // inbox and queue and takes no lock.
  ClearEvents();
  for (auto _ : state) Pump();
}
BENCHMARK(BM_EmptyPump);

struct TempFile {
  fs::path path;
  explicit TempFile(const std::string& bytes) {
    std::string pattern = (fs::temp_directory_path() / "vt-bench-XXXXXX").string();
    // mkstemp replaces the six X's in place and creates the file, so the pattern must be a
    // writable copy; the descriptor is closed and the file is then refilled by path.
    int fd = ::mkstemp(pattern.data());
    ::close(fd);
    path = pattern;
    std::ofstream(path, std::ios::binary) << bytes;
  }
  ~TempFile() { fs::remove(path); }
};

void ReadAll(benchmark::State& state, const std::string& bytes) {
  TempFile file(bytes);
  for (auto _ : state) {
    StreamPtr in = ReadFile(file.path.string());
    std::size_t lines = 0;
    while (!Eof(*in)) {
      benchmark::DoNotOptimize(ReadLine(*in));
      ++lines;
    }
    CloseFile(in);
    benchmark::DoNotOptimize(lines);
  }
  // Throughput is bytes times iterations: 10,000,000 bytes over 5 iterations reports 50,000,000.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_Read100kLines(benchmark::State& state) {
  std::string bytes;
  // Every line ends in CR LF, and the numbers make lines differ in length.
  for (int i = 0; i < 100'000; ++i) bytes += "Name Processors   :   " + std::to_string(i) + "\r\n";
  ReadAll(state, bytes);
}
BENCHMARK(BM_Read100kLines)->Unit(benchmark::kMillisecond);

// One line with no terminator, so ReadLine must gather 10,000,000 characters at once.
void BM_ReadOne10MBLine(benchmark::State& state) { ReadAll(state, std::string(10'000'000, 'x')); }
BENCHMARK(BM_ReadOne10MBLine)->Unit(benchmark::kMillisecond);

void BM_Write100kLines(benchmark::State& state) {
  // The empty file only supplies a unique path that every iteration writes anew.
  TempFile file("");
  const std::string line = "Max Clock Speed (+/- 5% MHz)   :   3600";
  for (auto _ : state) {
    StreamPtr out = WriteFile(file.path.string());
    for (int i = 0; i < 100'000; ++i) WriteLine(*out, line);
    CloseFile(out);
  }
}
BENCHMARK(BM_Write100kLines)->Unit(benchmark::kMillisecond);

}  // namespace
