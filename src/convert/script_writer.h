#pragma once
// The script file: records for each output form, written with CR LF line ends through one large
// buffer. A script that cannot be written completely ends the run with exit code 2.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "convert/conversion_settings.h"
#include "convert/short_decimal.h"
#include "platform/exit.h"

class ScriptFile {
 public:
  ScriptFile() = default;
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;
  ~ScriptFile();

  /// Takes over a descriptor opened for writing; name is used in the message of a failure.
  /// While open, the buffer is written out by every end of the run.
  void attach(int fd, std::string name);

  /// Appends bytes as they are (line ends already CR LF).
  void append(const char* data, size_t count) {
    if (write_due(used_ + past_, count)) make_room(count);
    std::memcpy(buffer_ + used_, data, count);
    used_ += count;
  }
  void append(std::string_view text) { append(text.data(), text.size()); }

  /// Room for count bytes at the end of the buffer, to be written in place and then kept with
  /// commit(). count is at most a record's length.
  char* reserve(size_t count) {
    if (write_due(used_ + past_, count)) make_room(count);
    return buffer_ + used_;
  }
  void commit(const char* end) { used_ = static_cast<size_t>(end - buffer_); }

  /// Writes records made elsewhere straight to the file, past the buffer (what the buffer holds
  /// goes first). The records end at ends[0], ..., ends[records - 1] of data and take at most
  /// room bytes each. A failed write is reported where the buffer, had the records gone
  /// through it, would be written out past the byte where the write failed: returns how many
  /// of the records come before that write-out (records when none comes among them); the
  /// caller then ends the run with fail(failure()). Such a write-out after these records is
  /// met by the next reserve, append or close.
  size_t write_past_buffer(const char* data, const uint32_t* ends, size_t records, size_t room);
  /// The errno of the first failed write, or 0.
  int failure() const { return failure_; }

  /// Writes out the buffer and closes the file; a failure ends the run.
  void close();

  /// Ends the run as a failed write of the script with this errno does.
  [[noreturn]] void fail(int error_number);

 private:
  static constexpr size_t k_capacity = 256 * 1024;
  // The one rule of the buffer: before count more bytes, it is written out when what it holds
  // leaves less room than that.
  static bool write_due(size_t held, size_t count) { return held + count > k_capacity; }
  void make_room(size_t count);
  // Hands bytes to the file; the first failure is kept, and nothing is written after it.
  void write_to_file(const char* data, size_t count);
  bool write_buffer();
  static void flush_at_end_of_run(void* context);

  int fd_ = -1;
  std::string name_;
  char* buffer_ = nullptr;
  size_t used_ = 0;
  size_t past_ = 0;         // bytes written past the buffer that it would hold beside used_
  uint64_t handed_ = 0;     // bytes handed to the file: the size the script would have now
  int failure_ = 0;         // the errno of the first failed write
  uint64_t failed_at_ = 0;  // the script's size where it failed
  bool flush_at_end_ = false;
  std::optional<EndOfRunStep> end_step_;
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
