#pragma once
// The script file: records for each output form, written with CR LF line ends through one large
// buffer. A script that cannot be written completely ends the run with exit code 2.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "convert/conversion_settings.h"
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

  /// For writers of records past the buffer, who must write where the buffer would: writes out
  /// what the buffer holds now and returns 0, or the errno of a failed write, without ending the
  /// run. held gets the count of bytes the buffer held, written the count that reached the file.
  int write_out_now(size_t& held, size_t& written);
  /// A write past the buffer failed: the next write of the buffer, or the close, ends the run
  /// with error_number as a failure of its own would.
  void fail_at_next_write(int error_number) { pending_error_ = error_number; }
  int descriptor() const { return fd_; }

  /// The buffer's size: a record goes in without a write before it while the buffer has room
  /// for the longest record of its form.
  static constexpr size_t k_capacity = 256 * 1024;

  /// Writes out the buffer and closes the file; a failure ends the run.
  void close();

  /// Ends the run as a failed write of the script with this errno does.
  [[noreturn]] void fail(int error_number);

 private:
  void make_room(size_t count);
  bool write_buffer();
  static void flush_at_end_of_run();

  int fd_ = -1;
  std::string name_;
  char* buffer_ = nullptr;
  size_t used_ = 0;
  int pending_error_ = 0;
};

/// The form of the point records: a vertex ("x,y\n" per point, between write_polyline_start
/// and write_polyline_end), a node ("POINT\nx,y\n") or a block insertion
/// ("INSERT\nname\nx,y\n1\n1\n0\n"); three_d adds ",z" to the point's line. A '\n' of a
/// format is CR LF on disk.
struct RecordForm {
  OutputMode mode = 'P';
  bool three_d = false;
  std::string_view block_name;
};

/// The record form that settings select.
RecordForm record_form(const ConversionSettings& settings);

/// The room reserved for one record of the form: at least its longest record.
size_t record_room(const RecordForm& form);

/// Writes the point's record into out, which has record_room(form) bytes; returns its end.
char* format_record(char* out, const RecordForm& form, double x, double y, double z);
/// format_record for values of the short form: the bytes format_record writes for their values.
char* format_short_record(char* out, const RecordForm& form, const ShortDecimal& x,
                          const ShortDecimal& y, const ShortDecimal& z);

/// Polyline: "PLINE\n" before the first vertex, "\n" after the last.
void write_polyline_start(ScriptFile& script);
void write_polyline_end(ScriptFile& script);
