#include "screen/window_stack.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fault.h"
#include "settings/session_files.h"
#include "util/digits.h"

namespace zul {
namespace {

// The window file: bytes 1 to 4 hold the next free position P (32-bit little-endian), records
// follow from position 5. Positions here are 1-based, as in the file's own numbers.
constexpr int64_t kFirstRecord = 5;
constexpr int kHeaderLength = 20;  // ten 2-digit fields
constexpr int kLengthField = 5;    // the record's own length, at its end

std::string WindowFilePath(const ScreenContext& screen) {
  return screen.temp_dir + kWindowFileName;
}

bool Within(int value, int first, int last) { return value >= first && value <= last; }

// P as stored, or nothing when the stored value cannot be a record boundary of this file
// (before the first record, or past its end). A file of 3 bytes or less holds no records.
std::optional<int64_t> ReadNextFree(BinaryFile& file) {
  int64_t size = file.Size();
  if (size <= 3) return kFirstRecord;
  unsigned char bytes[4];
  if (file.ReadAt(0, reinterpret_cast<char*>(bytes), sizeof bytes) != sizeof bytes) {
    return std::nullopt;
  }
  uint32_t raw = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                 uint32_t{bytes[3]} << 24;
  int64_t next_free = static_cast<int32_t>(raw);
  if (next_free < kFirstRecord || next_free > size + 1) return std::nullopt;
  return next_free;
}

std::string EncodeNextFree(int64_t next_free) {
  uint32_t raw = static_cast<uint32_t>(next_free);
  return {static_cast<char>(raw & 0xFF), static_cast<char>(raw >> 8 & 0xFF),
          static_cast<char>(raw >> 16 & 0xFF), static_cast<char>(raw >> 24 & 0xFF)};
}

void WriteNextFree(BinaryFile& file, int64_t next_free) {
  (void)file.WriteAt(0, EncodeNextFree(next_free));
}

// A run ended by a signal pops nothing: the file must then show what it showed before this
// run's first record, as if every window had been popped (the file goes when it held none).
void KeepEndingRestore(const ScreenContext& screen, int64_t next_free) {
  const WindowState& window = screen.windows;
  FileSystem& files = screen.files;
  if (window.records == 0) {
    files.RestoreOnEndingSignal("", "", "");
  } else {
    files.RestoreOnEndingSignal(
        WindowFilePath(screen), EncodeNextFree(next_free),
        window.file_start <= kFirstRecord ? std::string() : EncodeNextFree(window.file_start));
  }
}

// A fixed-width decimal field; nothing when any byte is not a digit.
std::optional<int> ParseDigits(std::string_view field) {
  int value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

struct SavedWindow {
  int64_t start = 0;    // position of the record's first byte
  int fields[10] = {};  // cursor row, column; previous window; saved region
  std::string cells;    // character and attribute pairs, as many as the record holds
};

// A record without its length field: the ten fields, then as many whole cells as it holds.
std::optional<SavedWindow> ParseRecord(std::string_view record, int64_t start) {
  if (record.size() < static_cast<size_t>(kHeaderLength)) return std::nullopt;
  SavedWindow saved;
  saved.start = start;
  for (size_t i = 0; i < 10; ++i) {
    std::optional<int> value = ParseDigits(record.substr(2 * i, 2));
    if (!value) return std::nullopt;
    saved.fields[i] = *value;
  }
  saved.cells = record.substr(kHeaderLength, (record.size() - kHeaderLength) / 2 * 2);
  return saved;
}

// The record that ends just before P, or nothing when the file holds no usable record there.
std::optional<SavedWindow> ReadTopRecord(BinaryFile& file) {
  std::optional<int64_t> next_free = ReadNextFree(file);
  if (!next_free || *next_free < kFirstRecord + kHeaderLength + kLengthField) return std::nullopt;
  char length_text[kLengthField];
  if (file.ReadAt(*next_free - 1 - kLengthField, length_text, sizeof length_text) !=
      sizeof length_text) {
    return std::nullopt;
  }
  std::optional<int> length = ParseDigits(std::string_view(length_text, kLengthField));
  if (!length || *length < kHeaderLength + kLengthField) return std::nullopt;
  const int64_t start = *next_free - *length;
  if (start < kFirstRecord) return std::nullopt;

  // At most 99999 bytes: the length field has five digits.
  std::string record(static_cast<size_t>(*length) - kLengthField, '\0');
  record.resize(file.ReadAt(start - 1, record.data(), record.size()));
  return ParseRecord(record, start);
}

// Writes the saved cells back in row order, skipping those that fall off the screen (a record
// may come from another program of the session). Neighbours of one colour in a row go in one
// write: the screen ends as with one write per cell, the colour that of the last cell.
void RestoreCells(Console& console, const SavedWindow& saved) {
  const int top = saved.fields[6], left = saved.fields[7];
  const int bottom = saved.fields[8], right = saved.fields[9];
  const std::string& cells = saved.cells;
  std::string run;
  size_t next = 0;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right;) {
      if (next + 2 > cells.size()) return;
      const auto attribute = static_cast<unsigned char>(cells[next + 1]);
      if (!Within(row, 1, console.Rows()) || !Within(column, 1, console.Columns())) {
        next += 2;
        ++column;
        continue;
      }
      const int first = column;
      run.clear();
      while (column <= right && Within(column, 1, console.Columns()) && next + 2 <= cells.size() &&
             static_cast<unsigned char>(cells[next + 1]) == attribute) {
        run += cells[next];
        next += 2;
        ++column;
      }
      console.SetColour(attribute % 16, attribute / 16);
      console.MoveCursor(row, first);
      console.WriteText(run);
    }
  }
}

// Takes the window off the screen: its cells, the cursor and the window before it come back.
void Restore(const ScreenContext& screen, const SavedWindow& saved) {
  WindowState& window = screen.windows;
  --window.depth;
  window.top = static_cast<int16_t>(saved.fields[2]);
  window.left = static_cast<int16_t>(saved.fields[3]);
  window.bottom = static_cast<int16_t>(saved.fields[4]);
  window.right = static_cast<int16_t>(saved.fields[5]);
  Console& console = screen.console;
  RestoreCells(console, saved);
  console.WindowRemoved();
  console.MoveCursor(saved.fields[0], saved.fields[1]);
}

// Pops this run's newest window from what the run kept of it.
void RestoreKept(const ScreenContext& screen) {
  WindowState& window = screen.windows;
  if (std::optional<SavedWindow> saved = ParseRecord(window.kept.back().record, 0)) {
    Restore(screen, *saved);
  }
  // Its record went from the file some other way: no longer this run's to put back.
  if (window.kept.back().in_file && window.records > 0 && --window.records == 0) {
    KeepEndingRestore(screen, kFirstRecord);
  }
  window.kept.pop_back();
}

struct FrameStyle {
  char top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

FrameStyle FrameFor(int style) {
  switch (style) {
    case 0:
      return {' ', ' ', ' ', ' ', ' ', ' '};
    case 1:
      return {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
    case 2:
      return {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};
    default:
      return {'\0', '\0', '\0', '\0', '\0', '\0'};
  }
}

}  // namespace

void PushWindow(const ScreenContext& screen, int top, int left, int bottom, int right) {
  Console& console = screen.console;
  if (!Within(top, 1, console.Rows()) || !Within(bottom, 1, console.Rows()) ||
      !Within(left, 1, console.Columns()) || !Within(right, 1, console.Columns())) {
    return;
  }
  WindowState& window = screen.windows;
  const size_t cells =
      static_cast<size_t>(std::max(0, bottom - top + 1) * std::max(0, right - left + 1));
  std::string record;
  record.reserve(kHeaderLength + 2 * cells + kLengthField);
  for (int value : {console.CursorRow(), console.CursorColumn(), int{window.top}, int{window.left},
                    int{window.bottom}, int{window.right}, top, left, bottom, right}) {
    record += ZeroPad(value, 2);
  }
  record.resize(kHeaderLength + 2 * cells);
  char* cell = record.data() + kHeaderLength;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      *cell++ = static_cast<char>(console.CharAt(row, column));
      *cell++ = static_cast<char>(console.AttrAt(row, column));
    }
  }
  record += ZeroPad(static_cast<double>(record.size() + kLengthField), kLengthField);

