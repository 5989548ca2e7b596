// Shows printer output readably: the text in the terminal's character set, each control sequence
// of the printer profile by its slot name (⟨BoldOn⟩, ⟨Pitch17⟩), a form feed as ⟨FF⟩.
//
//   show_listing PRINTER-OUTPUT PRINTER-CFG [DEVICE-CODE]
#include <iconv.h>
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "printer/printer_profile.h"

namespace {

// Reads the whole file as raw bytes, so the printer's control bytes and CR LF line ends reach the
// parser unchanged.
std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// Converts a run of CP850 text for the terminal.
std::string FromCp850(iconv_t cd, const std::string& text) {
  std::string out;
  // Converts one byte at a time. CP850 has one byte per character, so a byte that fails becomes a
  // single '?' and the rest of the run still converts.
  for (char c : text) {
    char in_byte = c;
    char buffer[8];
    char* in = &in_byte;
    size_t in_left = 1;
    char* put = buffer;
    size_t out_left = sizeof buffer;
    // When iconv_open failed, every text byte shows as '?'.
    if (cd == reinterpret_cast<iconv_t>(-1) ||
        iconv(cd, &in, &in_left, &put, &out_left) == static_cast<size_t>(-1)) {
      out += '?';
    } else {
      out.append(buffer, sizeof buffer - out_left);
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PRINTER-OUTPUT PRINTER-CFG [DEVICE-CODE]\n", argv[0]);
    return 2;
  }
  std::setlocale(LC_ALL, "");
  bool utf8 = std::string(nl_langinfo(CODESET)) == "UTF-8";
  // The terminal's own character set, from the locale set just above, is the target of the
  // conversion.
  iconv_t cd = iconv_open(nl_langinfo(CODESET), "CP850");
  std::string output = ReadFile(argv[1]);
  zul::PrinterProfile profile =
      zul::ParsePrinterProfile(ReadFile(argv[2]), argc > 3 ? argv[3][0] : '1');
  std::string open = utf8 ? "\u27e8" : "<";
  std::string close = utf8 ? "\u27e9" : ">";

  std::string shown;
  std::string text;
  auto flush_text = [&] {
    shown += FromCp850(cd, text);
    text.clear();
  };
  for (size_t i = 0; i < output.size();) {
    // The longest sequence of the profile that stands here names it.
    zul::ProfileSlot best = zul::ProfileSlot::kPageStart;
    // Longest match wins: with sequences ESC W and ESC W 01 both in the profile, the three bytes
    // of the second are named as one slot. Empty sequences never match, because their length must
    // exceed zero.
    size_t best_length = 0;
    for (size_t slot = 0; slot < zul::kProfileSlots; ++slot) {
      const std::string& sequence = profile.sequences[slot];
      if (sequence.size() > best_length && output.compare(i, sequence.size(), sequence) == 0) {
        best = static_cast<zul::ProfileSlot>(slot);
        best_length = sequence.size();
      }
    }
    unsigned char c = static_cast<unsigned char>(output[i]);
    if (best_length > 0) {
      flush_text();
      shown += open + std::string(zul::ModeOfSlot(best).name) + close;
      i += best_length;
    } else if (c == '\r' && i + 1 < output.size() && output[i + 1] == '\n') {
      flush_text();
      shown += "\n";
      i += 2;
    } else if (c == '\f') {
      flush_text();
      shown += open + "FF" + close + "\n";
      ++i;
    } else if (c < 32 || c == 127) {
      flush_text();
      char code[8];
      std::snprintf(code, sizeof code, "%02X", c);
      shown += open + code + close;
      ++i;
    } else {
      text += static_cast<char>(c);
      ++i;
    }
  }
  // Printable text left at the end of the output is converted here.
  flush_text();
  std::fwrite(shown.data(), 1, shown.size(), stdout);
  return 0;
}
