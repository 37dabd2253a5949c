// plottex converting every input of one folder, run as a whole process over folders of 400, 4,000
// and 40,000 files: a file must take about as long in a big folder as in a small one (at most
// twice the time per file of the smallest). And inputs from 6, 7, 9 and 24 folders in rotation:
// a file must take about as long from many folders as from 6 (at most 1.5 times).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder of `files` small inputs named in lower case, so that every name the program
// looks up (arguments are upper-cased) is found only by the case-insensitive lookup.
std::string make_folder(long files) {
  std::string pattern = (fs::temp_directory_path() / "plottex_many_XXXXXX").string();
  std::string directory = mkdtemp(pattern.data());
  for (long i = 0; i < files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/p%05ld.txt", i);
    FILE* file = std::fopen((directory + name).c_str(), "wb");
    std::fprintf(file, "%ld.125,%ld.500\n%ld,%ld\n", i, i * 7, i + 1, i * 3);
    std::fclose(file);
  }
  return directory;
}

void remove_scripts(const std::string& directory) {
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    if (entry.path().extension() == ".SCR") fs::remove(entry.path());
  }
}

// Runs plottex with these arguments in directory as a batch job: no controlling terminal, no
// output kept.
bool run_plottex(const std::string& directory, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>("plottex")};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_RDWR);
    if (null < 0 || chdir(directory.c_str()) != 0 || setsid() < 0) _exit(127);
    for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
    execv(PLOTTEX_BINARY, argv.data());
    _exit(127);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs plottex with args in directory once an iteration (its scripts removed before each run),
// then removes the directory. Returns the mean time a file, also put in the counters.
double seconds_a_file(benchmark::State& state, const std::string& directory,
                      const std::vector<std::string>& args, long files) {
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    remove_scripts(directory);
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    bool done = run_plottex(directory, args);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!done) {
      state.SkipWithError("plottex failed");
      break;
    }
  }
  fs::remove_all(directory);
  double per_file = seconds / static_cast<double>(state.iterations()) / static_cast<double>(files);
  state.counters["us_per_file"] = per_file * 1e6;
  state.SetItemsProcessed(state.iterations() * files);
  return per_file;
}

void BM_many_files_whole_process(benchmark::State& state) {
  static std::map<long, double> per_file_by_files;
  long files = state.range(0);
  std::string directory = make_folder(files);
  double per_file = seconds_a_file(state, directory, {"*.TXT"}, files);
  // The goal: a file of the largest folder takes at most twice as long as one of the smallest.
  per_file_by_files[files] = per_file;
  double ratio = per_file / per_file_by_files.begin()->second;
  state.counters["x_smallest"] = ratio;
  if (ratio > 2) state.SetLabel("goal missed: the time per file grows with the folder");
}
BENCHMARK(BM_many_files_whole_process)
    ->Arg(400)
    ->Arg(4000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Inputs in `folders` folders below a common one (data/d0, data/d1, ...), 500 in each, named on
// the command line in rotation (DATA/D0/P00000.TXT, DATA/D1/P00001.TXT, ...) in upper case, so
// that each component is found by the case-insensitive lookup and every file's lookups go to
// another folder than the last's.
void BM_folders_in_rotation_whole_process(benchmark::State& state) {
  static double per_file_from_6 = 0;
  constexpr long k_files_a_folder = 500;
  long folders = state.range(0);
  std::string pattern = (fs::temp_directory_path() / "plottex_rotation_XXXXXX").string();
  std::string directory = mkdtemp(pattern.data());
  std::vector<std::string> args;
  for (long i = 0; i < folders * k_files_a_folder; ++i) {
    char folder[32];
    char name[32];
    std::snprintf(folder, sizeof folder, "data/d%ld", i % folders);
    std::snprintf(name, sizeof name, "/p%05ld.txt", i);
    fs::create_directories(directory + "/" + folder);
    FILE* file = std::fopen((directory + "/" + folder + name).c_str(), "wb");
    std::fprintf(file, "%ld.125,%ld.500\n", i, i * 7);
    std::fclose(file);
    std::string arg = std::string(folder) + name;
    for (char& c : arg) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    args.push_back(arg);
  }
  double per_file = seconds_a_file(state, directory, args, static_cast<long>(args.size()));
  if (folders == 6) per_file_from_6 = per_file;
  double ratio = per_file_from_6 > 0 ? per_file / per_file_from_6 : 0;
  state.counters["x_6_folders"] = ratio;
  if (ratio > 1.5) state.SetLabel("goal missed: a file costs more from more folders");
}
BENCHMARK(BM_folders_in_rotation_whole_process)
    ->Arg(6)
    ->Arg(7)
    ->Arg(9)
    ->Arg(24)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace
