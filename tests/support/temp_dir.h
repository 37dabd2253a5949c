#pragma once
// A fresh temporary directory that is also the current directory while the object lives.
// In a death test, make it outside the statement that dies: a process that exits runs no
// destructor, and the directory would stay behind.

#include <string>

class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::string& path() const { return path_; }
  /// Writes a file (relative to the directory) with exactly these bytes.
  void write(const std::string& name, const std::string& bytes) const;
  /// The bytes of a file, or "<missing>" when it cannot be read.
  std::string read(const std::string& name) const;

 private:
  std::string path_;
  std::string previous_directory_;
};
