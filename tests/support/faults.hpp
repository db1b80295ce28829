/// @brief Real processor faults raised on purpose, for the tests of the
/// exception handler: not sanitizer reports, so the sanitizers stay out of
/// the way.
#pragma once

namespace vantorin::testing {

__attribute__((no_sanitize("undefined", "address"))) inline void WriteThroughNull() {
  *static_cast<volatile int*>(nullptr) = 1;
}

__attribute__((no_sanitize("undefined"))) inline int DivideByZero() {
  volatile int numerator = 7, zero = 0;
  return numerator / zero;
}

/// Overflows the stack: the handler must still run, on a stack of its own.
inline volatile int recursionLimit = 1 << 30;
__attribute__((no_sanitize("address"))) inline int Recurse(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (depth < recursionLimit) return Recurse(depth + 1) + frame[0];
  return frame[0];
}

}  // namespace vantorin::testing
