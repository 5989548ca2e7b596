#include "run/command_line.h"

#include "util/ascii_text.h"
#include "util/text_number.h"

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
  command->fill_text = std::string(rest.substr(0, rest.find('\\')));
}

void ParseData(std::string_view line, int16_t* column, bool* has_column, std::string_view* text,
               int16_t* count) {
  size_t comma = line.find(',');
  *has_column = comma != std::string_view::npos;
  std::string_view rest = line;
  if (*has_column) {
    *column = TextToInt16(line.substr(0, comma));
    rest = line.substr(comma + 1);
  }
  size_t last = rest.rfind(',');
  if (last == std::string_view::npos) {
    // No count given: the whole rest is the text of an ordinary line.
    *text = rest;
    *count = 1;
    return;
  }
  *text = rest.substr(0, last);
  *count = TextToInt16(rest.substr(last + 1));
}

}  // namespace

CommandLine ParseCommandLine(std::string_view line) {
  CommandLine command;
  size_t keyword_end = 0;
  char first = line.empty() ? '\0' : line.front();
  if ((first == ' ' || first == 'S' || first == 's') && IsSend(line, &keyword_end)) {
    command.kind = CommandLine::Kind::kSend;
    std::string_view field = line.substr(keyword_end);
    command.send_field = TrimBlanks(field.substr(0, field.find(',')));
  } else if (first == 'D' && StartsWith(line, "DEVICE")) {
    command.kind = CommandLine::Kind::kDevice;
  } else if (first == 'P' && StartsWith(line, "PAGE")) {
    command.kind = CommandLine::Kind::kPage;
    command.page_length = TextToInt16Wrapped(line.substr(4));
  } else if (first == '*') {
    command.kind = CommandLine::Kind::kAttribute;
    command.letters = std::string(TrimBlanks(line.substr(1)));
    for (char& c : command.letters) c = AsciiUpper(c);
  } else if (first == 'J' && StartsWith(line, "JUS")) {
    command.kind = CommandLine::Kind::kJus;
    ParseJus(line.substr(3), &command);
  } else if (line.find_first_not_of(' ') != std::string_view::npos) {
    command.kind = CommandLine::Kind::kData;
    ParseData(line, &command.column, &command.has_column, &command.text, &command.count);
  }
  return command;
}

}  // namespace zul
