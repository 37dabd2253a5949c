#pragma once
// Console output: the program's messages, beeps and the two error reports. Everything goes
// through one sink, so that tests can capture the text instead of reading the real streams.

#include <string_view>

/// Receives console text. The default sink writes stdout and stderr.
class ConsoleSink {
 public:
  virtual ~ConsoleSink() = default;
  virtual void out(std::string_view text) = 0;
  virtual void err(std::string_view text) = 0;
  virtual void flush() {}
};

/// Sets stdout unbuffered on a terminal and fully buffered (512 bytes) when redirected.
void console_init();

/// Installs a sink (nullptr restores the default). Returns the previous one.
ConsoleSink* set_console_sink(ConsoleSink* sink);

/// True when standard output is a terminal.
bool stdout_is_terminal();

void console_out(std::string_view text);
void console_err(std::string_view text);
void console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Writes count BEL characters to standard output.
void console_beep(int count);

/// Writes the standard library's error report to standard error: prefix, ": ", the text of
/// error_number and a newline.
void console_error_report(std::string_view prefix, int error_number);

void console_flush();
