// Benchmarks: several loops timed alternately, a block of calls of each in
// turn, round after round. On a shared machine speed comes in spells of
// minutes that do not slow every loop alike; loops measured minutes apart
// (even with their repetitions interleaved) can meet different spells and
// their ratio swings with it. Blocks of a few milliseconds in turn meet
// the same ones, so the fastest block of each is its own speed under the
// same conditions as the others'.
#ifndef KELO_PAIRED_TIMING_H
#define KELO_PAIRED_TIMING_H

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <vector>

namespace kelobench {

// Each loop's fastest block over `rounds` rounds, in ns per call. A block
// is as many calls as fill about blockSeconds (at least one), counted
// once from a timed call after a warm-up call; each round starts at the
// next loop, so none always follows the same one.
inline std::vector<double> fastestAlternating(const std::vector<std::function<void()>>& loops,
                                              double blockSeconds, int rounds) {
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::duration d) {
    return std::chrono::duration<double>(d).count();
  };
  const size_t n = loops.size();
  std::vector<long> calls(n, 1);
  std::vector<double> fastest(n, std::numeric_limits<double>::infinity());
  for (size_t i = 0; i < n; ++i) {
    loops[i]();
    const Clock::time_point start = Clock::now();
    loops[i]();
    const double once = seconds(Clock::now() - start);
    calls[i] = std::max(1L, static_cast<long>(blockSeconds / std::max(once, 1e-9)));
  }
  for (int round = 0; round < rounds; ++round) {
    for (size_t k = 0; k < n; ++k) {
      const size_t i = (static_cast<size_t>(round) + k) % n;
      const Clock::time_point start = Clock::now();
      for (long c = 0; c < calls[i]; ++c) loops[i]();
      const double ns = 1e9 * seconds(Clock::now() - start) / static_cast<double>(calls[i]);
      fastest[i] = std::min(fastest[i], ns);
    }
  }
  return fastest;
}

}  // namespace kelobench

#endif