  bool in_file = false;
  // Locked from reading P to writing it, so that runs sharing the file never interleave.
  if (std::unique_ptr<BinaryFile> file = screen.files.OpenLocked(WindowFilePath(screen))) {
    // A stored P that cannot be a record boundary means the file holds nothing usable: start over.
    int64_t position = ReadNextFree(*file).value_or(kFirstRecord);
    if (position + static_cast<int64_t>(record.size()) > std::numeric_limits<int32_t>::max()) {
      position = kFirstRecord;
    }
    // P moves only over a record that is wholly written, so a failed write leaves the file as
    // it was.
    if (file->WriteAt(position - 1, record) == Fault::kNone) {
      const int64_t next_free = position + static_cast<int64_t>(record.size());
      WriteNextFree(*file, next_free);
      if (window.records++ == 0) window.file_start = position;
      KeepEndingRestore(screen, next_free);
      in_file = true;
    }
  }
  record.resize(record.size() - kLengthField);
  window.kept.push_back({std::move(record), in_file});
  window.top = static_cast<int16_t>(top);
  window.left = static_cast<int16_t>(left);
  window.bottom = static_cast<int16_t>(bottom);
  window.right = static_cast<int16_t>(right);
  ++window.depth;
  console.WindowShown(top, left, bottom, right);
}

