#pragma once
// The script file: records for each output form, written with CR LF line ends through one large
// buffer. A script that cannot be written completely ends the run with exit code 2.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "convert/short_decimal.h"

class ScriptFile {
 public:
  ScriptFile() = default;
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;
  ~ScriptFile();

  /// Takes over a descriptor opened for writing; name is used in the message of a failure.
  /// While open, the file is flushed by every end of the run.
  void attach(int fd, std::string name);

  /// Appends bytes as they are (line ends already CR LF).
  void append(const char* data, size_t count) {
    if (count > k_capacity - used_) make_room(count);
    std::memcpy(buffer_ + used_, data, count);
    used_ += count;
  }
  void append(std::string_view text) { append(text.data(), text.size()); }

  /// Room for count bytes at the end of the buffer, to be written in place and then kept with
  /// commit(). count is at most a record's length.
  char* reserve(size_t count) {
    if (count > k_capacity - used_) make_room(count);
    return buffer_ + used_;
  }
  void commit(const char* end) { used_ = static_cast<size_t>(end - buffer_); }

  /// Writes out the buffer and closes the file; a failure ends the run.
  void close();

 private:
  void make_room(size_t count);
  bool write_buffer();
  [[noreturn]] void fail(int error_number);
  static void flush_at_end_of_run();

  static constexpr size_t k_capacity = 256 * 1024;
  int fd_ = -1;
  std::string name_;
  char* buffer_ = nullptr;
  size_t used_ = 0;
};

/// The records; three_d adds ",z" to the point's line. A '\n' of the format is CR LF on disk.
/// Polyline: "PLINE\n" first, then "x,y\n" per point, then "\n".
void write_polyline_start(ScriptFile& script);
void write_vertex(ScriptFile& script, double x, double y, double z, bool three_d);
void write_polyline_end(ScriptFile& script);
/// write_vertex for values of the short form, with the bytes write_vertex writes for their values.
void write_short_vertex(ScriptFile& script, const ShortDecimal& x, const ShortDecimal& y,
                        const ShortDecimal& z, bool three_d);
/// Node: "POINT\nx,y\n" per point.
void write_node(ScriptFile& script, double x, double y, double z, bool three_d);
/// Block: "INSERT\nname\nx,y\n1\n1\n0\n" per point.
void write_insert(ScriptFile& script, double x, double y, double z, bool three_d,
                  std::string_view block_name);
