#pragma once
// The two passes over an input: the scale-to-fit pre-pass and the conversion. Each chooses once
// how it runs: in a loop on the calling thread, or, for big inputs on several cpus, on workers
// that take chunks of the input side by side (platform/chunk_pool.h); the scripts, messages and
// exit codes are those of the loop.

#include <cstddef>

#include "convert/conversion_settings.h"
#include "convert/script_writer.h"
#include "platform/text_input.h"

/// How big inputs are split up.
struct ParallelTuning {
  int workers = 0;                          // 0: one for every usable cpu (at most 8); 1: the loop
  size_t chunk_bytes = 128 * 1024;          // the text of a chunk
  size_t read_bytes = 128 * 1024;           // asked of one read
  long long min_input_bytes = 1024 * 1024;  // smaller inputs take the loop
};

/// Installs the tuning of the passes that follow (nullptr: the defaults above); tests use it to
/// convert small files in tiny chunks. Returns the previous one.
const ParallelTuning* set_parallel_tuning(const ParallelTuning* tuning);

/// Under scale to fit: sets the per-axis factors from the maxima of input and rewinds it, as
/// compute_auto_factors does. Returns the errno of a failed read (the factors then stay as they
/// are) or of the rewind, or 0.
int find_fit_factors(ConversionSettings& settings, TextInput& input);

/// Converts input from where it stands to its end into script, refusing and reporting its lines
/// (a refused line under the quit policy, or a failed write of the script, ends the run); stops
/// early, with only whole records written, when a terminating signal is held. Returns the errno
/// of a failed read (also of the rewind before it), or 0.
int convert_points(TextInput& input, ScriptFile& script, const ConversionSettings& settings);
