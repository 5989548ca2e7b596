/*
 * Turns the bytes a terminal sends into a queue of key, mouse and modifier-state inputs. Feed
 * appends bytes to pending_ and decodes from its front until an input is cut off; DecodeOne picks
 * escape, plain ASCII or text decoding by the first byte, and each Decode helper returns the bytes
 * it used, or 0 to wait for more. Settle and Finish force out what waits on time, decoding with
 * `final` set, and clear modifiers held too long on a terminal without release reports. Emit
 * stores the modifiers of each key in modifiers_ with a timestamp, which FromBits, PlainModifiers
 * and Settle read for later inputs; callers drain the queue with HasInput and TakeInput.
 */
#include "console/key_decoder.h"

#include <algorithm>
#include <array>
#include <vector>

#include "console/scan_codes.h"

namespace zul {
namespace {

using scan::kBackTab;
using scan::kDelete;
using scan::kDown;
using scan::kEnd;
using scan::kF1;
using scan::kHome;
using scan::kInsert;
using scan::kKeypad5;
using scan::kKeypadScanCodes;
using scan::kLeft;
using scan::kPageDown;
using scan::kPageUp;
using scan::kRight;
using scan::kUp;

constexpr char kEsc = '\x1b';
// A sequence longer than this is garbage, not a key: it is dropped rather than waited for.
constexpr size_t kMaxSequence = 128;

// Progressive keyboard protocol key numbers.
constexpr int kKeypad0Key = 57399;
// Codes kKeypad0Key..kKeypad9Key are the ten keypad digits; codes after them up to kKeypadBeginKey
// (index 10..28) map through the two tables in HandleKeyboardProtocol.
constexpr int kKeypad9Key = 57408;
constexpr int kKeypadBeginKey = 57427;
// Codes kLeftShiftKey..kIsoLevel5ShiftKey are the modifier keys themselves, decoded by their
// offset in HandleModifierKey.
constexpr int kLeftShiftKey = 57441;
constexpr int kIsoLevel5ShiftKey = 57454;
constexpr int kPrivateUseFirst = 57344;
constexpr int kPrivateUseLast = 63743;

// A modifier field carries these bits plus one, so field 5 means bits 4, Ctrl, and field 1 or a
// missing field means none.
constexpr int kShiftBit = 1;
constexpr int kAltBit = 2;
constexpr int kCtrlBit = 4;
constexpr int kNumLockBit = 128;
// The event-type sub-field after the modifiers: 3 is a key release, anything else or a missing
// sub-field counts as a press.
constexpr int kReleaseEvent = 3;

// Fields separated by ";", sub-fields by ":"; a missing number is -1.
using Fields = std::vector<std::vector<int>>;

// Characters other than digits, ';' and ':' are ignored, so "1;5:3" gives {{1}, {5, 3}} and ";"
// gives {{-1}, {-1}}; each number is capped at 10000000 so a long digit run cannot overflow an
// int.
Fields ParseFields(std::string_view text) {
  Fields fields(1, std::vector<int>(1, -1));
  for (char c : text) {
    if (c == ';') {
      fields.emplace_back(1, -1);
    } else if (c == ':') {
      fields.back().push_back(-1);
    } else if (c >= '0' && c <= '9') {
      int& value = fields.back().back();
      // max(value, 0) turns the -1 placeholder into 0 at the first digit of a field.
      value = std::min(std::max(value, 0) * 10 + (c - '0'), 10000000);
    }
  }
  return fields;
}

// Returns `missing` when the field or sub-field is absent or had no digits.
int FieldAt(const Fields& fields, size_t field, size_t sub, int missing) {
  if (field >= fields.size() || sub >= fields[field].size() || fields[field][sub] < 0) {
    return missing;
  }
  return fields[field][sub];
}

}  // namespace

// Empty input neither decodes nor refreshes last_byte_millis_, so it cannot postpone the Esc
// timeout.
void KeyDecoder::Feed(std::string_view bytes, int64_t now_millis) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  last_byte_millis_ = now_millis;
  while (!pending_.empty() && DecodeOne(false)) {
  }
}

