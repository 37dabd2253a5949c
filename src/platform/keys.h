#pragma once
// Keys as a PC keyboard gives them: a plain key is its character code, an extended key (cursor,
// function and editing keys) is 0 followed by its scan code on the next read.

#include <cstdint>

/// PC scan codes of the extended keys a terminal can send.
enum ScanCode : int {
  k_scan_f1 = 0x3B,  // F1..F10 are 0x3B..0x44
  k_scan_home = 0x47,
  k_scan_up = 0x48,
  k_scan_page_up = 0x49,
  k_scan_left = 0x4B,
  k_scan_right = 0x4D,
  k_scan_end = 0x4F,
  k_scan_down = 0x50,
  k_scan_page_down = 0x51,
  k_scan_insert = 0x52,
  k_scan_delete = 0x53,
  k_scan_f11 = 0x85,
  k_scan_f12 = 0x86,
};

constexpr int k_key_enter = 13;
constexpr int k_key_escape = 27;

/// How long a terminal may take between the bytes of one key's sequence.
constexpr int k_escape_timeout_ms = 50;

/// Byte-fed decoder from terminal input to PC key codes. It reads no clock: the caller reports
/// that the timeout passed without a byte, which settles a lone Esc.
class KeyDecoder {
 public:
  /// Takes one byte from the terminal.
  void feed(unsigned char byte);
  /// No byte followed within k_escape_timeout_ms: a pending Esc or partial sequence is settled.
  void timeout();
  /// True while the bytes so far may be the start of a longer sequence.
  bool waiting() const { return pending_length_ > 0; }
  /// True when a decoded code is ready.
  bool has_key() const { return head_ != tail_; }
  /// Takes the next decoded code (0..255). Call only when has_key().
  int pop_key();

 private:
  void push(int code);
  void settle_pending_as_bytes();
  void finish_sequence();

  unsigned char pending_[16] = {};
  int pending_length_ = 0;
  int queue_[64] = {};
  int head_ = 0;
  int tail_ = 0;
};

/// A source of key codes, one per call, as above.
class KeySource {
 public:
  virtual ~KeySource() = default;
  virtual int read_key() = 0;
};

/// The console's own source: on a POSIX system the controlling terminal in raw mode (decoded), on
/// Windows the console's key events; without either, one byte of standard input per key. When
/// no key can be had (end of input, hang-up) it gives Esc, so that a run without a user never
/// waits forever.
KeySource& system_key_source();

/// Installs a key source for the whole program (nullptr restores the console). Returns the
/// previous one.
KeySource* set_key_source(KeySource* source);

/// Reads the next key from the installed source.
int read_console_key();
