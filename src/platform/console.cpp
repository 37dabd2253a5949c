/*
 * Sends console text to one replaceable sink and follows whether standard output stands in the
 * middle of a line. Text for standard output passes through put_out, which keeps cursor_mid_line
 * up to date for console_end_line; error text goes straight to the sink and leaves it alone. Both
 * variables are shared by all callers without a lock.
 */
#include "platform/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

ConsoleSink* current_sink = &system_console_sink();
bool cursor_mid_line = false;  // after the last text written to standard output

// Every text for standard output goes through here, which follows where it leaves the cursor:
// a newline or carriage return leaves it at the left edge, a beep leaves it where it was.
void put_out(std::string_view text) {
  // Trailing beeps are skipped, so "done\n\a" still counts as ended; a text of beeps alone, or an
  // empty one, changes nothing.
  size_t last = text.find_last_not_of('\a');
  if (last != std::string_view::npos) cursor_mid_line = text[last] != '\n' && text[last] != '\r';
  current_sink->out(text);
}

}  // namespace

ConsoleSink* set_console_sink(ConsoleSink* sink) {
  ConsoleSink* previous = current_sink;
  // The sink is not owned and must outlive its use here. The returned one lets a caller restore it
  // later.
  current_sink = sink ? sink : &system_console_sink();
  cursor_mid_line = false;
  return previous;
}

namespace {

std::string shown_text(std::string_view text, bool keep_tabs) {
  std::string shown(text);
  if (!current_sink->is_terminal()) return shown;
  for (char& c : shown) {
    // Without the cast, bytes from 80 up would be negative where char is signed, and UTF-8 letters
    // would turn into '?'.
    bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    if (control && !(keep_tabs && c == '\t')) c = '?';
  }
  return shown;
}

}  // namespace

std::string shown_name(std::string_view name) {
  return shown_text(name, false);
}

std::string shown_input_line(std::string_view line) {
  return shown_text(line, true);
}

void console_out(std::string_view text) {
  put_out(text);
}

void console_err(std::string_view text) {
  current_sink->err(text);
}

void console_printf(const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf uses up args, so a second pass over a long text needs its own copy.
  va_copy(again, args);
  int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    return;
  }
  if (static_cast<size_t>(length) < sizeof small) {
    put_out(std::string_view(small, static_cast<size_t>(length)));
  } else {
    // One more byte for the terminator, which pop_back then removes: 512 characters do not fit in
    // small and take 513 here.
    std::string large(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(large.data(), large.size(), format, again);
    large.pop_back();
    put_out(large);
  }
  va_end(again);
}

void console_beep(int count) {
  for (int i = 0; i < count; ++i) put_out("\a");
}

void console_error_report(std::string_view prefix, int error_number) {
  std::string line(prefix);
  line += ": ";
  line += error_text(error_number);
  line += '\n';
  current_sink->err(line);
}

void console_flush() {
  current_sink->flush();
}

void console_end_line() {
  // The newline put out below clears cursor_mid_line, so a second call in a row does nothing.
  if (!cursor_mid_line || !current_sink->is_terminal()) return;
  put_out("\n");
  current_sink->flush();
}