void PopWindow(const ScreenContext& screen) {
  WindowState& window = screen.windows;
  // A window whose record never reached the file leaves the file alone.
  if (!window.kept.empty() && !window.kept.back().in_file) {
    RestoreKept(screen);
    return;
  }
  FileSystem& files = screen.files;
  const std::string path = WindowFilePath(screen);
  std::unique_ptr<BinaryFile> file = files.OpenLocked(path);
  std::optional<SavedWindow> saved;
  if (file) saved = ReadTopRecord(*file);
  if (!saved) {
    if (!window.kept.empty()) RestoreKept(screen);
  } else {
    Restore(screen, *saved);
    if (!window.kept.empty()) window.kept.pop_back();
    WriteNextFree(*file, saved->start);
    if (window.records > 0) {
      --window.records;
      KeepEndingRestore(screen, saved->start);
    }
  }
  // The first record of the file, or none at all: the file is no longer needed. It goes while
  // still locked, so that no other run writes a record into it in between.
  if (file && (!saved || saved->start < kFirstRecord + 1)) files.Remove(path);
}

void DrawFrame(const ScreenContext& screen, int style) {
  const WindowState& window = screen.windows;
  if (window.depth == 0) return;
  Console& console = screen.console;
  const FrameStyle frame = FrameFor(style);
  const int inner = window.right - window.left - 1;
  const std::string horizontal(static_cast<size_t>(inner > 0 ? inner : 0), frame.horizontal);
  console.MoveCursor(window.top, window.left);
  console.WriteText(frame.top_left + horizontal + frame.top_right);
  for (int row = window.top + 1; row <= window.bottom - 1; ++row) {
    console.MoveCursor(row, window.left);
    console.WriteText(std::string(1, frame.vertical));
    console.WriteBlanks(inner);
    console.WriteText(std::string(1, frame.vertical));
  }
  console.MoveCursor(window.bottom, window.left);
  console.WriteText(frame.bottom_left + horizontal + frame.bottom_right);
}

void MoveCursorInWindow(const ScreenContext& screen, int row, int column) {
  const WindowState& window = screen.windows;
  if (window.depth == 0) {
    screen.console.MoveCursor(row, column);
  } else {
    screen.console.MoveCursor(window.top + row, window.left + column);
  }
}

int16_t WindowFirstColumn(const ScreenContext& screen) {
  const WindowState& window = screen.windows;
  return window.depth == 0 ? int16_t{1} : static_cast<int16_t>(window.left + 1);
}

int16_t WindowLastColumn(const ScreenContext& screen) {
  const WindowState& window = screen.windows;
  return window.depth == 0 ? static_cast<int16_t>(screen.console.Columns())
                           : static_cast<int16_t>(window.right - 1);
}

}  // namespace zul
