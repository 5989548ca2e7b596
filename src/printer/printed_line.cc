/*
 * Assembles the bytes one printed line sends, in a buffer that grows by doubling and is never
 * zero-filled. The inline paths in the header take the usual text and whole marker lists; Place is
 * the byte-by-byte path for fill patterns, text after a byte 0 and cut marker lists, and it keeps
 * size_, trailing_ and code_due_ in step with them. Ended, like Translated, writes closing
 * sequences and line ends past out_size_ and then sets out_size_ back, so the line's own bytes can
 * still grow after it was read.
 */
#include "printer/printed_line.h"

#include <algorithm>
#include <string>

namespace zul {
namespace {

// Room for a usual line and its sequences, so that growing is rare.
constexpr size_t kFirstCapacity = 1024;

// How many of `bytes` come before their trailing blanks.
size_t BeforeTrailingBlanks(std::string_view bytes) {
  // Only blanks count as trailing: "ab  " gives 2, and an empty or all-blank view gives 0.
  const size_t last = bytes.find_last_not_of(' ');
  return last == std::string_view::npos ? 0 : last + 1;
}

}  // namespace

PrintedLine::PrintedLine(const ControlSequences& sequences)
    : sequences_(sequences), out_(new char[kFirstCapacity]), capacity_(kFirstCapacity) {}

void PrintedLine::Grow(size_t more) {
  // Doubling keeps appends cheap on average; the second term covers a larger request, e.g.
  // capacity 1024 with 1000 used and 2000 more asked gives 3000.
  const size_t capacity = std::max(capacity_ * 2, out_size_ + more);
  std::unique_ptr<char[]> grown(new char[capacity]);
  std::memcpy(grown.get(), out_.get(), out_size_);
  out_ = std::move(grown);
  capacity_ = capacity;
}

void PrintedLine::ShowBlanks() {
  size_t blanks = trailing_;
  trailing_ = 0;
  if (code_due_) {
    // The first blank is the code of the marker before it.
    code_due_ = false;
    Marker(' ');
    --blanks;
  }
  // Reserve leaves kSlack spare bytes, so the memset of the remaining blanks stays inside the
  // buffer.
  Reserve(blanks);
  std::memset(out_.get() + out_size_, ' ', blanks);
  out_size_ += blanks;
}

void PrintedLine::Place(std::string_view bytes, size_t shown) {
  size_ += bytes.size();
  // Blanks only add to the held-back count; nothing reaches out_ until something shown follows.
  if (shown == 0) {
    trailing_ += bytes.size();
    return;
  }
  ShowTrailingBlanks();
  for (char byte : bytes.substr(0, shown)) {
    if (code_due_) {
      code_due_ = false;
      Marker(static_cast<unsigned char>(byte));
    } else if (byte == '\0') {
      code_due_ = true;
    } else {
      Reserve(1);
      out_[out_size_++] = byte;
    }
  }
  // The blanks after the shown part become the new trailing count, replacing the old one that
  // ShowTrailingBlanks wrote out.
  trailing_ = bytes.size() - shown;
}

void PrintedLine::AddTextAfterZero(std::string_view text) {
  // The copy starts as all blanks, so the blanked text can be measured for its trailing blanks
  // before Place takes it byte by byte.
  std::string blanked(text.size(), ' ');
  CopyBlanked(reinterpret_cast<const unsigned char*>(text.data()),
              reinterpret_cast<unsigned char*>(blanked.data()), text.size());
  Place(blanked, BeforeTrailingBlanks(blanked));
}

void PrintedLine::AppendRaw(std::string_view bytes) {
  // Place expects bytes already cut to the room before kMaxLine.
  bytes = bytes.substr(0, Room(bytes.size()));
  Place(bytes, BeforeTrailingBlanks(bytes));
}

void PrintedLine::AddClosing() {
  // Closing sequences go out in the order of kClosingMarkers, one for each style the markers left
  // on.
  for (uint8_t code : ControlSequences::kClosingMarkers) {
    if ((styles_ & sequences_.StyleOf(code)) != 0) AddSequence(sequences_.Of(code));
  }
}

std::string_view PrintedLine::Ended(int line_ends) {
  // Past the line's own bytes, which stay as they are.
  const size_t size = out_size_;
  if (styles_ != 0) AddClosing();
  for (int i = 0; i < line_ends; ++i) {
    Reserve(2);
    std::memcpy(out_.get() + out_size_, "\r\n", 2);
    out_size_ += 2;
  }
  const std::string_view ended(out_.get(), out_size_);
  out_size_ = size;
  return ended;
}

}  // namespace zul
