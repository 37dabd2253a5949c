#pragma once
// Waiting a given number of milliseconds, behind an interface so that tests wait for nothing.

class Clock {
 public:
  virtual ~Clock() = default;
  /// Returns when ms milliseconds have passed.
  virtual void wait_ms(int ms) = 0;
};

/// Real waits on the steady clock (not shortened by signals, not moved by clock changes).
Clock& steady_clock_waits();
