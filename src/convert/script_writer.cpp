#include "convert/script_writer.h"

#include <cerrno>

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
  open_script = this;
  set_end_of_run_hook(flush_at_end_of_run);
}

bool ScriptFile::write_buffer() {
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
  open_script = nullptr;  // what could be written is written; nothing more to flush
  set_end_of_run_hook(nullptr);
  console_beep(2);
  console_printf("   Error in writing file '%s':  Exiting...\n", shown_name(name_).c_str());
  console_error_report("   Error", error_number);
  end_run(ExitCode::file_error);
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

void write_vertex(ScriptFile& script, double x, double y, double z, bool three_d) {
  script.commit(format_point(script.reserve(k_max_point_line), x, y, z, three_d));
}

void write_short_vertex(ScriptFile& script, const ShortDecimal& x, const ShortDecimal& y,
                        const ShortDecimal& z, bool three_d) {
  script.commit(format_point(script.reserve(k_max_point_line), x, y, z, three_d));
}

void write_node(ScriptFile& script, double x, double y, double z, bool three_d) {
  char* out = script.reserve(7 + k_max_point_line);
  std::memcpy(out, "POINT\r\n", 7);
  script.commit(format_point(out + 7, x, y, z, three_d));
}

void write_insert(ScriptFile& script, double x, double y, double z, bool three_d,
                  std::string_view block_name) {
  char* out = script.reserve(8 + block_name.size() + 2 + k_max_point_line + 9);
  std::memcpy(out, "INSERT\r\n", 8);
  out += 8;
  std::memcpy(out, block_name.data(), block_name.size());
  out += block_name.size();
  std::memcpy(out, "\r\n", 2);
  out = format_point(out + 2, x, y, z, three_d);
  std::memcpy(out, "1\r\n1\r\n0\r\n", 9);
  script.commit(out + 9);
}
