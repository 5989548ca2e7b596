/*
 * Turns one printed line into the bytes the printer gets. Text runs go out unchanged, and each
 * mode marker is replaced by a control sequence from the profile; the reset marker uses the
 * combined `sequences.reset` instead. LineFlags records which styles the line's markers left
 * switched on, and those styles are switched off once the whole line has been walked.
 */
#include "run/line_translation.h"

#include <cstdint>

#include "run/mode_markers.h"
#include "util/ascii_text.h"

namespace zul {
namespace {

// Whether the last marker for each style on this line switched it on. The flags start false for
// every line, so nothing carries over from one line to the next.
struct LineFlags {
  bool bold = false;
  bool underline = false;
  bool italic = false;
};

void AddMarker(uint8_t code, const ControlSequences& sequences, LineFlags& flags,
               PrinterStream& out) {
  const PrinterProfile& profile = sequences.profile;
  switch (code) {
    // Reset sends the combined sequence and leaves the style flags as they were.
    case marker::kReset:
      out.Add(sequences.reset);
      break;
    case marker::kPitch10:
      out.Add(profile[kPitch10]);
      break;
    case marker::kPitch12:
      out.Add(profile[kPitch12]);
      break;
    case marker::kPitch17:
      out.Add(profile[kPitch17]);
      break;
    case marker::kDoubleWidthOn:
      out.Add(profile[kDoubleWidthOn]);
      break;
    case marker::kDoubleWidthOff:
      out.Add(profile[kDoubleWidthOff]);
      break;
    case marker::kBoldOn:
      out.Add(profile[kBoldOn]);
      flags.bold = true;
      break;
    case marker::kBoldOff:
      out.Add(profile[kBoldOff]);
      flags.bold = false;
      break;
    case marker::kUnderlineOn:
      out.Add(profile[kUnderlineOn]);
      flags.underline = true;
      break;
    case marker::kUnderlineOff:
      out.Add(profile[kUnderlineOff]);
      flags.underline = false;
      break;
    case marker::kItalicOn:
      out.Add(profile[kItalicOn]);
      flags.italic = true;
      break;
    case marker::kItalicOff:
      out.Add(profile[kItalicOff]);
      flags.italic = false;
      break;
    // A code with no case, such as an unknown one, adds nothing to the output.
    default:
      break;
  }
}

}  // namespace

void TranslateLine(const PrintedLine& line, const ControlSequences& sequences, PrinterStream& out) {
  LineFlags flags;
  line.Walk([&](std::string_view text) { out.Add(text); },
            [&](uint8_t code) { AddMarker(code, sequences, flags, out); });
  // Runs after the line's own bytes, in bold, underline, italic order. For example, a line whose
  // last bold marker is kBoldOn ends with profile[kBoldOff]; a line that switched bold on and then
  // off gets nothing extra.
  if (flags.bold) out.Add(sequences.profile[kBoldOff]);
  if (flags.underline) out.Add(sequences.profile[kUnderlineOff]);
  if (flags.italic) out.Add(sequences.profile[kItalicOff]);
}

}  // namespace zul
