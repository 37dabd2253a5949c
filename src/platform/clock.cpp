/*
 * Waits by blocking the calling thread; one stateless instance, made at first use, serves every
 * caller.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace {

class SteadyClock : public Clock {
 public:
  void wait_ms(int ms) override {
    std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
  }
};

}  // namespace

Clock& steady_clock_waits() {
  static SteadyClock clock;
  return clock;
}
