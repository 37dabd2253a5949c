#include "convert/script_writer.h"

#include <cerrno>

#include "convert/fatal_open.h"
#include "convert/number_text.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/sys.h"

namespace {

ScriptFile* open_script = nullptr;  // flushed by end_run while a conversion writes it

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

constexpr size_t k_max_point_line = 3 * (k_max_fixed3_length + 1) + 2;

}  // namespace

ScriptFile::~ScriptFile() {
  if (open_script == this) {
    open_script = nullptr;
    set_end_of_run_hook(nullptr);
  }
  delete[] buffer_;
}

void ScriptFile::attach(int fd, std::string name) {
  if (!buffer_) buffer_ = new char[k_capacity];
  fd_ = fd;
  name_ = std::move(name);
  used_ = 0;
  pending_error_ = 0;
  open_script = this;
  set_end_of_run_hook(flush_at_end_of_run);
}

bool ScriptFile::write_buffer() {
  if (pending_error_ != 0) {
    errno = pending_error_;
    used_ = 0;
    return false;
  }
  if (used_ == 0) return true;
  int result = write_all(fd_, buffer_, used_);
  used_ = 0;
  return result == 0;
}

void ScriptFile::make_room(size_t count) {
  if (!write_buffer()) fail(errno);
  if (count > k_capacity) {
    // Never happens with the records written here; kept correct all the same.
    fail(EFBIG);
  }
}

int ScriptFile::write_out_now(size_t& held, size_t& written) {
  held = used_;
  int result = write_all(fd_, buffer_, used_, &written);
  used_ = 0;
  return result == 0 ? 0 : errno;
}

void ScriptFile::close() {
  bool written = write_buffer();
  int error_number = errno;
  open_script = nullptr;
  set_end_of_run_hook(nullptr);
  if (!written) fail(error_number);
  if (sys.close(fd_) != 0) {
    error_number = errno;
    fd_ = -1;
    fail(error_number);
  }
  fd_ = -1;
}

void ScriptFile::fail(int error_number) {
  // What could be written is written; nothing more to flush. The hook stays: one that stops
  // the conversion's workers may stand in front of the flush.
  open_script = nullptr;
  end_run_on_file_error("writing", name_, nullptr, error_number);
}

void ScriptFile::flush_at_end_of_run() {
  if (ScriptFile* script = open_script) {
    open_script = nullptr;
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
  form.mode =
      settings.output_mode == 'B' || settings.output_mode == 'N' ? settings.output_mode : 'P';
  form.three_d = settings.three_d != 0;
  form.block_name = settings.block_name;
  return form;
}

size_t record_room(const RecordForm& form) {
  switch (form.mode) {
    case 'B':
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
