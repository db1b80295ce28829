/// @brief The 48 prime-count instances, each built from the one sieve definition
/// over its own static bit array, and the table that hands them out by core number.
#include "kernel/sieve_instances.hpp"

#include <array>
#include <utility>

#include "kernel/prime_sieve.hpp"

namespace kernel {
namespace {

// Static storage, zero at start-up and untouched until the instance first runs, so
// an instance that no test loads costs address space only. Aligned to a cache line
// so that no two instances ever share one.
template <int kk>
alignas(64) constinit detail::SieveArray sieve_bits{};

template <int kk>
void sieve_fill() noexcept {
  fill_sieve<sieve_bits<kk>>();
}

template <int kk>
int prime_query(std::uint32_t n) noexcept {
  return query_prime<sieve_bits<kk>>(n);
}

template <int kk>
std::int32_t sieve_count() noexcept {
  return count_primes<sieve_bits<kk>>([](std::uint32_t, std::int32_t) noexcept {});
}

// Slot 0 is unused so that slot kk holds instance kk.
template <int... kk>
constexpr std::array<SieveOps, kInstanceCount + 1> make_instances(std::integer_sequence<int, 0, kk...>) {
  return {SieveOps{nullptr, nullptr, nullptr}, SieveOps{&sieve_fill<kk>, &prime_query<kk>, &sieve_count<kk>}...};
}

constexpr auto kInstances = make_instances(std::make_integer_sequence<int, kInstanceCount + 1>{});

}  // namespace

const SieveOps& sieve_instance(int kk) noexcept { return kInstances[static_cast<std::size_t>(kk)]; }

SieveCountFn sieve_count_for(int kk) noexcept {
  return kk >= 1 && kk <= kInstanceCount ? kInstances[static_cast<std::size_t>(kk)].sieve_count : nullptr;
}

}  // namespace kernel
