#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

ScopedTempDir::ScopedTempDir() {
  // In the contributor's temporary folder (TMPDIR, or TMP on Windows), whatever its name holds;
  // create_directory says whether the name was still free (mkdtemp is not on every system).
  std::filesystem::path root = std::filesystem::temp_directory_path();
  std::random_device seed;
  std::mt19937_64 numbers(seed());
  std::filesystem::path candidate;
  do {
    candidate = root / ("plottex_test_" + std::to_string(numbers() % 1000000000));
  } while (!std::filesystem::create_directory(candidate));
  path_ = candidate.generic_string();
  previous_directory_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

ScopedTempDir::~ScopedTempDir() {
  std::filesystem::current_path(previous_directory_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void ScopedTempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
}

std::string ScopedTempDir::read(const std::string& name) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
