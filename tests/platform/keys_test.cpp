/*
 * Checks which PC key codes a KeyDecoder gives for terminal bytes. decode() runs the whole input
 * through one fresh decoder and takes out the waiting codes after each step, and the tables
 * compare the result with the codes expected. An extended key counts as two codes, 0 and then its
 * scan code.
 */
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds the bytes; a '|' in the input stands for the timeout passing without a byte.
std::vector<int> decode(const std::string& input) {
  KeyDecoder decoder;
  std::vector<int> codes;
  for (char c : input) {
    if (c == '|') {
      // Esc alone may be the start of a sequence, so only time settles it: "\x1b" gives no code
      // yet, "\x1b|" gives 27.
      decoder.timeout();
    } else {
      // Where char is signed, '\xe0' would go in as -32 without the cast; with it the decoder gets
      // 224.
      decoder.feed(static_cast<unsigned char>(c));
    }
    while (decoder.has_key()) codes.push_back(decoder.pop_key());
  }
  return codes;
}

TEST(KeyDecoder, Sequences) {
  const struct {
    const char* name;
    std::string input;
    std::vector<int> codes;
  } cases[] = {
      {"plain", "a1", {'a', '1'}},
      {"enter", "\r\n", {13, 13}},
      {"backspace", "\x7f", {8}},
      {"lone_esc_after_timeout", "\x1b|", {27}},
      {"esc_not_settled_yet", "\x1b", {}},
      {"esc_then_letter", "\x1bx", {27, 'x'}},
      {"two_escs", "\x1b\x1b|", {27, 27}},
      {"up", "\x1b[A", {0, 0x48}},
      {"down", "\x1b[B", {0, 0x50}},
      {"right_application_mode", "\x1bOC", {0, 0x4D}},
      {"page_up", "\x1b[5~", {0, 0x49}},
      {"page_down", "\x1b[6~", {0, 0x51}},
      {"home_end", "\x1b[H\x1b[4~", {0, 0x47, 0, 0x4F}},
      {"insert_delete", "\x1b[2~\x1b[3~", {0, 0x52, 0, 0x53}},
      {"f1_f4", "\x1bOP\x1bOS", {0, 0x3B, 0, 0x3E}},
      {"f5_f10", "\x1b[15~\x1b[21~", {0, 0x3F, 0, 0x44}},
      {"f11_f12", "\x1b[23~\x1b[24~", {0, 0x85, 0, 0x86}},
      {"linux_console_f1", "\x1b[[A", {0, 0x3B}},
      {"modified_arrow", "\x1b[1;5A", {0, 0x48}},
      {"unknown_sequence_dropped", "\x1b[99~x", {'x'}},
      {"huge_number_dropped", "\x1b[999999999999~x", {'x'}},  // no overflow
      {"partial_sequence_timed_out", "\x1b[|", {27, '['}},
      {"control_byte_breaks_sequence", "\x1b[\x03", {3}},
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.input), c.codes) << c.name;
}

TEST(KeyDecoder, HighBytesPassThrough) {
  EXPECT_EQ(decode("\xe0\xff"), (std::vector<int>{0xE0, 0xFF}));
}

}  // namespace
