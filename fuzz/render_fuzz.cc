// The renderer on arbitrary printer streams and printer profiles: the first byte is the device
// code, the next one how many bytes of "Printer.cfg" follow, the rest the stream, fed in pieces
// whose sizes the stream's own bytes choose. Pages are drawn into a PDF that is thrown away as
// it grows; one document serves every input, since opening one costs far more than a page.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "printer/printer_profile.h"
#include "render/make_canvas.h"
#include "render/page_interpreter.h"

namespace {

// Passes drawings on, checking that what the interpreter hands out stays bounded.
class CheckingSink : public zul::PageSink {
 public:
  explicit CheckingSink(zul::PageCanvas& canvas) : canvas_(canvas) {}
  void DrawText(const zul::PrintedText& text) override {
    if (text.text.empty() || text.text.size() > 400 || text.line < 0 ||
        text.line >= zul::kLinesPerPage || text.x < 0) {
      __builtin_trap();
    }
    canvas_.DrawText(text);
  }
  void EndPage() override {
    canvas_.EndPage();
    if (canvas_.output().size() > (1 << 20)) __builtin_trap();
    canvas_.output().clear();
  }

 private:
  zul::PageCanvas& canvas_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const char device_code = static_cast<char>(data[0]);
  const size_t profile_size = std::min<size_t>(data[1], size - 2);
  std::string_view profile_bytes(reinterpret_cast<const char*>(data + 2), profile_size);
  std::string_view stream(reinterpret_cast<const char*>(data + 2 + profile_size),
                          size - 2 - profile_size);
  zul::PrinterProfile profile = zul::ParsePrinterProfile(profile_bytes, device_code);
  static std::unique_ptr<zul::PageCanvas> canvas;
  static int inputs = 0;
  if (inputs++ % 1000 == 0) canvas = zul::MakePageCanvas(zul::PageFormat::kPdf, zul::Paper::kA4);
  CheckingSink sink(*canvas);
  zul::PageInterpreter interpreter(profile, sink);
  while (!stream.empty()) {
    size_t piece = std::min<size_t>(stream.size(), 1 + static_cast<uint8_t>(stream[0]) % 64);
    interpreter.Feed(stream.substr(0, piece));
    stream.remove_prefix(piece);
  }
  interpreter.Finish();
  if (!canvas->ok()) __builtin_trap();
  return 0;
}