void KeyDecoder::Settle(int64_t now_millis) {
  // Once the timeout has passed, Finish decodes with `final` set, so a lone ESC becomes an Esc key
  // and a cut-off sequence is dropped.
  if ((!pending_.empty() || in_string_) && now_millis - last_byte_millis_ >= kEscTimeoutMillis)
    Finish();
  // Only without release reports: the held modifiers are cleared and an empty-key input carries
  // the cleared state to the caller.
  if (!releases_reported_ && !(modifiers_ == ModifierState{}) &&
      now_millis - modifiers_since_millis_ >= kModifierHoldMillis) {
    modifiers_ = ModifierState{};
    EmitState();
  }
}

// The earlier of the two timers; e.g. last byte at 1000 ms and modifiers since 500 ms give
// min(1100, 1500) = 1100.
int64_t KeyDecoder::Deadline() const {
  int64_t deadline = -1;
  if (!pending_.empty() || in_string_) deadline = last_byte_millis_ + kEscTimeoutMillis;
  if (!releases_reported_ && !(modifiers_ == ModifierState{})) {
    int64_t release = modifiers_since_millis_ + kModifierHoldMillis;
    deadline = deadline < 0 ? release : std::min(deadline, release);
  }
  return deadline;
}

void KeyDecoder::Finish() {
  while (!pending_.empty()) DecodeOne(true);
  // Also clears a control string whose bytes were all consumed by earlier calls.
  in_string_ = false;
}

DecodedInput KeyDecoder::TakeInput() {
  // Precondition HasInput(): the front of an empty deque is undefined.
  DecodedInput input = std::move(inputs_.front());
  inputs_.pop_front();
  return input;
}

bool KeyDecoder::DecodeOne(bool final) {
  // Callers only call this with pending_ non-empty.
  const auto first = static_cast<uint8_t>(pending_[0]);
  size_t used;
  if (in_string_) {
    used = SkipString(final);
    pending_.erase(0, used);
    // False only when a control string goes on and no byte was used, which stops Feed until more
    // bytes arrive.
    return used > 0 || !in_string_;
  }
  if (first == kEsc) {
    used = DecodeEscape(final);
  } else if (first < 0x80) {
    used = 1;
    // DEL and BS both become the backspace byte 0x08.
    if (first == 0x7F || first == 0x08) {
      Emit("\x08", PlainModifiers());
    } else if (first != 0) {  // a lone NUL would read as a cut-off extended key
      Emit(std::string(1, static_cast<char>(first)), PlainModifiers());
    }
  } else {
    used = DecodeText();
  }
  if (used == 0) {
    // Not final: keep the bytes and wait; Settle or Finish decides later.
    if (!final) return false;
    // Nothing more will come: an ESC stands alone, a broken character is dropped.
    if (first == kEsc) Emit("\x1b", PlainModifiers());
    used = 1;
  }
  pending_.erase(0, used);
  return true;
}

size_t KeyDecoder::DecodeEscape(bool final) {
  // A lone ESC may be the start of a sequence, so it waits for a second byte or the timeout.
  if (pending_.size() < 2) return 0;
  const char next = pending_[1];
  if (next == '[') return DecodeCsi();
  // OSC, DCS, APC, PM, SOS.
  if (next == ']' || next == 'P' || next == '_' || next == '^' || next == 'X') {
    // The two introducer bytes are consumed here; the string body is skipped by SkipString on
    // later calls while in_string_ stays set.
    in_string_ = true;
    string_bytes_ = 0;
    return 2;
  }
  // ESC O is SS3 only when followed by a digit, ';' or a final byte; otherwise, or when cut off at
  // the end, it falls through and is read as Alt+O.
  if (next == 'O') {
    if (pending_.size() < 3) {
      if (!final) return 0;
    } else {
      const auto c = static_cast<uint8_t>(pending_[2]);
      if ((c >= '0' && c <= '9') || c == ';' || (c >= 0x40 && c <= 0x7E)) return DecodeSs3();
    }
  }
  const int scan_code = AltScanCode(static_cast<uint8_t>(next));
  if (scan_code != 0) {
    // An upper-case letter adds Shift, so ESC A is Alt+Shift with the scan code AltScanCode gives
    // for 'A'.
    EmitExtended(scan_code, FromBits(kAltBit | (next >= 'A' && next <= 'Z' ? kShiftBit : 0)));
    return 2;
  }
  // Esc followed by anything else is Esc, then that input on its own.
  Emit("\x1b", PlainModifiers());
  return 1;
}

