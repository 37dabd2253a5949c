// Throughput of the pieces of a conversion: the line scanner, the number reader and the
// fixed-3-decimal formatter, on values like those of survey files.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "convert/number_text.h"
#include "convert/point_reader.h"

namespace {

// Each benchmark prepares its inputs before the timed loop, makes one pass over them per
// iteration, and reports its rate after the loop. The line scanner is measured in bytes, the
// reader and formatter in numbers. Fixed inputs keep runs comparable, so changing a list changes
// what the rates mean.
std::vector<std::string> sample_lines() {
  return {"483210.125,5934812.5\n",          "  -12.5  44.25  \n",
          "\"1.5\",\"2.5\",\"3.25\"\n",      "'100' '200'\n",
          "987654.321\t1234567.789\t10.5\n", "890590, 4530048\n",
          "205192.4, 7493676.991\n",         "513272.898 9699237.819\n"};
}

void BM_read_point(benchmark::State& state) {
  std::vector<std::string> lines = sample_lines();
  double x = 0, y = 0, z = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      benchmark::DoNotOptimize(read_point(line, true, x, y, z));
      bytes += line.size();
    }
  }
  // The sum already covers every iteration, so it must not be multiplied by the iteration count as
  // the item counts below are.
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_read_point);

void BM_read_number(benchmark::State& state) {
  const std::vector<std::string> tokens = {"483210.125", "5934812.5",   "-12.5", "100",
                                           "987654.321", "1234567.789", "10.5",  "7493676.991",
                                           "1e3",        "-2.5E-1"};
  for (auto _ : state) {
    for (const std::string& token : tokens) {
      // The token is passed as a begin and end pair, so its length is known without a search for a
      // NUL.
      benchmark::DoNotOptimize(read_number(token.data(), token.data() + token.size()));
    }
  }
  // Ten tokens a pass, so 1000 iterations count as 10000 items.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * tokens.size()));
}
BENCHMARK(BM_read_number);

void BM_format_fixed3(benchmark::State& state) {
  const double values[] = {483210.125,  -12.5,  5934812.5,   2.0006, 987654.321,
                           1234567.789, 0.0004, 7493676.991, 100,    1e12 / 7};
  char out[k_max_fixed3_length];
  for (auto _ : state) {
    for (double value : values) {
      benchmark::DoNotOptimize(format_fixed3(value, out));
      // Makes the compiler treat the text in out as observed, so its writes cannot be dropped.
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * std::size(values)));
}
BENCHMARK(BM_format_fixed3);

void BM_format_fixed3_large(benchmark::State& state) {
  const double values[] = {1e20, -3.5e40, 1.7e308};  // beyond the integer fast path
  // In fixed notation 1.7e308 has 309 digits before the point, so with the point and three
  // decimals it needs 313 characters.
  char out[k_max_fixed3_length];
  for (auto _ : state) {
    for (double value : values) benchmark::DoNotOptimize(format_fixed3(value, out));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * std::size(values)));
}
BENCHMARK(BM_format_fixed3_large);

}  // namespace
