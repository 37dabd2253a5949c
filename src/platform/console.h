#pragma once
// Console output: the program's messages, beeps and the two error reports. Everything goes
// through one sink, so that tests can capture the text instead of reading the real streams.

#include <string>
#include <string_view>

/// Receives console text. The default sink writes stdout and stderr.
class ConsoleSink {
 public:
  virtual ~ConsoleSink() = default;
  virtual void out(std::string_view text) = 0;
  virtual void err(std::string_view text) = 0;
  virtual void flush() {}
  /// True when the text goes to a terminal, where control characters would act.
  virtual bool is_terminal() const { return false; }
};

/// Sets stdout unbuffered on a terminal and fully buffered (512 bytes) when redirected. A closed
/// standard input, output or error is first opened on /dev/null, so that no file of the run
/// takes its descriptor and receives the messages.
void console_init();

/// The system's own sink: standard output and standard error.
ConsoleSink& system_console_sink();

/// Installs a sink (nullptr restores the default), whose output starts at the left edge.
/// Returns the previous one.
ConsoleSink* set_console_sink(ConsoleSink* sink);

/// True when standard output is a terminal.
bool stdout_is_terminal();

/// True when standard error is a terminal (on Windows: a console).
bool stderr_is_terminal();

/// A name (of a file, or taken from the command line) as messages show it: when the console is
/// a terminal every control character (C0 bytes, DEL) becomes '?', so that a crafted name
/// cannot drive the terminal; when it is redirected, the bytes are unchanged.
std::string shown_name(std::string_view name);

/// A line of an input file as messages show it: as shown_name, but a tab stays a tab (it is
/// part of the line's layout and cannot drive the terminal).
std::string shown_input_line(std::string_view line);

void console_out(std::string_view text);
void console_err(std::string_view text);
void console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Writes count BEL characters to standard output.
void console_beep(int count);

/// Writes the standard library's error report to standard error: prefix, ": ", the text of
/// error_number and a newline.
void console_error_report(std::string_view prefix, int error_number);

void console_flush();

/// At a terminal, when the text written to standard output left the cursor inside a line,
/// ends that line, so that what comes next (the shell's prompt) starts at the left edge.
/// Redirected output gets nothing.
void console_end_line();

/// The text of an errno value as messages show it, in the words of Linux on every system.
const char* error_text(int error_number);
