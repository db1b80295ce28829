/// @brief The system-information import: probe, start of kelu5.exe, the
/// waits, the read into `infoLines` and the parse of the thirteen facts.
#include "bench/sysinfo_import.hpp"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>

#include "bench/app_state.hpp"
#include "bench/testing.hpp"
#include "platform/events.hpp"
#include "platform/streams.hpp"
#include "platform/system.hpp"
#include "platform/text.hpp"

namespace vantorin {

namespace {

constexpr const char* kInfoPath = "data/system.kelu";
constexpr const char* kTool = "kelu5.exe";
// Stays in data/ for good; no profile name (".css", ".tmp") can take it.
constexpr const char* kTurnPath = "data/system.kelu.lock";

// The tool gets 4.5 s to start and write; after that the file is probed
// every 2.5 s, and read 2.5 s after the first probe that finds it.
constexpr int kFirstWaitMs = 4500;
constexpr int kPollWaitMs = 2500;
// A started tool that writes nothing must not hold start-up for ever: polling
// stops once the waits reach 30 s, and start-up goes on without facts.
constexpr int kGiveUpMs = 30000;
// What the holder of the turn does after its waits: it reads a file of at
// most kInfoFileMaxBytes, parses it with two pumps a line and deletes it. A
// few milliseconds on a quiet machine; the rest is for a busy one, whose
// pumps draw the windows.
constexpr int kAfterWaitsMs = 3000;

int firstWaitMs = kFirstWaitMs;
int pollWaitMs = kPollWaitMs;
int giveUpMs = kGiveUpMs;

struct Fact {
  const char* keyLine;
  const char* label;
};

// Slot j + 1 of `infoDisplay` and `infoValues` belongs to kFacts[j]; the
// keys are tried in this order.
constexpr Fact kFacts[] = {
    {"Graphics Board   :   ", "Graphics Card : "},
    {"Total Memory   :   ", "Graphics Memory : "},
    {"DAC Type   :   ", "Graphics Frequency : "},
    {"OS Name   :   ", "S. O. : "},
    {"Total Physical Memory   :   ", "RAM : "},
    {"Memory Speed   :   ", "RAM Frequency : "},
    {"MoBo Manufacturer   :   ", "MotherBoard Vendor: "},
    {"MoBo Model   :   ", "MotherBoard Model : "},
    {"Name Processors   :   ", "Processor : "},
    {"Max Clock Speed (+/- 5% MHz)   :   ", "Processor Frequency : "},
    {"Number Of Cores   :   ", "Detected Cores : "},
    {"ExtClock   :   ", "Multiplier Frequency : "},
    {"Cache L2 Processors   :   ", "Cache L2 Size  : "},
};
static_assert(std::size(kFacts) == 13);
// The pass pumps once more between the test of the seventh fact and the eighth.
constexpr int kPumpBeforeFact = 8;

/// The file exists and opens for reading and writing. Creates nothing, keeps
/// nothing open. The open does not show that the tool has finished with the
/// file (Linux lets any number of writers hold it); what does is that the
/// tool writes under a temporary name and renames the whole file into place.
bool Probe() {
  platform::StreamPtr stream = platform::OpenFile(kInfoPath, true, true);
  if (!stream) return false;
  platform::CloseFile(stream);
  return true;
}

/// Sleeps ms milliseconds, the same whether the tool runs or has ended with
/// its file in place (whole: it is renamed into place, then the tool ends).
/// False, as soon as it shows, when the tool has ended without leaving the
/// file: nothing will write it then.
bool WaitForTool(const platform::StartedProgram& tool, int ms) {
  const auto start = std::chrono::steady_clock::now();
  if (!tool.WaitForEnd(ms)) return true;
  if (!Probe()) return false;
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  platform::Delay(ms - static_cast<int>(waited.count()));
  return true;
}

/// The probes after the first wait: they go on while the waits are below
/// the give-up time, so the last one may end past it.
int PollCount() {
  if (giveUpMs <= firstWaitMs) return 0;
  const int poll = std::max(pollWaitMs, 1);
  return (giveUpMs - firstWaitMs + poll - 1) / poll;
}

/// The longest that a working program keeps the import's turn: all its waits
/// for the tool, then the read, the parse and the deletes. With the default
/// timings 4.5 s + 11 x 2.5 s + 3 s = 35 s.
int LongestTurnMs() { return firstWaitMs + PollCount() * pollWaitMs + kAfterWaitsMs; }

/// Starts the tool when the file is not there yet and waits for it, until it
/// comes, the tool has ended without it, or the waits reach the give-up time.
/// A kelu5.exe that is missing or not executable starts nothing and counts as
/// ended: start-up goes on at once.
void WaitForFile() {
  if (Probe()) return;
  const platform::StartedProgram tool = platform::StartProgram(kTool);
  if (!WaitForTool(tool, firstWaitMs)) return;
  for (int poll = 0; poll < PollCount(); ++poll) {
    const bool found = Probe();
    if (!WaitForTool(tool, pollWaitMs) || found) return;
  }
}

/// Reads the file's lines into slots 1 on; the number read. Lines past the
/// last slot are left unread: the tool writes 26. A file larger than the
/// tool can write is no facts file and is not read.
int ReadLines() {
  platform::StreamPtr stream = platform::ReadFile(kInfoPath, kInfoFileMaxBytes);
  if (!stream) return 0;
  int n = 0;
  while (n < kInfoSlots - 1 && !platform::Eof(*stream)) infoLines[++n] = platform::ReadLine(*stream);
  platform::CloseFile(stream);
  return n;
}

/// Slot i of `infoLines`, empty past the table (a key chain near its end
/// looks beyond slot 399).
const std::string& Line(int i) {
  static const std::string empty;
  return i < kInfoSlots ? infoLines[i] : empty;
}

/// One line per pass; every key is tried on it in table order, and a key
/// that matches takes the next line as its value and moves the index onto
/// that value line, where the later keys of the pass are tried.
void Parse(int n) {
  for (int i = 1; i < n; ++i) {
    platform::Pump();
    for (int j = 1; j <= static_cast<int>(std::size(kFacts)); ++j) {
      if (j == kPumpBeforeFact) platform::Pump();
      const Fact& fact = kFacts[j - 1];
      if (Line(i) != fact.keyLine) continue;
      infoValues[j] = Line(i + 1);
      infoDisplay[j] = fact.label + infoValues[j];
      ++i;
    }
  }
}

/// Under both spellings of its path; results are not looked at.
void DeleteSystemInfoFile() {
  platform::DeleteFile(platform::NativePath("data\\system.kelu"));
  platform::DeleteFile("data/system.kelu");
}

}  // namespace

void ImportSystemInfo() {
  WaitForFile();
  const int n = ReadLines();
  platform::Pump();
  Parse(n);
  platform::Pump();
}

void ImportSystemInfoAtStartUp() {
  // The turn covers the file's whole life, from the first delete to the
  // last, so that neither program deletes or reads the other's file; it is
  // released as soon as the file is gone, not after the fade of the main
  // window, so a second program waits no longer than for this import. It
  // waits as long as a working holder can keep the turn, so a slow tool is
  // never overtaken, and no longer, so a stopped holder delays it a bounded
  // time only. The windows are drawn meanwhile.
  const platform::FileLock turn(kTurnPath, LongestTurnMs(), platform::Pump);
  if (turn.TimedOut()) {
    // The holder has kept the turn longer than a working import can: it is
    // stopped or hangs. The file may be the one it waits for, so this
    // program deletes nothing; it reads the file when one is there (this
    // machine's facts, and whole, since the tool renames it into place),
    // else starts the tool as usual.
    ImportSystemInfo();
    return;
  }
  DeleteSystemInfoFile();
  ImportSystemInfo();
  DeleteSystemInfoFile();
}

namespace testing {

void SetImportTiming(int firstWait, int pollWait, int giveUp) {
  firstWaitMs = firstWait;
  pollWaitMs = pollWait;
  giveUpMs = giveUp;
}

}  // namespace testing

}  // namespace vantorin
