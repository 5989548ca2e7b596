#ifndef ZUL_CONSOLE_KEY_DECODER_H_
#define ZUL_CONSOLE_KEY_DECODER_H_

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/terminal_charset.h"

namespace zul {

// One decoded input. `key` is the Console's KeyCode: one CP850 byte, a NUL and a PC scan code,
// or the mouse record (255, 255, kind, button). An empty key only carries a new modifier state
// (a key release or a lone modifier key) and is never reported as an input.
struct DecodedInput {
  std::string key;
  ModifierState modifiers;
  bool mouse = false;
  int mouse_row = 0;  // the cell of a mouse record, clamped to 25 x 80
  int mouse_column = 0;
  bool operator==(const DecodedInput&) const = default;
};

// What the terminal answered to the start-up queries.
struct TerminalReplies {
  bool device_attributes = false;  // primary device attributes: every query before it is answered
  bool keyboard_flags = false;     // the terminal knows the progressive keyboard protocol
  int cursor_row = 0;              // cursor position report, 0 when none came
  int cursor_column = 0;
};

// Turns the bytes a terminal sends into inputs: xterm, VT220 and Linux console key sequences,
// the progressive (CSI u) keyboard protocol with key releases and modifier keys, SGR mouse
// reports, and text in the terminal's character set. Control strings (OSC, DCS, APC, PM, SOS: a
// terminal's replies, a paste) are skipped whole and never give a key. Pure: time comes in as
// arguments.
class KeyDecoder {
 public:
  // A lone Esc, a cut-off sequence or a control string without its end is settled after this
  // long without further bytes.
  static constexpr int64_t kEscTimeoutMillis = 100;
  // A control string ends after this many bytes even without its terminator, so that a lost
  // terminator in a steady stream cannot swallow keys for ever. Its bytes are never kept.
  static constexpr size_t kMaxStringBytes = 1 << 20;
  // Without key releases, a modifier seen on an input counts as held this long afterwards.
  static constexpr int64_t kModifierHoldMillis = 1000;

  // `charset` must outlive the decoder.
  explicit KeyDecoder(const TerminalCharset& charset) : charset_(charset) {}

  void Feed(std::string_view bytes, int64_t now_millis);
  // Settles what waits on time: an Esc or a cut-off sequence once kEscTimeoutMillis passed since
  // the last byte; the modifier state of a terminal without key releases.
  void Settle(int64_t now_millis);
  // When Settle has something to do; -1 when nothing waits.
  int64_t Deadline() const;
  // The input has ended: whatever is pending is settled now.
  void Finish();

  bool HasInput() const { return !inputs_.empty(); }
  // The oldest input; only when HasInput().
  DecodedInput TakeInput();

  // The next "CSI row ; column R" is a cursor position report, not a modified F3.
  void ExpectCursorReport() { expect_cursor_report_ = true; }
  // The terminal reports key releases, so modifiers are never settled by time.
  void SetReleasesReported(bool on) { releases_reported_ = on; }
  const TerminalReplies& replies() const { return replies_; }
  const ModifierState& modifiers() const { return modifiers_; }

 private:
  // Each decodes the input at the front of pending_ and returns the bytes it used, or 0 when the
  // input is cut off and more bytes may complete it.
  bool DecodeOne(bool final);
  size_t DecodeEscape(bool final);
  size_t DecodeCsi();
  size_t DecodeSs3();
  size_t DecodeText();
  // Skips a control string (OSC, DCS, APC, PM, SOS) up to its terminator, BEL or ESC \.
  size_t SkipString(bool final);
  void HandleCsi(std::string_view params, char final);
  void HandleKeyboardProtocol(std::string_view params);
  void HandleMouse(std::string_view params, char final);

  void HandleModifierKey(int code, bool down);
  void Emit(std::string key, ModifierState modifiers);
  void EmitCharacter(uint32_t code_point, ModifierState modifiers);
  void EmitExtended(int scan_code, ModifierState modifiers);
  void EmitState();
  // The modifier state for a modifier bit field (1 Shift, 2 Alt, 4 Ctrl), keeping the sides that
  // modifier key events told apart.
  ModifierState FromBits(int bits) const;
  ModifierState PlainModifiers() const;

  const TerminalCharset& charset_;
  std::string pending_;
  int64_t last_byte_millis_ = 0;
  std::deque<DecodedInput> inputs_;
  ModifierState modifiers_;
  int64_t modifiers_since_millis_ = 0;
  bool releases_reported_ = false;
  bool expect_cursor_report_ = false;
  // Inside a control string whose start has already been dropped; how many bytes it has had.
  bool in_string_ = false;
  size_t string_bytes_ = 0;
  TerminalReplies replies_;
  // Right Alt is often AltGr, whose key events carry no Alt bit: only its own release ends it.
  bool right_alt_key_ = false;
};

}  // namespace zul

#endif  // ZUL_CONSOLE_KEY_DECODER_H_
