#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/signals.h"
#include "platform/sys.h"
#include "platform/temporary_files.h"
#include "support/temp_dir.h"

namespace {

// In the child of a death test: 500 files on the list, half of them renamed, then the signal
// as a job started at a shell prompt gets it.
[[noreturn]] void list_files_and_raise(const std::string& folder, int signal_number) {
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  std::signal(signal_number, SIG_DFL);
  signals_init();
  for (int i = 0; i < 500; ++i) {
    std::string path;
    GuardedFile* guard = nullptr;
    int fd = create_temporary(folder + "/f" + std::to_string(i), path, guard);
    if (fd < 0) _exit(1);
    sys.close(fd);
    if (i % 2 == 0) rename_guarded(guard, folder + "/f" + std::to_string(i) + ".xyz");
  }
  raise(signal_number);
  _exit(2);
}

// Each terminating signal ends the run by itself, its handler having removed every file on
// the list: temporary files and those renamed already.
TEST(TerminatingSignals, RemoveEveryListedFile) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal_number);
    ScopedTempDir dir;
    EXPECT_EXIT(list_files_and_raise(dir.path(), signal_number),
                ::testing::KilledBySignal(signal_number), "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

}  // namespace
