#pragma once
// What the fuzz targets share: exact-size copies of the input, so that a read one byte past it
// is caught by AddressSanitizer, a console that discards, and a check that stays on in release.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/console.h"

/// A heap block holding exactly the given bytes and nothing after them (no NUL).
class ExactCopy {
 public:
  ExactCopy(const uint8_t* data, size_t size)
      : bytes_(std::make_unique<char[]>(size)), size_(size) {
    if (size > 0) std::memcpy(bytes_.get(), data, size);
  }
  explicit ExactCopy(std::string_view text)
      : ExactCopy(reinterpret_cast<const uint8_t*>(text.data()), text.size()) {}
  const char* data() const { return bytes_.get(); }
  char* data() { return bytes_.get(); }
  size_t size() const { return size_; }
  std::string_view view() const { return {bytes_.get(), size_}; }

 private:
  std::unique_ptr<char[]> bytes_;
  size_t size_;
};

/// Swallows console output while it lives.
class DiscardConsole : public ConsoleSink {
 public:
  DiscardConsole() { previous_ = set_console_sink(this); }
  ~DiscardConsole() override { set_console_sink(previous_); }
  void out(std::string_view) override {}
  void err(std::string_view) override {}

 private:
  ConsoleSink* previous_;
};

/// Aborts with the broken promise when condition is false; unlike assert it stays in release.
inline void fuzz_check(bool condition, const char* promise) {
  if (condition) return;
  std::fprintf(stderr, "broken promise: %s\n", promise);
  std::abort();
}
