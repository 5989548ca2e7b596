#ifndef ZUL_RUN_COMMAND_LINE_H_
#define ZUL_RUN_COMMAND_LINE_H_

#include <cstdint>
#include <string_view>

namespace zul {

// One line of the print command file, classified by the first form that fits, in this order.
// The views point into the line that was parsed; nothing is copied.
struct CommandLine {
  enum class Kind { kSend, kDevice, kPage, kAttribute, kJus, kData, kBlank };
  Kind kind = Kind::kBlank;

  std::string_view send_field;  // kSend: the field after the keyword, trimmed; empty switches on
  int16_t page_length = 0;      // kPage
  std::string_view letters;     // kAttribute: trimmed, in the case they were written
  bool sets_fill = false;       // kJus: only an argument starting with "N" sets the fill
  int16_t fill_width = 0;
  std::string_view fill_text;
  bool has_column = false;  // kData: false when the line holds no comma (last column used)
  int16_t column = 0;
  std::string_view text;
  int16_t count = 0;
};

CommandLine ParseCommandLine(std::string_view line);

// The fields of a data line (a line holding a character other than a blank, of no other form).
// A line that starts with a digit is always one, so the reader passes such lines straight here.
struct DataLine {
  bool has_column = false;  // false when the line holds no comma (last column used)
  int16_t column = 0;
  int16_t count = 0;
  std::string_view text;
};
inline DataLine ParseDataLine(std::string_view line);

namespace command_line_detail {

// The general number rule, for fields that are not a few plain digits.
int16_t FieldNumber(const char* begin, const char* end);
// The first comma of [begin, end), the column read before it; null when there is none.
const char* FirstComma(const char* begin, const char* end, int16_t* column);

// The value of a decimal digit; above 9 for any other byte.
inline unsigned Digit(char c) { return static_cast<unsigned char>(c) - unsigned{'0'}; }

// A number as command files almost always write it: one to four digits filling the whole field,
// which needs no rounding or clamping. Anything else goes through the general rule.
inline int16_t PlainFieldNumber(const char* begin, const char* end) {
  if (end - begin == 0 || end - begin > 4) return FieldNumber(begin, end);
  int value = 0;
  for (const char* p = begin; p < end; ++p) {
    unsigned digit = Digit(*p);
    if (digit > 9) return FieldNumber(begin, end);
    value = value * 10 + static_cast<int>(digit);
  }
  return static_cast<int16_t>(value);
}

}  // namespace command_line_detail

// Inline: it runs for nearly every line of a listing.
inline DataLine ParseDataLine(std::string_view line) {
  using namespace command_line_detail;
  DataLine data;
  const char* begin = line.data();
  const char* end = begin + line.size();
  // The usual column, one or two digits right up to the first comma, is read as it is passed.
  const char* first;
  const unsigned lead = line.size() >= 2 ? Digit(begin[0]) : 10;
  if (lead <= 9 && begin[1] == ',') {
    data.column = static_cast<int16_t>(lead);
    first = begin + 1;
  } else if (lead <= 9 && line.size() >= 3 && Digit(begin[1]) <= 9 && begin[2] == ',') {
    data.column = static_cast<int16_t>(lead * 10 + Digit(begin[1]));
    first = begin + 2;
  } else {
    // Through a local: a member whose address is taken would keep the whole result in memory.
    int16_t column = 0;
    first = FirstComma(begin, end, &column);
    data.column = column;
  }
  data.has_column = first != nullptr;
  const char* rest = first != nullptr ? first + 1 : begin;
  // The count follows the last comma: the text may hold commas of its own. Usually it is one
  // digit.
  if (end - rest >= 2 && end[-2] == ',' && Digit(end[-1]) <= 9) {
    data.text = std::string_view(rest, static_cast<size_t>(end - 2 - rest));
    data.count = static_cast<int16_t>(Digit(end[-1]));
    return data;
  }
  const char* last = end;
  while (last > rest && last[-1] != ',') --last;
  if (last == rest) {
    // No count given: the whole rest is the text of an ordinary line.
    data.text = std::string_view(rest, static_cast<size_t>(end - rest));
    data.count = 1;
    return data;
  }
  data.text = std::string_view(rest, static_cast<size_t>(last - 1 - rest));
  data.count = PlainFieldNumber(last, end);
  return data;
}

}  // namespace zul

#endif  // ZUL_RUN_COMMAND_LINE_H_
