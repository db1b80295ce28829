/// @brief Vantorin: the processor benchmark and stability test.
#include "bench/startup.hpp"
#include "platform/exception_box.hpp"

int main(int argc, char** argv) {
  platform::ShowExceptionBoxIfAsked(argc, argv);
  vantorin::BenchmarkMain();
}
