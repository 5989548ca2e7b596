#include "run/command_line.h"

#include <algorithm>
#include <cstring>

#include "settings/ascii_text.h"
#include "settings/text_number.h"

namespace zul {
namespace {

bool StartsWith(std::string_view line, std::string_view keyword) {
  return line.substr(0, keyword.size()) == keyword;
}

bool IsSend(std::string_view line, size_t* keyword_end) {
  size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos || line.size() - start < 4) return false;
  if (!EqualIgnoringAsciiCase(line.substr(start, 4), "SEND")) return false;
  *keyword_end = start + 4;
  return true;
}

void ParseJus(std::string_view argument, CommandLine* command) {
  argument.remove_prefix(std::min(argument.size(), argument.find_first_not_of(' ')));
  if (argument.empty() || argument.front() != 'N') return;
  command->sets_fill = true;
  size_t blank = argument.find(' ');
  command->fill_width =
      blank == std::string_view::npos ? 0 : TextToInt16(argument.substr(blank + 1));
  // The pattern stands between two backslashes; with only one, it runs to the end of the line.
  size_t open = argument.find('\\');
  if (open == std::string_view::npos) return;
  std::string_view rest = argument.substr(open + 1);
  command->fill_text = rest.substr(0, rest.find('\\'));
}

// A number as command files almost always write it: one to four digits filling the whole field,
// which needs no rounding or clamping. Anything else goes through the general rule.
int16_t FieldNumber(const char* begin, const char* end) {
  size_t size = static_cast<size_t>(end - begin);
  if (size == 0 || size > 4) return TextToInt16(std::string_view(begin, size));
  int value = 0;
  for (const char* p = begin; p < end; ++p) {
    unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit > 9) return TextToInt16(std::string_view(begin, size));
    value = value * 10 + static_cast<int>(digit);
  }
  return static_cast<int16_t>(value);
}

void ParseData(std::string_view line, CommandLine* command) {
  const char* begin = line.data();
  const char* end = begin + line.size();
  // The usual column, a few digits right up to the first comma, is read as it is passed.
  const char* first = begin;
  int column = 0;
  while (first < end && first - begin < 4 && static_cast<unsigned char>(*first - '0') <= 9) {
    column = column * 10 + (*first++ - '0');
  }
  if (first < end && *first == ',' && first > begin) {
    command->column = static_cast<int16_t>(column);
  } else {
    first = static_cast<const char*>(std::memchr(begin, ',', line.size()));
    if (first != nullptr) command->column = TextToInt16(std::string_view(begin, first - begin));
  }
  command->has_column = first != nullptr;
  const char* rest = first != nullptr ? first + 1 : begin;
  // The count follows the last comma: the text may hold commas of its own.
  const char* last = end;
  while (last > rest && last[-1] != ',') --last;
  if (last == rest) {
    // No count given: the whole rest is the text of an ordinary line.
    command->text = std::string_view(rest, static_cast<size_t>(end - rest));
    command->count = 1;
    return;
  }
  command->text = std::string_view(rest, static_cast<size_t>(last - 1 - rest));
  command->count = FieldNumber(last, end);
}

}  // namespace

CommandLine ParseCommandLine(std::string_view line) {
  CommandLine command;
  if (line.empty()) return command;
  size_t keyword_end = 0;
  switch (line.front()) {
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
      command.kind = CommandLine::Kind::kData;
      ParseData(line, &command);
      return command;
    case ' ':
    case 'S':
    case 's':
      if (IsSend(line, &keyword_end)) {
        command.kind = CommandLine::Kind::kSend;
        std::string_view field = line.substr(keyword_end);
        command.send_field = TrimBlanks(field.substr(0, field.find(',')));
        return command;
      }
      break;
    case 'D':
      if (StartsWith(line, "DEVICE")) {
        command.kind = CommandLine::Kind::kDevice;
        return command;
      }
      break;
    case 'P':
      if (StartsWith(line, "PAGE")) {
        command.kind = CommandLine::Kind::kPage;
        command.page_length = TextToInt16Wrapped(line.substr(4));
        return command;
      }
      break;
    case '*':
      command.kind = CommandLine::Kind::kAttribute;
      command.letters = TrimBlanks(line.substr(1));
      return command;
    case 'J':
      if (StartsWith(line, "JUS")) {
        command.kind = CommandLine::Kind::kJus;
        ParseJus(line.substr(3), &command);
        return command;
      }
      break;
    default:
      break;
  }
  if (line.find_first_not_of(' ') != std::string_view::npos) {
    command.kind = CommandLine::Kind::kData;
    ParseData(line, &command);
  }
  return command;
}

}  // namespace zul
