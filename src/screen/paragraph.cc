#include "screen/paragraph.h"

#include <cstdint>
#include <cstdlib>

namespace zul {
namespace {

enum class Fill { kLeft, kDash, kRight, kCentre, kJustify, kNone };

Fill FillFor(std::string_view alignment) {
  if (alignment.size() != 1) return Fill::kNone;
  switch (alignment[0]) {
    case 'E':
    case 'e':
    case 'L':
    case 'l':
    case 'I':
    case 'i':
      return Fill::kLeft;
    case 'N':
    case 'n':
      return Fill::kDash;
    case 'D':
    case 'd':
    case 'R':
    case 'r':
      return Fill::kRight;
    case 'C':
    case 'c':
      return Fill::kCentre;
    case 'A':
    case 'a':
    case 'B':
    case 'b':
      return Fill::kJustify;
    default:
      return Fill::kNone;
  }
}

// The byte at a 1-based position; -1 where there is none, which counts as a control character
// and never as a blank.
class Text {
 public:
  explicit Text(const std::string& text) : text_(text) {}
  int64_t size() const { return static_cast<int64_t>(text_.size()); }
  bool Within(int64_t pos) const { return pos >= 1 && pos <= size(); }
  int At(int64_t pos) const {
    return Within(pos) ? static_cast<unsigned char>(text_[static_cast<size_t>(pos - 1)]) : -1;
  }
  bool IsControl(int64_t pos) const { return At(pos) < 32; }
  bool IsBlank(int64_t pos) const { return At(pos) == ' '; }
  bool IsVisible(int64_t pos) const { return At(pos) > 32; }

 private:
  const std::string& text_;
};

// Widens the gaps of `line` left to right, one blank per gap and round, until it is `target`
// long. Gaps inside the first `indent` characters are kept as they are.
void Justify(std::string& line, size_t target, size_t indent) {
  size_t k = indent;  // 0-based position of the blank last widened
  size_t s = 2;
  while (line.size() < target) {
    size_t found = line.find(' ', k + s);
    if (found == std::string::npos) found = line.find(' ', indent);
    k = found;
    line.insert(k, 1, ' ');
    s = 2;
    while (k + s < line.size() && line[k + s] == ' ') ++s;
  }
}

void Align(std::string& line, size_t target, Fill fill, size_t indent) {
  size_t missing = line.size() < target ? target - line.size() : 0;
  switch (fill) {
    case Fill::kLeft:
      line.append(missing, ' ');
      break;
    case Fill::kDash:
      line.append(missing, '-');
      break;
    case Fill::kRight:
      line.insert(0, missing, ' ');
      break;
    case Fill::kCentre:
      line.insert(0, missing / 2, ' ');
      line.append((missing + 1) / 2, ' ');
      break;
    case Fill::kJustify:
      Justify(line, target, indent);
      break;
    case Fill::kNone:
      break;
  }
}

}  // namespace

void FormatParagraph(std::string& text, int indent, int width, std::string_view alignment) {
  const int64_t hang = std::abs(static_cast<int64_t>(indent));
  // Outside the contract a line would have no room and the text would never be used up.
  if (width <= hang) return;
  const Fill fill = FillFor(alignment);
  const Text in(text);
  int64_t h = indent > 0 ? indent : 0;
  int64_t pos = 1;
  std::string result;
  while (in.Within(pos)) {
    // Room on this line; control characters take none.
    int64_t t = width - h;
    int64_t i = 0;
    while (i != t && in.Within(pos + i)) {
      if (in.IsControl(pos + i)) ++t;
      ++i;
    }
    // Control characters that follow a word stay with it.
    if (!in.IsBlank(pos + i - 1) && !in.IsControl(pos + i - 1)) {
      while (in.IsControl(pos + i) && in.Within(pos + i)) {
        ++t;
        ++i;
      }
    }
    int64_t j = t;
    // Do not cut a word: go back to the blank or control character before it.
    if (in.IsVisible(pos + j)) {
      while (in.IsVisible(pos + j) && j > 0) {
        if (in.IsControl(pos + j - 1)) --t;
        --j;
      }
    }
    // Blanks before the end of the text or before a control character are dropped.
    if (in.IsControl(pos + j) && j > 0) {
      while (in.IsBlank(pos + j - 1) && j > 0) --j;
    }
    if (j < 1) j = t;  // a word longer than the line is cut

    std::string line(static_cast<size_t>(h), ' ');
    line += text.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(j));
    const size_t target = static_cast<size_t>(t + h);
    if (fill != Fill::kJustify ||
        (line.find(' ', static_cast<size_t>(hang)) != std::string::npos && in.size() > pos + j)) {
      Align(line, target, fill, static_cast<size_t>(hang));
    }
    result += line;
    pos += j;
    while (in.IsBlank(pos)) ++pos;
    h = indent < 0 ? -static_cast<int64_t>(indent) : 0;
  }
  text = std::move(result);
}

}  // namespace zul
