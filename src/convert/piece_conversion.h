#pragma once
// One piece of an input file turned into one script record, the same wherever the record goes:
// straight into the script, or into a worker's output that it writes later in input order.

#include <string_view>

#include "convert/conversion_settings.h"
#include "convert/point_reader.h"
#include "convert/scaling.h"
#include "convert/script_writer.h"
#include "convert/short_decimal.h"

/// What the conversion of every piece of a file needs, settled once a file.
struct PiecePlan {
  const ConversionSettings* settings;
  RecordForm form;
  size_t room;        // record_room(form)
  bool text_to_text;  // unscaled: values of the short form are copied, not computed
};

inline PiecePlan plan_pieces(const ConversionSettings& settings) {
  PiecePlan plan{&settings, record_form(settings), 0, unit_scaling(settings)};
  plan.room = record_room(plan.form);
  return plan;
}

/// What a piece gave: a record, nothing (an empty line), or a refused line.
enum class PieceOutcome { record, nothing, refused };

/// Converts piece into a record of output, an object with reserve(count) -> char* and
/// commit(end) as ScriptFile has them. A refused line stores its message in problem and writes
/// nothing; reporting it is the caller's.
template <typename Output>
[[gnu::always_inline]] inline PieceOutcome convert_piece(std::string_view piece,
                                                         const PiecePlan& plan, Output& output,
                                                         const char*& problem) {
  bool three_d = plan.form.three_d;
  if (plan.text_to_text) {
    ShortDecimal x{}, y{}, z{};
    if (read_short_point(piece, three_d, x, y, z)) {
      output.commit(format_short_record(output.reserve(plan.room), plan.form, x, y, z));
      return PieceOutcome::record;
    }
  }
  double x = 0, y = 0, z = 0;
  LineStatus status = read_point(piece, three_d, x, y, z);
  if (status == LineStatus::empty) return PieceOutcome::nothing;
  if (status != LineStatus::point) {
    problem = line_problem_message(status);
    return PieceOutcome::refused;
  }
  if (!apply_scaling(*plan.settings, x, y, z)) {
    problem = k_scaled_out_of_range;
    return PieceOutcome::refused;
  }
  output.commit(format_record(output.reserve(plan.room), plan.form, x, y, z));
  return PieceOutcome::record;
}
