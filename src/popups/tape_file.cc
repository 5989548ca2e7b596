#include "popups/tape_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "util/text_number.h"

namespace zul {
namespace {

constexpr int kHeaderLines = 3;
constexpr std::string_view kOperators = "+-*/%R= ";

// The lines of a file (CR LF, CR or LF ends), at most `limit` of them.
std::vector<std::string_view> Lines(std::string_view bytes, size_t limit) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < bytes.size() && lines.size() < limit) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end;
    if (start < bytes.size() && bytes[start] == '\r') ++start;
    if (start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The comma-separated fields of a line; a quoted text runs to its closing quote (or the end of
// the line) and whatever follows it up to the next comma is dropped.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (at <= line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    size_t comma;
    if (at < line.size() && line[at] == '"') {
      size_t close = line.find('"', at + 1);
      if (close == std::string_view::npos) close = line.size();
      fields.push_back(line.substr(at + 1, close - at - 1));
      comma = line.find(',', close);
    } else {
      comma = line.find(',', at);
      fields.push_back(Trim(line.substr(at, comma == std::string_view::npos ? comma : comma - at)));
    }
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  return fields;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The nearest double to a plain decimal number (an optional "-", digits with an optional point,
// an optional exponent); nothing when it is too large, or too small to be anything but zero.
// strtod rather than std::from_chars, which would need the maths library in every run; the
// process's locale stays "C", so the point is a point.
std::optional<double> DecimalValue(const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  // A value that only loses precision towards zero is still one.
  if (errno == ERANGE && (value == 0 || !std::isfinite(value))) return std::nullopt;
  return value;
}

// A whole field as a finite number: sign, digits with an optional point, an optional exponent
// (E or D). Nothing for anything else, and for values beyond the double range.
std::optional<double> ParseNumber(std::string_view text) {
  std::string normal;
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    if (text[at] == '-') normal += '-';
    ++at;
  }
  int digits = 0;
  while (at < text.size() && IsDigit(text[at])) normal += text[at++], ++digits;
  if (at < text.size() && text[at] == '.') {
    normal += text[at++];
    while (at < text.size() && IsDigit(text[at])) normal += text[at++], ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (at < text.size() && std::string_view("EeDd").find(text[at]) != std::string_view::npos) {
    normal += 'e';
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) normal += text[at++];
    if (at == text.size()) return std::nullopt;
    while (at < text.size() && IsDigit(text[at])) normal += text[at++];
  }
  if (at != text.size()) return std::nullopt;
  const std::optional<double> value = DecimalValue(normal);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::string NumberText(double value) {
  if (value == 0) return "0";  // never "-0"
  // What std::to_chars would give in the general format, but without the maths library, which
  // every run would then load.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

// The value as the file keeps it: 15 significant digits.
double Kept(double value) { return DecimalValue(NumberText(value)).value_or(0); }

// Reads the fields of one line in order; missing or unreadable fields leave their target alone.
class FieldReader {
 public:
  explicit FieldReader(std::string_view line) : fields_(Fields(line)) {}

  void Value(double* target) {
    if (std::optional<double> number = Next()) *target = Kept(*number);
  }
  void Integer(int16_t* target, int first, int last) {
    if (std::optional<double> number = Next()) {
      *target =
          static_cast<int16_t>(std::clamp(RoundHalfEven(*number), double(first), double(last)));
    }
  }
  void Flag(bool* target) {
    if (std::optional<double> number = Next()) *target = *number != 0;
  }
  std::optional<std::string_view> Text() {
    if (index_ >= fields_.size()) return std::nullopt;
    return fields_[index_++];
  }

 private:
  std::optional<double> Next() {
    if (index_ >= fields_.size()) return std::nullopt;
    return ParseNumber(fields_[index_++]);
  }

  std::vector<std::string_view> fields_;
  size_t index_ = 0;
};

bool IsPending(std::string_view text) {
  return text.empty() ||
         (text.size() == 1 && std::string_view("+-*/").find(text[0]) != std::string_view::npos);
}

void ParseEntry(std::string_view line, TapeEntry* entry) {
  FieldReader fields(line);
  fields.Value(&entry->value);
  fields.Flag(&entry->point);
  fields.Integer(&entry->decimals, 0, kMaxDecimals);
  if (std::optional<std::string_view> op = fields.Text()) {
    if (op->size() == 1 && kOperators.find((*op)[0]) != std::string_view::npos) {
      entry->op = (*op)[0];
    }
  }
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string FlagText(bool flag) { return flag ? "-1" : "0"; }

}  // namespace

CalculatorState ParseTapeFile(std::string_view bytes) {
  CalculatorState state;
  const std::vector<std::string_view> lines =
      Lines(bytes.substr(0, kTapeFileReach), kHeaderLines + kTapeEntries);
  if (lines.size() > 0) {
    FieldReader fields(lines[0]);
    fields.Integer(&state.column, kFirstColumn, kLastColumn);
    fields.Integer(&state.first_shown, 2, kNothingShown);
    fields.Value(&state.display);
    fields.Value(&state.accumulator);
  }
  if (lines.size() > 1) {
    FieldReader fields(lines[1]);
    fields.Flag(&state.cleared);
    fields.Flag(&state.entering);
    fields.Flag(&state.point);
    fields.Integer(&state.decimals, 0, kMaxDecimals);
  }
  if (lines.size() > 2) {
    FieldReader fields(lines[2]);
    // A key's text form has at most two bytes, and a quote could not be written back.
    if (std::optional<std::string_view> key = fields.Text()) {
      state.last_key = key->substr(0, std::min<size_t>(2, key->find('"')));
    }
    if (std::optional<std::string_view> pending = fields.Text()) {
      if (IsPending(*pending)) state.pending = *pending;
    }
  }
  for (size_t i = kHeaderLines; i < lines.size(); ++i) {
    ParseEntry(lines[i], &state.tape[i - kHeaderLines]);
  }
  return state;
}

std::string FormatTapeFile(const CalculatorState& state) {
  std::string file;
  auto line = [&file](std::initializer_list<std::string> fields) {
    bool first = true;
    for (const std::string& field : fields) {
      if (!first) file += ',';
      file += field;
      first = false;
    }
    file += "\r\n";
  };
  line({std::to_string(state.column), std::to_string(state.first_shown), NumberText(state.display),
        NumberText(state.accumulator)});
  line({FlagText(state.cleared), FlagText(state.entering), FlagText(state.point),
        std::to_string(state.decimals)});
  line({Quoted(state.last_key), Quoted(state.pending)});
  for (const TapeEntry& entry : state.tape) {
    line({NumberText(entry.value), FlagText(entry.point), std::to_string(entry.decimals),
          Quoted(std::string_view(&entry.op, 1))});
  }
  return file;
}

CalculatorState LoadTapeFile(FileSystem& files, const std::string& path) {
  std::string bytes;
  if (!files.ReadPrefix(path, kTapeFileReach, &bytes)) {
    (void)files.ReplaceFile(path, "");
    return CalculatorState();
  }
  return ParseTapeFile(bytes);
}

Fault SaveTapeFile(FileSystem& files, const std::string& path, const CalculatorState& state) {
  return files.ReplaceFile(path, FormatTapeFile(state));
}

}  // namespace zul
