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

}  // namespace zul

#endif  // ZUL_RUN_COMMAND_LINE_H_