size_t KeyDecoder::DecodeCsi() {
  if (pending_.size() < 3) return 0;
  if (pending_[2] == '[') {  // Linux console F1..F5: ESC [ [ A..E
    if (pending_.size() < 4) return 0;
    const char key = pending_[3];
    // Assumes F1..F5 scan codes are consecutive from kF1; any other fourth byte is consumed with
    // no key.
    if (key >= 'A' && key <= 'E') EmitExtended(kF1 + (key - 'A'), FromBits(0));
    return 4;
  }
  // Bytes 0x20..0x3F are parameters and intermediates; the first byte in 0x40..0x7E ends the
  // sequence.
  for (size_t i = 2; i < pending_.size(); ++i) {
    const auto c = static_cast<uint8_t>(pending_[i]);
    if (c >= 0x40 && c <= 0x7E) {
      HandleCsi(std::string_view(pending_).substr(2, i - 2), static_cast<char>(c));
      return i + 1;
    }
    if (c < 0x20 || c > 0x3F) return i;  // not a sequence after all: drop what came before
  }
  // An unterminated sequence longer than kMaxSequence is dropped whole; a shorter one waits.
  return pending_.size() > kMaxSequence ? pending_.size() : 0;
}

size_t KeyDecoder::DecodeSs3() {
  size_t i = 2;
  while (i < pending_.size() &&
         ((pending_[i] >= '0' && pending_[i] <= '9') || pending_[i] == ';')) {
    ++i;
  }
  // Parameters run while the bytes are digits or ';'; running off the end waits unless the
  // sequence is already too long.
  if (i >= pending_.size()) return pending_.size() > kMaxSequence ? pending_.size() : 0;
  const char final = pending_[i];
  // A non-final byte drops the prefix before it and is kept as the next input.
  if (final < 0x40 || final > 0x7E) return i;
  const Fields fields = ParseFields(std::string_view(pending_).substr(2, i - 2));
  const int number = fields.back().back();
  // The last number is the modifier field: ESC O 5 P gives 5 - 1 = 4, Ctrl, with the scan code for
  // 'P'.
  const ModifierState modifiers = FromBits(number > 1 ? number - 1 : 0);
  if (const int scan_code = LetterKeyScanCode(final)) {
    EmitExtended(scan_code, modifiers);
  } else if (final >= 'p' && final <= 'y') {  // keypad in application mode, Num Lock on
    // 'p'..'y' give '0'..'9', e.g. 'r' gives '2'.
    Emit(std::string(1, static_cast<char>('0' + (final - 'p'))), modifiers);
  } else {
    // The two strings pair up by position: 'M' gives '\r', 'k' gives '+' and 'X' gives '='.
    static constexpr std::string_view kFrom = "MjklmnoX";
    static constexpr std::string_view kTo = "\r*+,-./=";
    const size_t at = kFrom.find(final);
    if (at != std::string_view::npos) Emit(std::string(1, kTo[at]), modifiers);
  }
  return i + 1;
}

size_t KeyDecoder::SkipString(bool final) {
  // string_bytes_ counts across calls, so the byte cap holds even when a string arrives in many
  // pieces.
  for (size_t i = 0; i < pending_.size(); ++i) {
    if (pending_[i] == '\a') {
      in_string_ = false;
      return i + 1;
    }
    if (pending_[i] == kEsc) {
      // The bytes before it are dropped; a last ESC may start the terminator.
      if (i + 1 >= pending_.size() && !final) return i;
      // ESC \ ends the string; ESC and anything else ends it too and starts a new input.
      in_string_ = false;
      return i + 1 < pending_.size() && pending_[i + 1] != '\\' ? i : i + 2;
    }
    // At the cap the string ends and the current byte is kept to be decoded as a new input.
    if (string_bytes_ == kMaxStringBytes) {
      in_string_ = false;
      return i;
    }
    ++string_bytes_;
  }
  // Nothing more will come: a string without its end is dropped whole.
  if (final) in_string_ = false;
  // Every byte seen is dropped; without `final` the string stays open for the next Feed.
  return pending_.size();
}

