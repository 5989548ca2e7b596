/*
 * Stores pending bytes in one string and cuts them into units through a sorted list of runs, each
 * marking where a new unit size or armed flag starts.
 */
#include "run/unit_buffer.h"

#include <algorithm>

namespace zul {

void UnitBuffer::Append(std::string_view bytes, size_t unit_size, bool armed) {
  if (bytes.empty()) return;
  if (runs_.empty() || runs_.back().unit_size != unit_size || runs_.back().armed != armed) {
    runs_.push_back(Run{bytes_.size(), unit_size, armed});
  }
  bytes_.append(bytes);
}

UnitBuffer::Unit UnitBuffer::UnitAt(size_t offset) const {
  auto after = std::upper_bound(runs_.begin(), runs_.end(), offset,
                                [](size_t value, const Run& run) { return value < run.begin; });
  const Run& run = *(after - 1);
  // Rounds down to the unit boundary: a run beginning at 10 with size 3 and offset 17 gives the
  // unit from 16 to 19.
  size_t begin = run.begin + (offset - run.begin) / run.unit_size * run.unit_size;
  return Unit{begin, begin + run.unit_size, run.armed};
}

void UnitBuffer::Clear() {
  bytes_.clear();
  runs_.clear();
}

}  // namespace zul
