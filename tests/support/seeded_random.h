#pragma once
// The random numbers of the differential test and of the benchmarks' input generator:
// splitmix64, tiny, and unlike the standard distributions the same on every machine, so that a
// seed names the same values everywhere.

#include <cstdint>

struct SeededRandom {
  uint64_t state;  // the seed, then the generator's position

  /// The next 64 random bits.
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// A number in [0, bound); bound is not 0.
  uint64_t below(uint64_t bound) { return next() % bound; }
};
