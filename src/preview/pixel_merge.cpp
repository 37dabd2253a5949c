#include "preview/pixel_merge.h"

#include <algorithm>
#include <cmath>

namespace {

enum Slot { k_first, k_last, k_left, k_right, k_top, k_bottom, k_slots };

// The slots a run draws with: a run along a column needs its vertical extremes only, one along a
// row its horizontal ones; inside one pixel all of them count.
constexpr bool k_slot_used[3][k_slots] = {{true, true, true, true, true, true},     // cell
                                          {true, true, false, false, true, true},   // column
                                          {true, true, true, true, false, false}};  // row

}  // namespace

int64_t pixel_of(double coordinate) {
  // Drawn points lie inside the picture; the clamp only keeps a conversion defined.
  return static_cast<int64_t>(std::floor(std::clamp(coordinate, -1e9, 1e9)));
}

void VertexMerger::start(PicturePoint point, int64_t column, int64_t row) {
  count_ = 0;
  run_ = Run::cell;
  column_ = column;
  row_ = row;
  for (Kept& kept : kept_) kept = {point, 0};
}

void VertexMerger::add(PicturePoint point, std::vector<PicturePoint>& out) {
  int64_t column = pixel_of(point.x), row = pixel_of(point.y);
  if (count_ == 0) {
    start(point, column, row);
  } else {
    bool same_column = column == column_, same_row = row == row_;
    bool goes_on = run_ == Run::cell     ? same_column || same_row
                   : run_ == Run::column ? same_column
                                         : same_row;
    if (!goes_on) {
      flush(out);
      start(point, column, row);
    } else if (run_ == Run::cell && !(same_column && same_row)) {
      run_ = same_column ? Run::column : Run::row;
    }
  }
  Kept now{point, count_};
  if (count_ > 0) kept_[k_last] = now;
  if (point.x < kept_[k_left].point.x) kept_[k_left] = now;
  if (point.x > kept_[k_right].point.x) kept_[k_right] = now;
  if (point.y < kept_[k_top].point.y) kept_[k_top] = now;
  if (point.y > kept_[k_bottom].point.y) kept_[k_bottom] = now;
  ++count_;
}

void VertexMerger::flush(std::vector<PicturePoint>& out) {
  if (count_ == 0) return;
  const bool* used = k_slot_used[static_cast<int>(run_)];
  Kept chosen[k_slots];
  size_t chosen_count = 0;
  // At most six: sorted by insertion, in the order the vertices came.
  for (int slot = 0; slot < k_slots; ++slot) {
    if (!used[slot]) continue;
    size_t i = chosen_count++;
    for (; i > 0 && chosen[i - 1].order > kept_[slot].order; --i) chosen[i] = chosen[i - 1];
    chosen[i] = kept_[slot];
  }
  for (size_t i = 0; i < chosen_count; ++i) {
    // One vertex may be the extreme of more than one slot.
    if (i == 0 || chosen[i].order != chosen[i - 1].order) out.push_back(chosen[i].point);
  }
  count_ = 0;
}

void VertexMerger::finish(std::vector<PicturePoint>& out) {
  flush(out);
}

void MarkTally::add(PicturePoint point, std::string_view name) {
  // Columns and rows of a picture are below 2^31 (its width and height are at most 40000).
  uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(pixel_of(point.x))) << 32 |
                 static_cast<uint32_t>(pixel_of(point.y));
  auto [found, is_new] = index_.try_emplace(key, marks_.size());
  if (is_new) marks_.push_back({point, 0, {}});
  Mark& mark = marks_[found->second];
  ++mark.count;
  if (name.empty()) return;
  auto same = std::find_if(mark.names.begin(), mark.names.end(),
                           [&](const auto& entry) { return entry.first == name; });
  if (same == mark.names.end()) {
    mark.names.emplace_back(name, 1);
  } else {
    ++same->second;
  }
}
