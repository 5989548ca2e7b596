#ifndef ZUL_TESTS_SUPPORT_FRAME_CONSOLE_H_
#define ZUL_TESTS_SUPPORT_FRAME_CONSOLE_H_

#include <string>
#include <vector>

#include "fakes/scripted_console.h"

namespace zul::testing {

// A screen model that keeps the screen as it stood at every read of the keyboard, cells and
// attributes: what the user saw while each key was awaited.
class FrameConsole : public ScriptedConsole {
 public:
  struct Frame {
    std::vector<std::string> rows;        // 25 rows of 80 characters
    std::vector<std::string> attributes;  // the same, attribute bytes
    std::string Row(int row) const { return rows[static_cast<size_t>(row - 1)]; }
    uint8_t Attr(int row, int column) const {
      return static_cast<uint8_t>(
          attributes[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)]);
    }
    bool operator==(const Frame&) const = default;
  };

  std::string ReadKey() override {
    frames.push_back(Now());
    return ScriptedConsole::ReadKey();
  }

  Frame Now() const {
    Frame frame;
    for (int row = 1; row <= ScreenBuffer::kRows; ++row) {
      frame.rows.push_back(screen().RowText(row));
      std::string attributes;
      for (int column = 1; column <= ScreenBuffer::kColumns; ++column) {
        attributes += static_cast<char>(AttrAt(row, column));
      }
      frame.attributes.push_back(attributes);
    }
    return frame;
  }

  std::vector<Frame> frames;
};

}  // namespace zul::testing

#endif  // ZUL_TESTS_SUPPORT_FRAME_CONSOLE_H_
