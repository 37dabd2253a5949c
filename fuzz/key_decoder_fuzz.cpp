// Any byte stream from a terminal, with timeouts anywhere between the bytes: the decoder never
// crashes, every code it gives is 0..255, a code is never lost to a full queue when the reader
// takes keys as they come, and a timeout always settles what is pending.

#include "fuzz_support.h"
#include "platform/keys.h"

namespace {

size_t drain(KeyDecoder& decoder) {
  size_t count = 0;
  while (decoder.has_key()) {
    int code = decoder.pop_key();
    fuzz_check(code >= 0 && code <= 255, "a key code is 0..255");
    fuzz_check(++count <= 64, "one step gives no more codes than the queue holds");
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KeyDecoder decoder;
  size_t fed = 0;
  size_t codes = 0;
  // 0xFF stands for a timeout between two bytes; 0xFF 0xFF is the byte 0xFF itself.
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF && !(i + 1 < size && data[i + 1] == 0xFF)) {
      decoder.timeout();
      fuzz_check(!decoder.waiting(), "a timeout settles what is pending");
    } else {
      if (data[i] == 0xFF) ++i;
      decoder.feed(data[i]);
      ++fed;
    }
    codes += drain(decoder);
  }
  decoder.timeout();
  codes += drain(decoder);
  fuzz_check(!decoder.waiting() && !decoder.has_key(), "the decoder ends idle");
  fuzz_check(codes <= 2 * fed, "a byte gives at most two codes");
  return 0;
}
