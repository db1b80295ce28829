/// @brief Vantorin: the processor benchmark and stability test.
#include "bench/startup.hpp"

int main() { vantorin::BenchmarkMain(); }
