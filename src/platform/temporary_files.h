#pragma once
// The files a run must not leave behind when a terminating signal ends it: temporary files
// being written, and finished outputs that stand or fall together (the files of a split). Each
// is created, renamed or removed together with its entry on one list, as one step that a signal
// finds done or not begun; the signal's handler removes every file on the list.
//
// The list is a chain of entries that the handler walks without a lock or an allocation. Why it
// always sees whole entries:
// - An entry is linked in at the head only when its name is written and its mark set: the
//   release store of the head comes after those stores, and the handler's acquire load of the
//   head comes before it reads them. An entry's link to the next never changes once it is in.
// - An entry is never unlinked or freed. Taken off the list, it is only unmarked; it takes a
//   new name only while unmarked, and is marked again after the name is written (release),
//   while the handler reads the name only of an entry it saw marked (acquire).
// - The steps run between begin_uninterrupted_step and end_uninterrupted_step: on POSIX the
//   terminating signals wait meanwhile on the step's thread, and a handler on another thread
//   (the import's workers make files too) waits for the step to end, as on Windows, whose
//   handler runs on a thread of its own.
//   So the file and its entry change together: a file is never made before its entry, nor its
//   entry dropped before the file is gone or kept.
// - Steps never run on two threads at once, for the list and its idle entries take no lock of
//   their own: a program takes them on one thread, or, as the import's workers do, only in
//   their turns, which the chunk pool runs one after another under its mutex.

#include <string>

/// An entry of the list: one file that a signal removes.
struct GuardedFile;

/// Creates a new file beside target, named after it (TARGET.PROCESS.N.tmp), that no other file
/// or link holds, puts its name in path and the file on the list. Returns the descriptor, or -1
/// with errno set (and guard nullptr).
int create_temporary(const std::string& target, std::string& path, GuardedFile*& guard);

/// Gives the listed file the name to unless to is taken (rename_without_replacing); the list
/// follows it, so that a signal from now on removes the file under to. Returns 0, or -1 with
/// errno set (EEXIST when to exists): the file and its entry stay as they were.
int rename_guarded(GuardedFile* guard, const std::string& to);

/// Takes the file off the list: it stays, as a finished output.
void keep_guarded(GuardedFile* guard);

/// Removes the file and takes it off the list.
void remove_guarded(GuardedFile* guard);

/// Removes every file on the list. Async-signal-safe on POSIX: for the handler of the
/// terminating signals.
void remove_guarded_files();
