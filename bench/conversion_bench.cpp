// Throughput of the pieces of a conversion: reading a point from a line and writing records.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "convert/line_reader.h"
#include "convert/number_text.h"

namespace {

std::vector<std::string> sample_lines() {
  return {"1234.567,8901.234\n", "  -12.5  44.25  \n", "\"1.5\",\"2.5\",\"3.25\"\n",
          "'100' '200'\n", "987654.321\t123456.789\t10.5\n"};
}

void BM_read_point(benchmark::State& state) {
  std::vector<std::string> lines = sample_lines();
  double x = 0, y = 0, z = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      benchmark::DoNotOptimize(read_point(line, false, x, y, z));
      bytes += line.size();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_read_point);

void BM_format_fixed3(benchmark::State& state) {
  const double values[] = {1234.5678, -0.0004, 987654.3215, 2.0006, 1e12 / 7};
  char out[k_max_fixed3_length];
  for (auto _ : state) {
    for (double value : values) benchmark::DoNotOptimize(format_fixed3(value, out));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 5);
}
BENCHMARK(BM_format_fixed3);

}  // namespace
