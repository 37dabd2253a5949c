// plottex-import projecting a GPS track into UTM (--to utm), run as a whole process and paired
// with PROJ's own cs2cs on the same points: each round runs both, so that a machine whose speed
// drifts moves both alike. The goal: at most 1.5 times cs2cs's time, and the peak memory flat
// however many points the file holds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

struct Files {
  std::string directory, track, cs2cs_input;
};

// A track of `points` fixes wandering around Stuttgart: a CSV with a header for plottex-import,
// and the same numbers as "lat lon" lines for cs2cs.
Files make_files(long points) {
  Files files;
  std::string pattern = (std::filesystem::temp_directory_path() / "plottex_proj_XXXXXX").string();
  files.directory = mkdtemp(pattern.data());
  files.track = files.directory + "/track.csv";
  files.cs2cs_input = files.directory + "/track.txt";
  FILE* csv = std::fopen(files.track.c_str(), "wb");
  FILE* text = std::fopen(files.cs2cs_input.c_str(), "wb");
  std::fputs("latitude,longitude\n", csv);
  unsigned state = 12345;
  for (long i = 0; i < points; ++i) {
    state = state * 1103515245U + 12345U;
    const double lat = 48.7 + static_cast<double>(state % 100000) * 1e-6;
    const double lon = 9.1 + static_cast<double>((state >> 8) % 100000) * 1e-6;
    std::fprintf(csv, "%.7f,%.7f\n", lat, lon);
    std::fprintf(text, "%.7f %.7f\n", lat, lon);
  }
  std::fclose(csv);
  std::fclose(text);
  return files;
}

// Runs a program with stdin from input (or none) and stdout to /dev/null; returns its wall time
// in seconds and its peak resident memory in KiB, or a negative time when it failed.
double run(const char* const argv[], const std::string& input, long& peak_kib) {
  const auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    int in = input.empty() ? open("/dev/null", O_RDONLY) : open(input.c_str(), O_RDONLY);
    int out = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    execvp(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1;
  }
  peak_kib = usage.ru_maxrss;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_import_to_utm_against_cs2cs(benchmark::State& state) {
  static std::map<long, long> peak_by_points;
  const long points = state.range(0);
  const Files files = make_files(points);
  const std::string output = files.directory + "/track.xyz";
  const char* import_argv[] = {PLOTTEX_IMPORT_BINARY, "-q",   "--to", "utm", "-o", output.c_str(),
                               files.track.c_str(),   nullptr};
  const char* cs2cs_argv[] = {"cs2cs", "EPSG:4326", "EPSG:32632", nullptr};
  double import_seconds = 0, cs2cs_seconds = 0;
  long peak = 0;
  for (auto _ : state) {
    std::filesystem::remove(output);
    long import_peak = 0, cs2cs_peak = 0;
    const double import_time = run(import_argv, {}, import_peak);
    const double cs2cs_time = run(cs2cs_argv, files.cs2cs_input, cs2cs_peak);
    if (import_time < 0 || cs2cs_time < 0) {
      state.SkipWithError(import_time < 0 ? "plottex-import failed" : "cs2cs failed");
      break;
    }
    state.SetIterationTime(import_time);
    import_seconds += import_time;
    cs2cs_seconds += cs2cs_time;
    peak = std::max(peak, import_peak);
  }
  std::filesystem::remove_all(files.directory);
  const double ratio = cs2cs_seconds > 0 ? import_seconds / cs2cs_seconds : 0;
  state.counters["cs2cs_ms"] =
      1000 * cs2cs_seconds / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["ratio_to_cs2cs"] = ratio;
  state.counters["peak_rss_kib"] = static_cast<double>(peak);
  state.SetItemsProcessed(state.iterations() * points);
  peak_by_points[points] = peak;
  if (points >= 1000000 && ratio > 1.5) state.SkipWithError("slower than 1.5 times cs2cs");
  // Flat memory: the largest file needs no more than 1 MiB above the smallest.
  if (peak > peak_by_points.begin()->second + 1024) {
    state.SkipWithError("peak memory grows with the number of points");
  }
}
BENCHMARK(BM_import_to_utm_against_cs2cs)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace
