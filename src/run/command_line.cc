/*
 * Sorts each line of the print command file into a CommandLine by its first byte: SEND, DEVICE,
 * PAGE, attribute and JUS forms are tried first, and any other line holding a non-blank becomes a
 * data line through ParseDataLine. A line of blanks alone, or an empty one, stays kBlank. Every
 * text field is a view into the parsed line. FieldNumber and FirstComma give the inline data-line
 * parser its general number rule.
 */
#include "run/command_line.h"

#include <algorithm>
#include <cstring>

#include "util/ascii_text.h"
#include "util/text_number.h"

namespace zul {
namespace {

bool StartsWith(std::string_view line, std::string_view keyword) {
  return line.substr(0, keyword.size()) == keyword;
}

// The keyword may follow leading blanks and matches in any case: "  send x" gives keyword_end 6.
bool IsSend(std::string_view line, size_t* keyword_end) {
  size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos || line.size() - start < 4) return false;
  if (!EqualIgnoringAsciiCase(line.substr(start, 4), "SEND")) return false;
  *keyword_end = start + 4;
  return true;
}

void ParseJus(std::string_view argument, CommandLine* command) {
  // An all-blank argument finds npos, which std::min turns into the whole size, so the argument
  // becomes empty.
  argument.remove_prefix(std::min(argument.size(), argument.find_first_not_of(' ')));
  if (argument.empty() || argument.front() != 'N') return;
  command->sets_fill = true;
  size_t blank = argument.find(' ');
  // The width is read from everything after the first blank; with no blank it is 0.
  command->fill_width =
      blank == std::string_view::npos ? 0 : TextToInt16(argument.substr(blank + 1));
  // The pattern stands between two backslashes; with only one, it runs to the end of the line.
  size_t open = argument.find('\\');
  if (open == std::string_view::npos) return;
  std::string_view rest = argument.substr(open + 1);
  command->fill_text = rest.substr(0, rest.find('\\'));
}

}  // namespace

CommandLine ParseCommandLine(std::string_view line) {
  CommandLine command;
  if (line.empty()) return command;
  size_t keyword_end = 0;
  // Only SEND may start with a blank or in lower case; DEVICE, PAGE and JUS must stand at the
  // first byte, upper case. A line such as "Dx" falls through to the data rule.
  switch (line.front()) {
    case ' ':
    case 'S':
    case 's':
      if (IsSend(line, &keyword_end)) {
        command.kind = CommandLine::Kind::kSend;
        std::string_view field = line.substr(keyword_end);
        // The field ends at the first comma: "SEND a@b, x" gives "a@b".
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
      // A leading '*' always makes an attribute line, even with nothing after it.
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
    DataLine data = ParseDataLine(line);
    command.has_column = data.has_column;
    command.column = data.column;
    command.text = data.text;
    command.count = data.count;
  }
  return command;
}

namespace command_line_detail {

int16_t FieldNumber(const char* begin, const char* end) {
  return TextToInt16(std::string_view(begin, static_cast<size_t>(end - begin)));
}

// The column is written only when a comma is found; otherwise the caller's value is left as it
// was.
const char* FirstComma(const char* begin, const char* end, int16_t* column) {
  const char* comma =
      static_cast<const char*>(std::memchr(begin, ',', static_cast<size_t>(end - begin)));
  if (comma != nullptr) *column = FieldNumber(begin, comma);
  return comma;
}

}  // namespace command_line_detail

}  // namespace zul
