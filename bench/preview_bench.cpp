// plottex-preview run as a whole process over scripts of growing size: time, and the peak
// memory, which must stay flat however many records the script holds.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

// A script of one polyline of `records` vertices, then as many nodes and block insertions.
std::string make_script(const std::string& directory, long records) {
  std::string path = directory + "/big" + std::to_string(records) + ".scr";
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fputs("PLINE\r\n", file);
  for (long i = 0; i < records; ++i)
    std::fprintf(file, "%ld.125,%ld.500\r\n", i, (i * 7919) % 100000);
  std::fputs("\r\n", file);
  for (long i = 0; i < records; ++i) {
    std::fprintf(file, "POINT\r\n%ld.000,%ld.250,1.000\r\n", i, i % 977);
    std::fprintf(file, "INSERT\r\nC:\\BLK\\WIDGET\r\n%ld.000,%ld.750\r\n1\r\n1\r\n0\r\n", i % 501,
                 i);
  }
  std::fclose(file);
  return path;
}

// Runs the preview; returns its peak resident memory in KiB, or -1 when it failed.
long run_preview(const std::string& script, const std::string& svg) {
  pid_t child = fork();
  if (child == 0) {
    execl(PLOTTEX_PREVIEW_BINARY, "plottex-preview", script.c_str(), svg.c_str(), nullptr);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1;
  }
  return usage.ru_maxrss;
}

void BM_preview_whole_process(benchmark::State& state) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "plottex_preview_XXXXXX").string();
  std::string directory = mkdtemp(pattern.data());
  static std::map<long, long> peak_by_records;
  long records = state.range(0);
  std::string script = make_script(directory, records);
  std::string svg = directory + "/out.svg";
  long peak = 0;
  for (auto _ : state) {
    std::filesystem::remove(svg);
    long rss = run_preview(script, svg);
    if (rss < 0) {
      state.SkipWithError("plottex-preview failed");
      break;
    }
    peak = std::max(peak, rss);
  }
  state.counters["peak_rss_kib"] = static_cast<double>(peak);
  state.counters["script_mib"] =
      static_cast<double>(std::filesystem::file_size(script)) / (1024.0 * 1024.0);
  state.SetItemsProcessed(state.iterations() * records * 3);
  std::filesystem::remove_all(directory);
  // The memory goal: the largest script needs no more than 1 MiB above the smallest.
  peak_by_records[records] = peak;
  long smallest = peak_by_records.begin()->second;
  if (peak > smallest + 1024) state.SkipWithError("peak memory grows with the script's size");
}
BENCHMARK(BM_preview_whole_process)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
