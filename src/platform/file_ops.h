#pragma once
// What a program that writes a file in one piece needs: a temporary name of its own, the data
// on the disk and a rename that never replaces (temporary_files.h makes the temporary file and
// removes it when the run is interrupted).

#include <string>

/// True when something (a file, a directory, a link, a device) answers to path.
bool name_taken(const std::string& path);

/// Gives the file from the name to unless to is taken. Returns 0, or -1 with errno set (EEXIST
/// when to exists).
int rename_without_replacing(const std::string& from, const std::string& to);

/// Writes what was written to fd through to the disk. Returns 0, or -1 with errno set.
int sync_to_disk(int fd);

/// Starts putting what was written to fd on the disk without waiting for it, so that a later
/// sync_to_disk has less to wait for. Does nothing where the system has no such call.
void begin_sync_to_disk(int fd);

/// Removes the file; async-signal-safe, for a handler. Returns 0, or -1.
int remove_file(const char* path);

/// A number that no other running process has, for temporary names.
long process_number();