size_t KeyDecoder::DecodeText() {
  const auto lead = static_cast<uint8_t>(pending_[0]);
  // A single-byte charset maps each byte through from_byte; an unmapped byte is dropped without a
  // key.
  if (!charset_.utf8) {
    auto it = charset_.from_byte.find(lead);
    if (it != charset_.from_byte.end()) {
      Emit(std::string(1, static_cast<char>(it->second)), PlainModifiers());
    }
    return 1;
  }
  size_t length;
  uint32_t code_point;
  // The lead ranges leave out C0, C1 and F5..FF, which cannot start a valid sequence; e.g. C3 A9
  // gives (0x03 << 6) | 0x29 = 0xE9.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code_point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code_point = lead & 0x07;
  } else {
    return 1;  // not a lead byte: dropped
  }
  for (size_t i = 1; i < length; ++i) {
    // Cut off inside a character: wait for the rest.
    if (i >= pending_.size()) return 0;
    const auto c = static_cast<uint8_t>(pending_[i]);
    if ((c & 0xC0) != 0x80) return i;  // broken sequence: drop it, keep the byte that broke it
    code_point = (code_point << 6) | (c & 0x3F);
  }
  // EmitCharacter drops code points the charset cannot show.
  EmitCharacter(code_point, PlainModifiers());
  return length;
}

void KeyDecoder::HandleCsi(std::string_view params, char final) {
  // SGR mouse reports start with '<'.
  if (!params.empty() && params[0] == '<') {
    HandleMouse(params.substr(1), final);
    return;
  }
  if (!params.empty() && params[0] == '?') {
    // Any "CSI ? ... u" reply is taken as proof the terminal knows the progressive protocol.
    if (final == 'u') replies_.keyboard_flags = true;
    if (final == 'c') {
      // Replies come in the order of the queries: a cursor report not in by now never comes.
      replies_.device_attributes = true;
      expect_cursor_report_ = false;
    }
    return;
  }
  // The range '0'..';' covers the digits, ':' and ';'.
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) return;  // other private replies
  const Fields fields = ParseFields(params);
  // When no report is expected, the same bytes fall through to LetterKeyScanCode('R') as a key.
  if (final == 'R' && expect_cursor_report_) {
    expect_cursor_report_ = false;
    // A missing row or column reads as 1.
    replies_.cursor_row = FieldAt(fields, 0, 0, 1);
    replies_.cursor_column = FieldAt(fields, 1, 0, 1);
    return;
  }
  if (final == 'u') {
    HandleKeyboardProtocol(params);
    return;
  }
  int scan_code = 0;
  if (final == '~') {
    scan_code = TildeKeyScanCode(FieldAt(fields, 0, 0, 0));
  } else if (final == 'Z') {
    scan_code = kBackTab;
  } else {
    scan_code = LetterKeyScanCode(final);
  }
  if (scan_code == 0) return;
  // Missing modifier field gives 1 - 1 = 0; "CSI 1;3D" gives bits 2, Alt.
  int bits = FieldAt(fields, 1, 0, 1) - 1;
  // CSI Z is Shift+Tab, so Shift is set even when no modifier field came.
  if (final == 'Z') bits |= kShiftBit;
  const ModifierState modifiers = FromBits(std::max(bits, 0));
  // A legacy sequence flagged as a release updates the modifier state but gives no key.
  if (FieldAt(fields, 1, 1, 1) == kReleaseEvent) {
    modifiers_ = modifiers;
    EmitState();
    return;
  }
  EmitExtended(scan_code, modifiers);
}

