#ifndef ZUL_CONSOLE_CONSOLE_H_
#define ZUL_CONSOLE_CONSOLE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace zul {

// Modifier keys held at the most recent input.
struct ModifierState {
  bool left_alt = false;
  bool right_alt = false;
  bool left_ctrl = false;
  bool right_ctrl = false;
  bool shift = false;
  bool operator==(const ModifierState&) const = default;
};

// The character screen and keyboard the system works on: 25 rows of 80 cells, each a CP850 byte
// and an attribute byte (foreground + 16 * background). Rows and columns count from 1.
class Console {
 public:
  virtual ~Console() = default;

  virtual int Rows() const = 0;
  virtual int Columns() const = 0;
  // A value outside 0..15 leaves that half of the colour unchanged.
  virtual void SetColour(int foreground, int background) = 0;
  // A coordinate outside the screen leaves that coordinate unchanged.
  virtual void MoveCursor(int row, int column) = 0;
  virtual int CursorRow() const = 0;
  virtual int CursorColumn() const = 0;
  // Each byte into the next cell in the current colour; control bytes are shown, not obeyed.
  virtual void WriteText(std::string_view text) = 0;
  virtual void WriteBlanks(int count) = 0;
  virtual uint8_t CharAt(int row, int column) const = 0;
  virtual uint8_t AttrAt(int row, int column) const = 0;
  virtual void ShowCursor(bool on) = 0;

  // The next input without waiting: empty when none is pending; one character byte; a NUL and a
  // scan code; or, with mouse reporting on, the 4-byte mouse record (255, 255, kind, button).
  virtual std::string ReadKey() = 0;
  // Blocks until input may be pending or `timeout_millis` pass (negative: no limit); draws the
  // screen first where there is one. Returns false on timeout.
  virtual bool WaitForInput(int timeout_millis) = 0;
  virtual ModifierState Modifiers() const = 0;
  virtual bool MousePresent() const = 0;
  virtual void SetMouseReporting(bool on) = 0;
  virtual int MouseRow() const = 0;
  virtual int MouseColumn() const = 0;
  virtual void Alert() = 0;

  // Whether the screen is shown to anyone: false without a screen (headless, or a terminal that
  // cannot place the cursor), where only log lines are seen.
  virtual bool CanDraw() const { return true; }
  // True once no key can come any more (a headless input that ended), when reads only give Esc.
  virtual bool InputEnded() const { return false; }
  // True once the terminal the keys come from has hung up (closed, as when the connection to it
  // dropped): nobody is there to answer or to see the screen. Its log lines then go to standard
  // error, where that is still open.
  virtual bool HungUp() { return false; }
  // A line for the operator's log, CP850 text without its line end: a console without a screen
  // writes it out; one that draws the screen ignores it.
  virtual void ReportMessage(std::string_view /*text*/) {}
  // True when a console without a screen reads keys that answer its log lines: from a user at a
  // terminal that cannot place the cursor, or from a pipe or file that has not ended. Whoever
  // answers must see the line before zulprint waits for the key.
  virtual bool KeysAnswerMessages() { return false; }
  // Gives the screen a chance to be drawn (rate-limited by the implementation).
  virtual void Refresh() {}

  // The window stack reports each window it puts up (its rectangle, frame included) and takes
  // down (the last one put up, once the cells under it are written back). A terminal smaller
  // than the screen keeps the windows in view; cells under a window that were never drawn
  // before it go back to the terminal's own content.
  virtual void WindowShown(int /*top*/, int /*left*/, int /*bottom*/, int /*right*/) {}
  virtual void WindowRemoved() {}
  // Columns the user sees; text that must be read whole is fitted into them.
  virtual int VisibleColumns() const { return Columns(); }
};

}  // namespace zul

#endif  // ZUL_CONSOLE_CONSOLE_H_
