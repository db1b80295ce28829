/// @brief A program that faults on purpose, started as a program of ours
/// would be: exception_helper FAULT main|worker, FAULT one of segv, ill,
/// fpe, bus, overflow, raise.
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/exception_box.hpp"
#include "platform/system.hpp"
#include "platform/threads.hpp"
#include "tests/support/faults.hpp"

namespace {

using vantorin::testing::DivideByZero;
using vantorin::testing::Recurse;
using vantorin::testing::WriteThroughNull;

// A mapped page past the end of an empty file.
__attribute__((no_sanitize("address"))) int ReadPastEndOfFile() {
  const int file = ::memfd_create("empty", 0);
  const auto* page = static_cast<volatile int*>(::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, file, 0));
  return page == MAP_FAILED ? 0 : page[0];
}

volatile int sink;

void Fault(const std::string& fault) {
  if (fault == "segv") WriteThroughNull();
  if (fault == "ill") __builtin_trap();
  if (fault == "fpe") sink = DivideByZero();
  if (fault == "bus") sink = ReadPastEndOfFile();
  if (fault == "overflow") sink = Recurse(0);
  // Sent, not raised by the processor: a code of the sender's kind.
  if (fault == "raise") ::raise(SIGFPE);
}

/// The fault that the worker thread commits, set before it starts.
std::string workerFault;
void FaultOnWorker() { Fault(workerFault); }

}  // namespace

int main(int argc, char** argv) {
  platform::ShowExceptionBoxIfAsked(argc, argv);
  platform::InstallExceptionHandler();
  if (argc != 3) return 2;
  if (std::strcmp(argv[2], "worker") == 0) {
    workerFault = argv[1];
    platform::CreateThread(FaultOnWorker);
    for (;;) ::pause();
  }
  Fault(argv[1]);
  return 3;
}
