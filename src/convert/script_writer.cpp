/*
 * Gathers script records in one buffer, written out when the next might not fit, and formats them
 * from doubles or short decimals through shared templates. The order of calls is attach, then
 * append, reserve with commit, or write_past_buffer, and finally close. The first failed write is
 * kept in failure_; later bytes are only counted, so that the failure surfaces at the write-out
 * where purely buffered output would have met it. The end step set by attach writes out the buffer
 * if the run ends before close.
 */
#include "convert/script_writer.h"

#include <cerrno>

#include "convert/fatal_open.h"
#include "convert/number_text.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/sys.h"

namespace {

constexpr std::string_view k_line_end = "\r\n";

char* format_value(double value, char* out) {
  return format_fixed3(value, out);
}
char* format_value(const ShortDecimal& value, char* out) {
  return format_short_fixed3(value, out);
}

// One point's line: "x,y" or "x,y,z" and CR LF, written into out.
template <typename Value>
char* format_point(char* out, const Value& x, const Value& y, const Value& z, bool three_d) {
  out = format_value(x, out);
  *out++ = ',';
  out = format_value(y, out);
  if (three_d) {
    *out++ = ',';
    out = format_value(z, out);
  }
  *out++ = '\r';
  *out++ = '\n';
  return out;
}

// Allows a comma for each of three values plus CR LF, one byte more than the longest line uses.
constexpr size_t k_max_point_line = 3 * (k_max_fixed3_length + 1) + 2;

}  // namespace

ScriptFile::~ScriptFile() {
  delete[] buffer_;
}

void ScriptFile::attach(int fd, std::string name) {
  if (!buffer_) buffer_ = new char[k_capacity];
  fd_ = fd;
  name_ = std::move(name);
  used_ = 0;
  past_ = 0;
  handed_ = 0;
  failure_ = 0;
  flush_at_end_ = true;
  end_step_.emplace(flush_at_end_of_run, this);
}

void ScriptFile::write_to_file(const char* data, size_t count) {
  if (failure_ == 0 && count > 0) {
    size_t written = 0;
    if (write_all(fd_, data, count, &written) != 0) {
      failure_ = errno;
      // If 1000 bytes were handed over before and 300 of the next 500 get written, the failure
      // lies at 1300, while handed_ still moves on to 1500.
      failed_at_ = handed_ + written;
    }
  }
  handed_ += count;
}

bool ScriptFile::write_buffer() {
  write_to_file(buffer_, used_);
  used_ = 0;
  past_ = 0;
  // The failure may date from an earlier write, so errno is set again for callers that report it.
  errno = failure_;
  return failure_ == 0;
}

void ScriptFile::make_room(size_t count) {
  if (!write_buffer()) fail(errno);
  if (count > k_capacity) {
    // Never happens with the records written here; kept correct all the same.
    fail(EFBIG);
  }
}

size_t ScriptFile::write_past_buffer(const char* data, const uint32_t* ends, size_t records,
                                     size_t room) {
  // These bytes leave the buffer now but still count as held, which keeps the later write-out
  // points where they would have been.
  past_ += used_;
  write_to_file(buffer_, used_);
  used_ = 0;
  uint64_t script_start = handed_;
  size_t bytes = records > 0 ? ends[records - 1] : 0;
  write_to_file(data, bytes);
  // Where the buffer would be written out among the records: before each record for which
  // write_due holds, counting what it holds since the write-out before (held at base).
  auto start_of = [&](size_t record) -> size_t { return record == 0 ? 0 : ends[record - 1]; };
  size_t base = 0;
  size_t held_at_base = past_;
  for (size_t from = 0;;) {
    // Record starts grow with the index, so write_due turns from false to true once and bisection
    // finds the place. With 262000 bytes held, room 100 and 60-byte records, record 0 needs 262100
    // and fits in 262144; record 1 needs 262160 and is due.
    size_t low = from, high = records;  // the first record from `from` on that finds it due
    while (low < high) {
      size_t middle = low + (high - low) / 2;
      if (write_due(held_at_base + start_of(middle) - base, room)) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    if (low == records) break;
    // A write-out ending exactly at failed_at_ would have succeeded, so only one reaching beyond
    // it stops the count.
    if (failure_ != 0 && script_start + start_of(low) > failed_at_) return low;
    base = start_of(low);
    held_at_base = 0;
    from = low + 1;
  }
  // Bytes since the last such write-out carry over to the next call.
  past_ = held_at_base + bytes - base;
  return records;
}

void ScriptFile::close() {
  bool written = write_buffer();
  // Saved at once, since the steps below may change errno.
  int error_number = errno;
  flush_at_end_ = false;
  end_step_.reset();
  if (!written) fail(error_number);
  if (sys.close(fd_) != 0) {
    error_number = errno;
    // Cleared before fail, which does not return, so the closed descriptor is no longer kept.
    fd_ = -1;
    fail(error_number);
  }
  fd_ = -1;
}

void ScriptFile::fail(int error_number) {
  // What could be written is written; nothing more to write out at the end. The end step
  // stays: steps kept after it (workers writing this script) are still to be taken.
  flush_at_end_ = false;
  end_run_on_file_error("writing", name_, nullptr, error_number);
}

void ScriptFile::flush_at_end_of_run(void* context) {
  ScriptFile* script = static_cast<ScriptFile*>(context);
  if (script->flush_at_end_) {
    // Cleared before writing, so a repeated call writes nothing.
    script->flush_at_end_ = false;
    script->write_buffer();
  }
}

void write_polyline_start(ScriptFile& script) {
  script.append("PLINE\r\n");
}

void write_polyline_end(ScriptFile& script) {
  script.append(k_line_end);
}

RecordForm record_form(const ConversionSettings& settings) {
  RecordForm form;
  // Any mode other than 'B' and 'N' is treated as a polyline vertex.
  form.mode =
      settings.output_mode == 'B' || settings.output_mode == 'N' ? settings.output_mode : 'P';
  form.three_d = settings.three_d != 0;
  // The form only views the name, so the name's storage must outlive it.
  form.block_name = settings.block_name;
  return form;
}

size_t record_room(const RecordForm& form) {
  switch (form.mode) {
    case 'B':
      // The fixed parts are 8 bytes for INSERT, 2 for the line end after the name and 9 for the
      // closing answers; a 5-byte name makes 24 beside the point's line.
      return 8 + form.block_name.size() + 2 + k_max_point_line + 9;
    case 'N':
      return 7 + k_max_point_line;
    default:
      return k_max_point_line;
  }
}

namespace {

template <typename Value>
char* format_any_record(char* out, const RecordForm& form, const Value& x, const Value& y,
                        const Value& z) {
  switch (form.mode) {
    case 'B':
      std::memcpy(out, "INSERT\r\n", 8);
      out += 8;
      std::memcpy(out, form.block_name.data(), form.block_name.size());
      out += form.block_name.size();
      std::memcpy(out, "\r\n", 2);
      out = format_point(out + 2, x, y, z, form.three_d);
      std::memcpy(out, "1\r\n1\r\n0\r\n", 9);
      return out + 9;
    case 'N':
      std::memcpy(out, "POINT\r\n", 7);
      return format_point(out + 7, x, y, z, form.three_d);
    default:
      return format_point(out, x, y, z, form.three_d);
  }
}

}  // namespace

char* format_record(char* out, const RecordForm& form, double x, double y, double z) {
  return format_any_record(out, form, x, y, z);
}

char* format_short_record(char* out, const RecordForm& form, const ShortDecimal& x,
                          const ShortDecimal& y, const ShortDecimal& z) {
  return format_any_record(out, form, x, y, z);
}
