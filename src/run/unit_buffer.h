#ifndef ZUL_RUN_UNIT_BUFFER_H_
#define ZUL_RUN_UNIT_BUFFER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zul {

// Printer output waiting to be sent, cut into write units: what one write would carry when
// writing unbuffered (one byte of a line, one control sequence, one line end...). Each unit
// carries whether a fault in it goes to the fault handler (armed) or is ignored.
//
// Units of equal size and equal armed flag that follow each other share one record, so a line's
// text costs one record however long it is.
class UnitBuffer {
 public:
  struct Unit {
    size_t begin = 0;
    size_t end = 0;
    bool armed = false;
  };

  // Appends one unit; an empty one is not kept, as there is nothing that could fail.
  void AddUnit(std::string_view bytes, bool armed) { Append(bytes, bytes.size(), armed); }
  // Appends every byte of `bytes` as a unit of its own.
  void AddBytes(std::string_view bytes, bool armed) { Append(bytes, 1, armed); }

  // The unit holding the byte at `offset`, which must be less than size().
  Unit UnitAt(size_t offset) const;

  std::string_view bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  // Keeps the storage, so a buffer that is filled and emptied again allocates nothing.
  void Clear();

 private:
  struct Run {
    size_t begin;
    size_t unit_size;
    bool armed;
  };
  void Append(std::string_view bytes, size_t unit_size, bool armed);

  std::string bytes_;
  std::vector<Run> runs_;  // a run ends where the next one begins
};

}  // namespace zul

#endif  // ZUL_RUN_UNIT_BUFFER_H_
