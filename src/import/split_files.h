#pragma once
// The files of --split-by, any number of them: their lines wait in one pool of small chunks
// shared by all, of fixed size, and when it is full every file's chunks are written out at once.
// A file holds a descriptor only while it is among the first k_split_open_files (and the limit
// on descriptors allows as many); the others are opened again for each writing out. All of them are
// given their names at the end or none: a failure or a signal while they are renamed removes those
// renamed already.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct GuardedFile;

/// The files that keep their descriptor open from one writing out to the next.
constexpr size_t k_split_open_files = 64;

class SplitFiles {
 public:
  /// pool_bytes: the memory that all the files' waiting lines share.
  explicit SplitFiles(size_t pool_bytes);
  SplitFiles(const SplitFiles&) = delete;
  SplitFiles& operator=(const SplitFiles&) = delete;
  ~SplitFiles();

  /// Starts a file to be named target at the end, with its temporary file beside it. Returns
  /// its number, or -1 with the errno value of the failed create in error.
  int add(const std::string& target, int& error);

  /// Adds bytes to the file of the number; a failed write is kept and returned by finish().
  void append(int number, std::string_view bytes);

  /// Writes out the rest, puts every file on the disk and gives each its name, without
  /// replacing anything. Returns 0, or the errno value of the first failure (EEXIST when a name
  /// was taken meanwhile) with its file's number in failed; no file is left then.
  int finish(int& failed);

  /// Drops every file: temporary files and those renamed already are removed.
  void discard();

 private:
  struct File {
    std::string target;
    std::string temporary;
    GuardedFile* guard = nullptr;
    int fd = -1;
    uint32_t first = 0;  // its chunks, linked through Chunk::next; none while last is k_none
    uint32_t last = 0;
  };
  struct Chunk;
  static constexpr uint32_t k_none = UINT32_MAX;

  void write_out();
  void write_file(File& file, size_t number);
  bool out_of_descriptors();
  int open_again(const File& file);
  void fail(size_t number, int error);

  std::vector<File> files_;
  std::unique_ptr<Chunk[]> pool_;  // untouched until used: memory grows only with the data
  uint32_t chunk_count_;
  uint32_t chunks_used_ = 0;
  std::vector<char> staging_;  // a file's chunks gathered for one write
  size_t open_files_ = 0;
  size_t max_open_files_ = k_split_open_files;
  int error_ = 0;
  size_t failed_ = 0;
};
