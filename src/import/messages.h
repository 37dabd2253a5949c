#pragma once
// The longer texts of plottex-import's messages, kept together as data.

/// A message of the table.
enum class MessageId {
  degrees_refused,
  skip_bad_hint,
  stdout_partial,
  stdout_some,
  from_needed,
  degrees_target
};

/// The text of a message.
const char* message(MessageId id);
