/// @brief kelu5.exe: writes this machine's facts to data/system.kelu in the
/// current folder for the benchmark to import.
#include <cstdio>

#include "tools/info_file.hpp"
#include "tools/system_facts.hpp"

int main() {
  if (kelu::WriteInfoFile("data", kelu::GatherFacts("/", kelu::ProcessorCpuid))) return 0;
  std::fputs("kelu5.exe: cannot write data/system.kelu\n", stderr);
  return 1;
}
