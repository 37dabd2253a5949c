#pragma once
// Windows error codes as the C library's errno values, so that a failure reads the same as on
// Linux (error_text gives the words).

/// The errno value for a Windows error code (GetLastError); EIO for a code without one.
int errno_from_windows_error(unsigned long code);