// Expects "CSI code[:shifted] ; modifiers[:event] ; text u"; missing parts fall back to the
// FieldAt defaults.
void KeyDecoder::HandleKeyboardProtocol(std::string_view params) {
  const Fields fields = ParseFields(params);
  const int code = FieldAt(fields, 0, 0, 0);
  const int bits = std::max(FieldAt(fields, 1, 0, 1) - 1, 0);
  const bool down = FieldAt(fields, 1, 1, 1) != kReleaseEvent;
  // Modifier keys report their own press and release, which tells left and right sides apart.
  if (code >= kLeftShiftKey && code <= kIsoLevel5ShiftKey) {
    HandleModifierKey(code, down);
    return;
  }
  const ModifierState modifiers = FromBits(bits);
  // A release of any other key only refreshes the modifier state from its bit field.
  if (!down) {
    modifiers_ = modifiers;
    EmitState();
    return;
  }
  std::vector<uint32_t> text;
  // Text code points come colon-separated in the third field; missing (-1) and zero entries are
  // skipped.
  if (fields.size() > 2) {
    for (int c : fields[2]) {
      if (c > 0) text.push_back(static_cast<uint32_t>(c));
    }
  }
  const bool alt = (bits & kAltBit) != 0;
  const bool ctrl = (bits & kCtrlBit) != 0;
  const bool shift = (bits & kShiftBit) != 0;
  // Esc, Enter, Tab and Backspace give their control bytes before any text or Alt mapping is
  // tried.
  switch (code) {
    case 27:
      Emit("\x1b", modifiers);
      return;
    case 13:
      Emit("\r", modifiers);
      return;
    case 9:
      if (shift) {
        EmitExtended(kBackTab, modifiers);
      } else {
        Emit("\t", modifiers);
      }
      return;
    case 8:
    case 127:
      Emit("\x08", modifiers);
      return;
    default:
      break;
  }
  if (code >= kKeypad0Key && code <= kKeypadBeginKey) {
    // With Alt held the keypad always gives its cursor keys: that is how codes are composed.
    const bool digits = !alt && ((bits & kNumLockBit) != 0 || !text.empty());
    // index is 0..28: 0..9 are digits, 10..28 index the tables below.
    const int index = code - kKeypad0Key;
    if (code <= kKeypad9Key) {
      if (digits) {
        Emit(std::string(1, static_cast<char>('0' + index)), modifiers);
      } else {
        EmitExtended(kKeypadScanCodes[static_cast<size_t>(index)], modifiers);
      }
      return;
    }
    // KP_DECIMAL .. KP_BEGIN.
    static constexpr std::array<char, 8> kCharacters = {'.', '/', '*', '-', '+', '\r', '=', ','};
    static constexpr std::array<uint8_t, 11> kCursorKeys = {
        kLeft, kRight, kUp, kDown, kPageUp, kPageDown, kHome, kEnd, kInsert, kDelete, kKeypad5};
    // Offset 0 is the keypad decimal key, Delete without digits; e.g. kKeypadBeginKey gives index
    // 28, offset 18, kCursorKeys[10], kKeypad5.
    const size_t offset = static_cast<size_t>(index - 10);
    if (offset == 0 && !digits) {
      EmitExtended(kDelete, modifiers);
    } else if (offset < kCharacters.size()) {
      Emit(std::string(1, kCharacters[offset]), modifiers);
    } else {
      EmitExtended(kCursorKeys[offset - kCharacters.size()], modifiers);
    }
    return;
  }
  if (code >= kPrivateUseFirst && code <= kPrivateUseLast) return;  // keys the PC never had
  const auto key = static_cast<uint32_t>(code);
  // An Alt combination with a PC scan code wins over Ctrl and text.
  if (alt) {
    if (const int scan_code = AltScanCode(key)) {
      EmitExtended(scan_code, modifiers);
      return;
    }
  }
  if (ctrl) {
    // Ctrl+letter gives its control byte, e.g. 'c' gives 3.
    if (key >= 'a' && key <= 'z') {
      Emit(std::string(1, static_cast<char>(key - 'a' + 1)), modifiers);
      return;
    }
    // Ctrl with '[', '\', ']', '^' or '_' gives 0x1B..0x1F by position.
    static constexpr std::string_view kFrom = "[\\]^_";
    const size_t at = kFrom.find(static_cast<char>(key));
    // The key < 0x80 test keeps a larger code point whose low byte happens to match from being
    // taken as one of these characters.
    if (key < 0x80 && at != std::string_view::npos) {
      Emit(std::string(1, static_cast<char>(0x1B + at)), modifiers);
      return;
    }
  }
  // Text the terminal sent is preferred to guessing from the key code and Shift.
  if (!text.empty()) {
    for (uint32_t c : text) EmitCharacter(c, modifiers);
    return;
  }
  // The shifted-key sub-field, when the terminal reports it, gives the character Shift produces.
  const int shifted = FieldAt(fields, 0, 1, 0);
  if (shift && shifted > 0) {
    EmitCharacter(static_cast<uint32_t>(shifted), modifiers);
  } else if (shift && key >= 'a' && key <= 'z') {
    EmitCharacter(key - 'a' + 'A', modifiers);
  } else if (code > 0) {
    EmitCharacter(key, modifiers);
  }
}

