#include "popups/key_wait.h"

#include <array>
#include <string>
#include <vector>

#include "popups/key_numbers.h"
#include "util/text_number.h"

namespace zul {
namespace {

using key_number::kEuro;
using key_number::kF1;
using key_number::kF10;
using key_number::kF11;
using key_number::kF12;
using key_number::kHome;
using key_number::kLeft;
using key_number::kRight;
constexpr int16_t kAltE = key_number::Alt('e');
constexpr uint8_t kMouseReleased = 8;

bool IsMouseRecord(const std::string& k) {
  return k.size() == 4 && static_cast<uint8_t>(k[0]) == 0xFF && static_cast<uint8_t>(k[1]) == 0xFF;
}

// The digit a keypad key stands for while left Alt is held, or -1.
int KeypadDigit(int16_t key) {
  for (size_t digit = 0; digit < scan::kKeypadScanCodes.size(); ++digit) {
    if (key_number::FromScan(scan::kKeypadScanCodes[digit]) == key) return static_cast<int>(digit);
  }
  return -1;
}

int16_t Add(int16_t key, int offset) { return static_cast<int16_t>(key + offset); }

// Extended keys held with Alt, Ctrl or Shift become the classic codes; only the first modifier
// that is held counts.
int16_t TranslateModified(int16_t key, const ModifierState& held) {
  const bool f1_f10 = key >= kF1 && key <= kF10;
  const bool f11_f12 = key >= kF11 && key <= kF12;
  if (held.left_alt || held.right_alt) {
    if (f1_f10) return Add(key, 0x2D00);
    if (f11_f12) return Add(key, 0x0600);
  } else if (held.left_ctrl || held.right_ctrl) {
    if (f1_f10) return Add(key, 0x2300);
    if (f11_f12) return Add(key, 0x0400);
    if (key == kHome) return 0x7700;
    if (key == kRight) return 0x7400;
    if (key == kLeft) return 0x7300;
  } else if (held.shift) {
    if (f1_f10) return Add(key, 0x1900);
    if (f11_f12) return Add(key, 0x0200);
  }
  return key;
}

// Reads on while left Alt is held, gathering keypad digits; a composed code replaces the input
// that ended the composition.
std::string ComposeFromKeypad(Console& console, std::string k) {
  bool composed = false;
  int code = 0;  // the decimal value so far, modulo 256
  while (console.Modifiers().left_alt) {
    if (!k.empty()) {
      const int digit = KeypadDigit(KeyNumberOf(k));
      if (digit < 0) break;
      composed = true;
      code = (code * 10 + digit) % 256;
    } else if (!console.WaitForInput(-1)) {
      // The console says no input can come; holding on would hang the wait.
      break;
    }
    k = console.ReadKey();
  }
  return composed ? std::string(1, static_cast<char>(code)) : k;
}

std::string LittleEndian(int16_t value) {
  const auto bits = static_cast<uint16_t>(value);
  return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

int16_t HexItem(std::string_view item) {
  std::string text = "&h0";
  text.append(item);
  return TextToInt16Wrapped(text);
}

// The comma-separated items of a list; an empty list has none.
std::vector<std::string_view> Items(std::string_view list) {
  std::vector<std::string_view> items;
  if (list.empty()) return items;
  for (size_t start = 0;;) {
    const size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) {
      items.push_back(list.substr(start));
      return items;
    }
    items.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
}

void AddItems(KeyState& keys, std::string_view list) {
  for (std::string_view item : Items(list)) {
    const size_t equals = item.find('=');
    const int16_t from = HexItem(item.substr(0, equals));
    const int16_t to = equals == std::string_view::npos ? from : HexItem(item.substr(equals + 1));
    keys.FromKeys += LittleEndian(from);
    keys.ToKeys += LittleEndian(to);
  }
}

void DeleteItems(KeyState& keys, std::string_view list) {
  for (std::string_view item : Items(list)) {
    const std::string entry = LittleEndian(HexItem(item));
    // Only whole entries count: a match straddling two entries is no entry.
    for (size_t at = keys.FromKeys.find(entry); at != std::string::npos;
         at = keys.FromKeys.find(entry, at + 1)) {
      if (at % 2 != 0) continue;
      keys.FromKeys.erase(at, 2);
      if (at < keys.ToKeys.size()) keys.ToKeys.erase(at, 2);
      break;
    }
  }
}

}  // namespace

int16_t KeyNumberOf(std::string_view key_code) {
  if (key_code.empty()) return 0;
  const auto low = static_cast<uint8_t>(key_code[0]);
  const auto high = key_code.size() > 1 ? static_cast<uint8_t>(key_code[1]) : 0;
  return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

void RegisterHotKey(KeyState& keys, int16_t key, HotKeyPopup& popup) {
  for (HotKey& hot_key : keys.hot_keys) {
    if (hot_key.key == key) {
      hot_key.popup = &popup;
      return;
    }
  }
  keys.hot_keys.push_back({key, &popup, false});
}

PolledKey PollKey(Console& console, KeyState& keys) {
  PolledKey polled;
  if (!keys.TypeAhead.empty()) {
    polled.key = static_cast<uint8_t>(keys.TypeAhead.front());
    keys.TypeAhead.erase(0, 1);
    return polled;
  }
  if (keys.mouse == MouseState::kUnchecked) {
    keys.mouse = console.MousePresent() ? MouseState::kIdle : MouseState::kAbsent;
  }
  if (keys.mouse == MouseState::kIdle) {
    console.SetMouseReporting(true);
    keys.mouse = MouseState::kReporting;
  }

  const std::string k = ComposeFromKeypad(console, console.ReadKey());
  const bool mouse_record = IsMouseRecord(k);
  if (!mouse_record) {
    polled.key = KeyNumberOf(k);
    if (polled.key == kAltE) polled.key = kEuro;
    polled.key = TranslateModified(polled.key, console.Modifiers());
  }
  if (keys.mouse == MouseState::kReporting) {
    if (mouse_record && static_cast<uint8_t>(k[2]) == kMouseReleased) {
      polled.button = static_cast<uint8_t>(k[3]);
    }
    polled.row = static_cast<int16_t>(console.MouseRow());
    polled.column = static_cast<int16_t>(console.MouseColumn());
  }

  // The open flag keeps a pop-up from opening inside itself; its result is typed into the wait.
  // The pop-up may register hot keys itself, so the entry is found again by its key. Where
  // nothing can be drawn, a pop-up nobody sees would swallow the keys meant for the wait: the
  // hot key is an ordinary key there.
  for (size_t i = 0; console.CanDraw() && i < keys.hot_keys.size(); ++i) {
    if (keys.hot_keys[i].key != polled.key || keys.hot_keys[i].open) continue;
    keys.hot_keys[i].open = true;
    std::string typed = keys.hot_keys[i].popup->Open();
    keys.TypeAhead = std::move(typed);
    for (HotKey& hot_key : keys.hot_keys) {
      if (hot_key.key == polled.key) hot_key.open = false;
    }
    break;
  }

  if (keys.mouse == MouseState::kReporting && (polled.key > 0 || polled.button > 0)) {
    console.SetMouseReporting(false);
    keys.mouse = MouseState::kIdle;
  }
  return polled;
}

int16_t WaitKey(Console& console, KeyState& keys) {
  for (;;) {
    const PolledKey polled = PollKey(console, keys);
    if (polled.button != 0) {
      return static_cast<int16_t>(256 * polled.column + 64 * polled.button + polled.row);
    }
    if (polled.key != 0) return polled.key;
    // A NUL from the type-ahead is skipped without waiting for the keyboard.
    if (keys.TypeAhead.empty()) console.WaitForInput(-1);
  }
}

void SetKeyTable(KeyState& keys, std::string_view commands, std::string_view list) {
  for (char command : commands) {
    switch (command) {
      case '+':
        if (keys.saved_level == 0) {
          keys.saved_from_keys = keys.FromKeys;
          keys.saved_to_keys = keys.ToKeys;
          keys.saved_level = 1;
        }
        break;
      case '-':
        if (keys.saved_level == 1) {
          keys.FromKeys = std::move(keys.saved_from_keys);
          keys.ToKeys = std::move(keys.saved_to_keys);
          keys.saved_from_keys.clear();
          keys.saved_to_keys.clear();
          keys.saved_level = 0;
        }
        break;
      case 'E':
      case 'e':
        keys.FromKeys.clear();
        keys.ToKeys.clear();
        break;
      case 'A':
      case 'a':
        AddItems(keys, list);
        break;
      case 'D':
      case 'd':
        DeleteItems(keys, list);
        break;
      case 'H':
      case 'h':
        keys.table_mode = 88;
        break;
      case 'V':
      case 'v':
        keys.table_mode = 0;
        break;
      default:
        break;
    }
  }
}

}  // namespace zul
