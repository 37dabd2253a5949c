#pragma once
// Faults put into the system-call table for the length of a test.

#include "platform/sys.h"

/// The real calls, for a fake that fails some calls and passes the others on.
inline const SysCalls real_sys = sys;

/// Puts the system-call table back as it was when the guard was made, when the guard goes: a
/// fake set after it never outlives the test, also one that stops at a failed assertion.
class SysGuard {
 public:
  SysGuard() = default;
  ~SysGuard() { sys = saved_; }
  SysGuard(const SysGuard&) = delete;
  SysGuard& operator=(const SysGuard&) = delete;

 private:
  SysCalls saved_ = sys;
};
