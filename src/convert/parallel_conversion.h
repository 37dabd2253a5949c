#pragma once
// Big inputs converted on every usable cpu: workers convert chunks of the input side by side and
// write their records to the script in input order, and the calling thread reports their refused
// lines and a failed write in input order, so that scripts and messages are exactly those of the
// one-thread loop.

#include <cstddef>

#include "convert/conversion_settings.h"
#include "convert/script_writer.h"
#include "platform/text_input.h"

/// How big inputs are split up.
struct ParallelTuning {
  int workers = 0;                         // 0: one for every usable cpu (at most 8)
  size_t chunk_bytes = 128 * 1024;         // the text of a chunk
  size_t read_bytes = 128 * 1024;          // asked of one read
  long long min_input_bytes = 256 * 1024;  // smaller inputs take the one-thread loop
};

/// Installs the tuning of the conversions that follow (nullptr: the defaults above); tests
/// use it to convert small files in tiny chunks. Returns the previous one.
const ParallelTuning* set_parallel_tuning(const ParallelTuning* tuning);

/// How many workers convert input, attached and at its start: 0 when the one-thread loop is
/// to (one usable cpu, or a small input).
int parallel_workers(const TextInput& input);

/// Under scale to fit: sets the per-axis factors from the maxima of input, read by workers,
/// and rewinds input, as compute_auto_factors does. Returns the errno of a failed read (the
/// factors then stay as they are) or of the rewind, or 0.
int compute_auto_factors_in_parallel(ConversionSettings& settings, TextInput& input, int workers);

/// Converts input from where it stands to its end into script, refusing and reporting lines as
/// the one-thread loop does. Returns the errno of a failed read (of this pass or of the rewind
/// before it), or 0.
int convert_points_in_parallel(TextInput& input, ScriptFile& script,
                               const ConversionSettings& settings, int workers);
