/// @brief The 48 prime-count instances, one per core: instance kk owns its own
/// static bit array and is run only by the worker of core kk.
#pragma once

#include <cstdint>

namespace kernel {

inline constexpr int kInstanceCount = 48;

using SieveFillFn = void (*)() noexcept;
using PrimeQueryFn = int (*)(std::uint32_t n) noexcept;
using SieveCountFn = std::int32_t (*)() noexcept;

/// The operations of one instance, each bound to that instance's array.
struct SieveOps {
  SieveFillFn sieve_fill;
  PrimeQueryFn prime_query;
  SieveCountFn sieve_count;
};

/// Instance kk's operations, kk = 1..48.
const SieveOps& sieve_instance(int kk) noexcept;
/// Instance kk's sieve_count, kk = 1..48; nullptr for any other kk.
SieveCountFn sieve_count_for(int kk) noexcept;

/// Instance kk by name. Instances share no writable state: different instances may
/// run at the same time on different threads, one instance never on two at once.
template <int kk>
struct SieveInstance {
  static_assert(kk >= 1 && kk <= kInstanceCount, "instances are numbered 1..48");

  /// Clears the array and marks every odd composite from 9 to 199,999,999.
  static void sieve_fill() noexcept { sieve_instance(kk).sieve_fill(); }
  /// 1 when n (at most 200,000,000) is prime by the array's current bits, else 0.
  static int prime_query(std::uint32_t n) noexcept { return sieve_instance(kk).prime_query(n); }
  /// Five times the number of primes up to 200,000,000: 55,394,685 on a sound core.
  static std::int32_t sieve_count() noexcept { return sieve_instance(kk).sieve_count(); }
};

}  // namespace kernel
