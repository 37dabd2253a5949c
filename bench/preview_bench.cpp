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

// A parcel's outline (the six stations of examples/survey.txt) walked at `points` stations
// evenly spread along it: the polyline through them, a node at each and a block at every tenth.
// The picture is the same whatever the count; only how densely its pixels are sampled changes.
std::string make_outline_script(const std::string& directory, long points) {
  static constexpr double k_corners[][2] = {
      {5012.250, 7250.125}, {5030.000, 7262.480}, {5047.875, 7259.010}, {5061.300, 7241.660},
      {5049.125, 7224.900}, {5026.640, 7228.335}, {5012.250, 7250.125}};
  std::string path = directory + "/outline" + std::to_string(points) + ".scr";
  FILE* file = std::fopen(path.c_str(), "wb");
  auto station = [&](long i, double& x, double& y) {
    double along = 6.0 * static_cast<double>(i) / static_cast<double>(points - 1);
    int side = std::min(5, static_cast<int>(along));
    double t = along - side;
    x = k_corners[side][0] + t * (k_corners[side + 1][0] - k_corners[side][0]);
    y = k_corners[side][1] + t * (k_corners[side + 1][1] - k_corners[side][1]);
  };
  double x = 0, y = 0;
  std::fputs("PLINE\r\n", file);
  for (long i = 0; i < points; ++i) {
    station(i, x, y);
    std::fprintf(file, "%.3f,%.3f\r\n", x, y);
  }
  std::fputs("\r\n", file);
  for (long i = 0; i < points; ++i) {
    station(i, x, y);
    std::fprintf(file, "POINT\r\n%.3f,%.3f,100.000\r\n", x, y);
    if (i % 10 == 0) std::fprintf(file, "INSERT\r\nTREE\r\n%.3f,%.3f\r\n1\r\n1\r\n0\r\n", x, y);
  }
  std::fclose(file);
  return path;
}

// A new directory under the temporary folder, for one benchmark's files.
std::string new_directory() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "plottex_preview_XXXXXX").string();
  return mkdtemp(pattern.data());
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
  std::string directory = new_directory();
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

// The picture of the same outline sampled ever more densely: its size must follow the pixels
// drawn, not the points, so it levels off as soon as the points outnumber those pixels.
void BM_preview_svg_size(benchmark::State& state) {
  std::string directory = new_directory();
  static std::map<long, double> size_by_points;
  long points = state.range(0);
  std::string script = make_outline_script(directory, points);
  std::string svg = directory + "/out.svg";
  for (auto _ : state) {
    std::filesystem::remove(svg);
    if (run_preview(script, svg) < 0) {
      state.SkipWithError("plottex-preview failed");
      break;
    }
  }
  double size =
      std::filesystem::exists(svg) ? static_cast<double>(std::filesystem::file_size(svg)) : 0;
  state.counters["svg_kib"] = size / 1024;
  state.counters["script_mib"] =
      static_cast<double>(std::filesystem::file_size(script)) / (1024.0 * 1024.0);
  state.SetItemsProcessed(state.iterations() * points * 21 / 10);
  std::filesystem::remove_all(directory);
  // Until the points outnumber the pixels they fall on (a few thousand here) each adds to the
  // picture; from a hundred thousand on the size must stay within a tenth of its size there.
  size_by_points[points] = size;
  auto level = size_by_points.find(100000);
  if (level != size_by_points.end() && size > level->second * 1.1) {
    state.SkipWithError("the picture grows with the number of points");
  }
}
BENCHMARK(BM_preview_svg_size)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(20000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