void KeyDecoder::HandleModifierKey(int code, bool down) {
  // Left and right Shift share one flag, so releasing either clears Shift.
  switch (code - kLeftShiftKey) {
    case 0:  // left shift
    case 6:  // right shift
      modifiers_.shift = down;
      break;
    case 1:
      modifiers_.left_ctrl = down;
      break;
    case 7:
      modifiers_.right_ctrl = down;
      break;
    case 2:
      modifiers_.left_alt = down;
      break;
    case 8:   // right Alt
    case 12:  // AltGr as ISO level 3 shift
      // right_alt_key_ lets FromBits keep right Alt held for AltGr events that carry no Alt bit.
      modifiers_.right_alt = right_alt_key_ = down;
      break;
    default:  // super, hyper, meta, level 5: nothing the console reports
      return;
  }
  EmitState();
}

void KeyDecoder::HandleMouse(std::string_view params, char final) {
  const Fields fields = ParseFields(params);
  const int code = FieldAt(fields, 0, 0, 0);
  // Bit 64 marks wheel events, which give no input.
  if ((code & 64) != 0) return;  // wheel
  const bool motion = (code & 32) != 0;
  // Low bits 0 give button 1 and 2 give button 2; 1 and 3 give 0, and a release with button 0 is
  // not reported.
  const int button = (code & 3) == 0 ? 1 : (code & 3) == 2 ? 2 : 0;
  char kind;
  // Kind 1 is motion reported with 'M', kind 8 a left or right release reported with 'm'.
  if (motion && final == 'M') {
    kind = 1;
  } else if (!motion && final == 'm' && button != 0) {
    kind = 8;
  } else {
    return;  // presses and middle-button releases are not reported
  }
  DecodedInput input;
  input.key = std::string{'\xff', '\xff', kind, static_cast<char>(button)};
  input.modifiers = modifiers_;
  input.mouse = true;
  // SGR reports column before row; both are clamped to the 25 x 80 screen.
  input.mouse_row = std::clamp(FieldAt(fields, 2, 0, 1), 1, 25);
  input.mouse_column = std::clamp(FieldAt(fields, 1, 0, 1), 1, 80);
  inputs_.push_back(std::move(input));
}

void KeyDecoder::Emit(std::string key, ModifierState modifiers) {
  modifiers_ = modifiers;
  // The hold for Settle is timed from the last byte fed, not from a clock read here.
  modifiers_since_millis_ = last_byte_millis_;
  DecodedInput input;
  input.key = std::move(key);
  input.modifiers = modifiers;
  inputs_.push_back(std::move(input));
}

void KeyDecoder::EmitCharacter(uint32_t code_point, ModifierState modifiers) {
  if (code_point < 0x80) {
    // DEL becomes backspace as in DecodeOne, and NUL is dropped so it cannot read as the start of
    // an extended key.
    if (code_point == 0x7F) code_point = 0x08;
    if (code_point != 0) Emit(std::string(1, static_cast<char>(code_point)), modifiers);
    return;
  }
  // Non-ASCII code points go through from_unicode; unmapped ones give no key.
  auto it = charset_.from_unicode.find(code_point);
  if (it != charset_.from_unicode.end())
    Emit(std::string(1, static_cast<char>(it->second)), modifiers);
}

void KeyDecoder::EmitExtended(int scan_code, ModifierState modifiers) {
  // An extended key is two bytes: NUL, then the scan code.
  Emit(std::string{'\0', static_cast<char>(scan_code)}, modifiers);
}

// An input with an empty key carries only the current modifier state.
void KeyDecoder::EmitState() {
  DecodedInput input;
  input.modifiers = modifiers_;
  inputs_.push_back(std::move(input));
}

// Starting from modifiers_ keeps the sides known from modifier key events: with the Alt or Ctrl
// bit, a side already held stays, otherwise the left one is set; without the bit both sides clear,
// except right Alt while right_alt_key_ holds.
ModifierState KeyDecoder::FromBits(int bits) const {
  ModifierState state = modifiers_;
  state.shift = (bits & kShiftBit) != 0;
  if ((bits & kAltBit) != 0) {
    if (!state.left_alt && !state.right_alt) state.left_alt = true;
  } else {
    state.left_alt = false;
    state.right_alt = right_alt_key_;
  }
  if ((bits & kCtrlBit) != 0) {
    if (!state.left_ctrl && !state.right_ctrl) state.left_ctrl = true;
  } else {
    state.left_ctrl = state.right_ctrl = false;
  }
  return state;
}

ModifierState KeyDecoder::PlainModifiers() const {
  // Without key releases a plain byte says no modifier is held; with them the keys tell.
  return releases_reported_ ? modifiers_ : FromBits(0);
}

}  // namespace zul
