#ifndef ZUL_PRINTER_PRINTED_LINE_H_
#define ZUL_PRINTER_PRINTED_LINE_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "printer/line_text.h"

namespace zul {

// The printed line being assembled: text and mode markers (a byte 0 and a code), cut at kMaxLine
// bytes so that memory stays bounded. It keeps, as it grows, whether it is still blank, where
// its last non-blank byte stands and where its markers stand, so that neither placing a text
// nor sending the line has to look at it again.
class PrintedLine {
 public:
  static constexpr size_t kMaxLine = 64 * 1024;

  PrintedLine();

  // Empty, or blanks only.
  bool blank() const { return shown_ == 0; }
  bool empty() const { return size_ == 0; }
  std::string_view bytes() const { return {data_.get(), size_}; }

  void AppendBlanks(size_t count) {
    count = Room(count);
    // Sixteen at a time, the last ones reaching into the slack: cheaper than a call for the few
    // blanks a column usually asks for.
    static constexpr char kBlanks[kSlack + 1] = "                ";
    char* to = data_.get() + size_;
    for (size_t i = 0; i < count; i += kSlack) std::memcpy(to + i, kBlanks, kSlack);
    size_ += count;
  }
  // A list of markers, as ModeMarkers keeps them.
  void AppendMarkers(std::string_view markers) {
    if (!markers.empty()) AddMarkers(markers);
  }
  // Text from a data line: bytes 0..31, 127 and 255 become blanks as they are copied, so that no
  // text byte can start a marker.
  void AppendText(std::string_view text) {
    size_t count = Room(text.size());
    auto* to = reinterpret_cast<unsigned char*>(data_.get() + size_);
    CopyBlanked(reinterpret_cast<const unsigned char*>(text.data()), to, count);
    size_t last = count;
    while (last > 0 && to[last - 1] == ' ') --last;
    if (last > 0) shown_ = size_ + last;
    size_ += count;
  }
  // Bytes taken as they are (a fill pattern): a byte 0 among them starts a marker.
  void AppendRaw(std::string_view bytes);
  void Clear();

  // Walks the shown part: `text(run)` for every run of plain bytes, `marker(code)` for every
  // marker, in line order. A byte 0 at the very end of the shown part stands for nothing.
  template <typename Text, typename Marker>
  void Walk(Text&& text, Marker&& marker) const;

 private:
  // Room for this many more bytes before kMaxLine; the rest is cut.
  size_t Room(size_t wanted) const { return wanted < kMaxLine - size_ ? wanted : kMaxLine - size_; }
  void AddMarkers(std::string_view markers);
  void NoteZeros(size_t begin);
  void NoteZero(size_t at);

  static constexpr size_t kMaxKept = 16;
  static constexpr size_t kSlack = 16;  // writable bytes past kMaxLine

  std::unique_ptr<char[]> data_;  // kMaxLine + kSlack bytes, never zero-filled
  size_t size_ = 0;
  size_t shown_ = 0;
  // Where the bytes 0 stand, while there are at most kMaxKept; past that the walk looks.
  uint32_t zeros_[kMaxKept];
  size_t zero_count_ = 0;
  bool zeros_overflow_ = false;
};

template <typename Text, typename Marker>
void PrintedLine::Walk(Text&& text, Marker&& marker) const {
  const char* data = data_.get();
  size_t next = 0;  // the first byte not walked yet
  auto marker_at = [&](size_t zero) {
    if (zero < next) return;  // the code of the marker before
    if (zero > next) text(std::string_view(data + next, zero - next));
    if (zero + 1 < shown_) marker(static_cast<uint8_t>(data[zero + 1]));
    next = zero + 2;
  };
  if (!zeros_overflow_) {
    for (size_t i = 0; i < zero_count_ && zeros_[i] < shown_; ++i) marker_at(zeros_[i]);
  } else {
    for (size_t i = 0; i < shown_; ++i) {
      if (data[i] == '\0') marker_at(i);
    }
  }
  if (next < shown_) text(std::string_view(data + next, shown_ - next));
}

}  // namespace zul

#endif  // ZUL_PRINTER_PRINTED_LINE_H_
