#include "platform/keys.h"

namespace {

// CSI and SS3 sequences: ESC '[' or ESC 'O', an optional number, then the final byte. Modifier
// parameters (";5") are accepted and ignored.
struct SequenceKey {
  char introducer;  // '[' or 'O'
  int number;       // first parameter, 0 when absent
  unsigned char final_byte;
  int scan_code;
};

constexpr SequenceKey k_sequences[] = {
    {'[', 0, 'A', k_scan_up},        {'[', 0, 'B', k_scan_down},    {'[', 0, 'C', k_scan_right},
    {'[', 0, 'D', k_scan_left},      {'[', 0, 'H', k_scan_home},    {'[', 0, 'F', k_scan_end},
    {'[', 1, 'A', k_scan_up},        {'[', 1, 'B', k_scan_down},    {'[', 1, 'C', k_scan_right},
    {'[', 1, 'D', k_scan_left},      {'[', 1, 'H', k_scan_home},    {'[', 1, 'F', k_scan_end},
    {'O', 0, 'A', k_scan_up},        {'O', 0, 'B', k_scan_down},    {'O', 0, 'C', k_scan_right},
    {'O', 0, 'D', k_scan_left},      {'O', 0, 'H', k_scan_home},    {'O', 0, 'F', k_scan_end},
    {'O', 0, 'P', k_scan_f1},        {'O', 0, 'Q', k_scan_f1 + 1},  {'O', 0, 'R', k_scan_f1 + 2},
    {'O', 0, 'S', k_scan_f1 + 3},    {'[', 1, 'P', k_scan_f1},      {'[', 1, 'Q', k_scan_f1 + 1},
    {'[', 1, 'R', k_scan_f1 + 2},    {'[', 1, 'S', k_scan_f1 + 3},  {'[', 1, '~', k_scan_home},
    {'[', 7, '~', k_scan_home},      {'[', 4, '~', k_scan_end},     {'[', 8, '~', k_scan_end},
    {'[', 2, '~', k_scan_insert},    {'[', 3, '~', k_scan_delete},  {'[', 5, '~', k_scan_page_up},
    {'[', 6, '~', k_scan_page_down}, {'[', 11, '~', k_scan_f1},     {'[', 12, '~', k_scan_f1 + 1},
    {'[', 13, '~', k_scan_f1 + 2},   {'[', 14, '~', k_scan_f1 + 3}, {'[', 15, '~', k_scan_f1 + 4},
    {'[', 17, '~', k_scan_f1 + 5},   {'[', 18, '~', k_scan_f1 + 6}, {'[', 19, '~', k_scan_f1 + 7},
    {'[', 20, '~', k_scan_f1 + 8},   {'[', 21, '~', k_scan_f1 + 9}, {'[', 23, '~', k_scan_f11},
    {'[', 24, '~', k_scan_f12},
};

// The Linux console's F1..F5: ESC '[' '[' 'A'..'E'.
constexpr int k_linux_console_f1 = 'A';

bool is_final_byte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

}  // namespace

void KeyDecoder::push(int code) {
  int next = (tail_ + 1) % 64;
  if (next == head_) return;  // a full queue drops keys rather than overwrite them
  queue_[tail_] = code & 0xFF;
  tail_ = next;
}

int KeyDecoder::pop_key() {
  int code = queue_[head_];
  head_ = (head_ + 1) % 64;
  return code;
}

void KeyDecoder::settle_pending_as_bytes() {
  for (int i = 0; i < pending_length_; ++i) push(pending_[i]);
  pending_length_ = 0;
}

void KeyDecoder::timeout() {
  settle_pending_as_bytes();
}

void KeyDecoder::finish_sequence() {
  char introducer = static_cast<char>(pending_[1]);
  unsigned char final_byte = pending_[pending_length_ - 1];
  int number = 0;
  int position = 2;
  if (introducer == '[' && pending_length_ == 4 && pending_[2] == '[') {
    pending_length_ = 0;
    int index = final_byte - k_linux_console_f1;
    if (index >= 0 && index < 5) {
      push(0);
      push(k_scan_f1 + index);
    }
    return;
  }
  while (position < pending_length_ - 1 && pending_[position] >= '0' && pending_[position] <= '9') {
    // Capped, so that a long run of digits cannot overflow; no key has a number that large.
    if (number < 1000) number = number * 10 + (pending_[position] - '0');
    ++position;
  }
  pending_length_ = 0;
  for (const SequenceKey& key : k_sequences) {
    if (key.introducer == introducer && key.number == number && key.final_byte == final_byte) {
      push(0);
      push(key.scan_code);
      return;
    }
  }
  // A sequence the program has no key for (a mouse report, a modified key it does not know) is
  // dropped whole, so its bytes never read as keys.
}

void KeyDecoder::feed(unsigned char byte) {
  if (pending_length_ == 0) {
    if (byte == 0x1B) {
      pending_[pending_length_++] = byte;
    } else if (byte == '\n') {
      push(k_key_enter);
    } else if (byte == 0x7F) {
      push(8);  // the PC's Backspace
    } else {
      push(byte);
    }
    return;
  }
  if (pending_length_ == 1) {
    if (byte == '[' || byte == 'O') {
      pending_[pending_length_++] = byte;
      return;
    }
    push(k_key_escape);  // Esc followed by an ordinary byte: two keys
    pending_length_ = 0;
    feed(byte);
    return;
  }
  if (pending_length_ == static_cast<int>(sizeof pending_)) {
    pending_length_ = 0;  // too long to be a key: drop it
    feed(byte);
    return;
  }
  pending_[pending_length_++] = byte;
  bool ss3 = pending_[1] == 'O';
  bool linux_console_prefix = !ss3 && pending_length_ == 3 && byte == '[';
  bool linux_console_key = !ss3 && pending_length_ == 4 && pending_[2] == '[';
  if (linux_console_prefix) return;
  if (ss3 || linux_console_key || is_final_byte(byte)) {
    finish_sequence();
  } else if (byte < 0x20 || byte > 0x3F) {
    pending_length_ = 0;  // not a sequence after all: drop it and read the byte afresh
    feed(byte);
  }
}

namespace {

KeySource* current_source = &system_key_source();

}  // namespace

KeySource* set_key_source(KeySource* source) {
  KeySource* previous = current_source;
  current_source = source ? source : &system_key_source();
  return previous;
}

int read_console_key() {
  return current_source->read_key();
}
