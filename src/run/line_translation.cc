#include "run/line_translation.h"

#include <cstdint>

#include "run/mode_markers.h"

namespace zul {
namespace {

struct LineFlags {
  bool bold = false;
  bool underline = false;
  bool italic = false;
};

void AddMarker(uint8_t code, const ControlSequences& sequences, LineFlags& flags,
               PrinterStream& out, bool armed) {
  const PrinterProfile& profile = sequences.profile;
  switch (code) {
    case marker::kReset:
      out.AddUnit(sequences.reset, armed);
      break;
    case marker::kPitch10:
      out.AddUnit(profile[kPitch10], armed);
      break;
    case marker::kPitch12:
      out.AddUnit(profile[kPitch12], armed);
      break;
    case marker::kPitch17:
      out.AddUnit(profile[kPitch17], armed);
      break;
    case marker::kDoubleWidthOn:
      out.AddUnit(profile[kDoubleWidthOn], armed);
      break;
    case marker::kDoubleWidthOff:
      out.AddUnit(profile[kDoubleWidthOff], armed);
      break;
    case marker::kBoldOn:
      out.AddUnit(profile[kBoldOn], armed);
      flags.bold = true;
      break;
    case marker::kBoldOff:
      out.AddUnit(profile[kBoldOff], armed);
      flags.bold = false;
      break;
    case marker::kUnderlineOn:
      out.AddUnit(profile[kUnderlineOn], armed);
      flags.underline = true;
      break;
    case marker::kUnderlineOff:
      out.AddUnit(profile[kUnderlineOff], armed);
      flags.underline = false;
      break;
    case marker::kItalicOn:
      out.AddUnit(profile[kItalicOn], armed);
      flags.italic = true;
      break;
    case marker::kItalicOff:
      out.AddUnit(profile[kItalicOff], armed);
      flags.italic = false;
      break;
    default:
      break;
  }
}

}  // namespace

void TranslateLine(const PrintedLine& line, const ControlSequences& sequences, PrinterStream& out,
                   bool armed) {
  LineFlags flags;
  line.Walk([&](std::string_view text) { out.AddBytes(text, armed); },
            [&](uint8_t code) { AddMarker(code, sequences, flags, out, armed); });
  if (flags.bold) out.AddUnit(sequences.profile[kBoldOff], armed);
  if (flags.underline) out.AddUnit(sequences.profile[kUnderlineOff], armed);
  if (flags.italic) out.AddUnit(sequences.profile[kItalicOff], armed);
}

}  // namespace zul
