#ifndef ZUL_PRINTER_PRINTED_LINE_H_
#define ZUL_PRINTER_PRINTED_LINE_H_

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "printer/control_sequences.h"
#include "printer/line_text.h"

namespace zul {

// The printed line being assembled, kept as the printer is to get it. What is placed on it is
// text, blanks and mode markers (a byte 0 followed by a marker code); each marker is replaced by
// the control sequence it stands for as soon as it is placed, so that sending the line is one
// copy. The line is measured in the bytes placed, markers two bytes each, and cut at kMaxLine of
// them, so that memory stays bounded.
//
// A line is sent without its trailing blanks: blanks after the last byte shown are only counted
// until something shown follows them. A byte 0 that is placed starts a marker whatever it is
// followed by (a fill pattern may hold one), its code being the next byte placed, even a blank or
// another byte 0; one with nothing shown after it stands for nothing.
class PrintedLine {
 public:
  static constexpr size_t kMaxLine = 64 * 1024;

  // `sequences` are those of the printer loaded when the markers are placed; the line keeps a
  // reference.
  explicit PrintedLine(const ControlSequences& sequences);

  // Nothing shown yet: empty, or blanks only.
  bool blank() const { return size_ == trailing_; }
  bool empty() const { return size_ == 0; }

  void AppendBlanks(size_t count) {
    count = Room(count);
    size_ += count;
    trailing_ += count;
  }
  // A list of markers, as ModeMarkers keeps them: whole pairs of a byte 0 and a code.
  void AppendMarkers(std::string_view markers) {
    const size_t count = Room(markers.size());
    if (count == 0) return;
    // Cut short, or after a byte 0 that takes the first of them as its code, they are bytes like
    // any others.
    if (count < markers.size() || code_due_) {
      Place(markers.substr(0, count), count);
      return;
    }
    ShowTrailingBlanks();
    for (size_t i = 1; i < count; i += 2) Marker(static_cast<unsigned char>(markers[i]));
    size_ += count;
  }
  // Text from a data line: bytes 0..31, 127 and 255 become blanks as they are placed, so that no
  // text byte can start a marker. Inline: it runs for every text of a listing.
  void AppendText(std::string_view text) {
    if (code_due_) {
      AddTextAfterZero(text.substr(0, Room(text.size())));
      return;
    }
    // The members are read once, into locals, and written at the end: every byte stored through
    // a char pointer could otherwise change them, as far as the compiler knows.
    const size_t size = size_;
    const size_t count = Room(text.size());
    const size_t trailing = trailing_;
    Reserve(trailing + count);
    const size_t out_size = out_size_;
    char* at = out_.get() + out_size;
    // The blanks before the text go first, sixteen at a time, the last ones reaching into the
    // slack or under the text; should the text be blank too, they stay past the end unused.
    static constexpr char kBlanks[kSlack + 1] = "                ";
    for (size_t i = 0; i < trailing; i += kSlack) std::memcpy(at + i, kBlanks, kSlack);
    auto* to = reinterpret_cast<unsigned char*>(at + trailing);
    CopyBlanked(reinterpret_cast<const unsigned char*>(text.data()), to, count);
    size_t last = count;
    while (last > 0 && to[last - 1] == ' ') --last;
    size_ = size + count;
    if (last == 0) {
      trailing_ = trailing + count;
      return;
    }
    out_size_ = out_size + trailing + last;
    trailing_ = count - last;
  }
  // Bytes taken as they are (a fill pattern): a byte 0 among them starts a marker.
  void AppendRaw(std::string_view bytes);
  void Clear() {
    size_ = 0;
    trailing_ = 0;
    out_size_ = 0;
    code_due_ = false;
    styles_ = 0;
  }

  // The line as the printer is to get it: without its trailing blanks, every marker replaced by
  // its control sequence, then the sequences that close bold, underline and italic when the line
  // leaves them on, then `line_ends` line ends (CR LF; none for 0 or less). Valid until the line
  // changes.
  std::string_view Translated(int line_ends) {
    if (line_ends != 1) return Ended(line_ends);
    // The usual line, inline: one line end after the sequences that close its styles.
    const size_t size = out_size_;
    if (styles_ != 0) AddClosing();
    Reserve(2);
    std::memcpy(out_.get() + out_size_, "\r\n", 2);
    const std::string_view ended(out_.get(), out_size_ + 2);
    // The line's own bytes stay as they were.
    out_size_ = size;
    return ended;
  }

 private:
  static constexpr size_t kSlack = 16;  // writable bytes past what Reserve asked for

  // Room for this many more bytes before kMaxLine; the rest is cut.
  size_t Room(size_t wanted) const { return wanted < kMaxLine - size_ ? wanted : kMaxLine - size_; }
  // Room in out_ for `more` bytes and the slack.
  void Reserve(size_t more) {
    if (capacity_ - out_size_ < more + kSlack) Grow(more + kSlack);
  }
  void Grow(size_t more);
  void AddTextAfterZero(std::string_view text);
  // Places `bytes`, already cut to the room left, of which the first `shown` are shown and the
  // rest are blanks; byte by byte, for what the paths above do not cover.
  void Place(std::string_view bytes, size_t shown);
  // The trailing blanks, now that something shown follows them.
  void ShowTrailingBlanks() {
    if (trailing_ != 0) ShowBlanks();
  }
  void ShowBlanks();
  void Marker(unsigned char code) {
    styles_ = sequences_.StylesAfter(code, styles_);
    AddSequence(sequences_.Of(code));
  }
  // A sequence of ControlSequences: most are short, and copied in one piece of kSlack bytes.
  void AddSequence(std::string_view sequence) {
    static_assert(ControlSequences::kReadable >= kSlack);
    Reserve(sequence.size());
    char* to = out_.get() + out_size_;
    if (sequence.size() <= kSlack) {
      std::memcpy(to, sequence.data(), kSlack);
    } else {
      std::memcpy(to, sequence.data(), sequence.size());
    }
    out_size_ += sequence.size();
  }
  // The sequences that close the styles the line leaves on.
  void AddClosing();
  std::string_view Ended(int line_ends);

  const ControlSequences& sequences_;
  size_t size_ = 0;        // bytes placed, as kMaxLine counts them
  size_t trailing_ = 0;    // of them, the blanks after the last byte shown
  bool code_due_ = false;  // the last byte shown is a byte 0 that starts a marker
  unsigned styles_ = 0;    // styles left on by the markers so far (ControlSequences::StylesAfter)
  std::unique_ptr<char[]> out_;  // what the printer gets for the shown bytes; never zero-filled
  size_t out_size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace zul

#endif  // ZUL_PRINTER_PRINTED_LINE_H_
