/*
 * Renders a print job to PDF or PNG files. Write feeds the bytes to a PageInterpreter, which calls
 * back DrawText and EndPage on this object, and the canvas draws the pages. Deliver then moves the
 * canvas output to the one PDF file, which is opened at construction. For PNG it writes each page
 * that EndPage queued to its own file through PrinterDevices, so output files fail like any other
 * printer path. OpenPrinterPort chooses between this port and the device's own one.
 */
#include "run/rendered_port.h"

#include <utility>

#include "platform/cairo_canvas.h"
#include "platform/fault.h"
#include "settings/ascii_text.h"

namespace zul {
namespace {

constexpr std::string_view kPngExtension = ".png";

// Wraps a path as a kPath target, so `files_` opens it as it would any printer path.
DeviceTarget FileTarget(const std::string& path) {
  DeviceTarget file;
  file.kind = DeviceTarget::Kind::kPath;
  file.path = path;
  return file;
}

}  // namespace

// `interpreter_` takes `profile_` after the parameter has been moved in. It is declared after
// `profile_`, so it refers to the member. Only PDF opens its file here; PNG opens one file per
// page later.
RenderedPrinterPort::RenderedPrinterPort(PrinterDevices& files, const DeviceTarget& target,
                                         PrinterProfile profile,
                                         std::unique_ptr<PageCanvas> canvas)
    : files_(files),
      target_(target),
      profile_(std::move(profile)),
      canvas_(std::move(canvas)),
      interpreter_(profile_, *this) {
  if (target_.kind == DeviceTarget::Kind::kPdf) document_ = files_.Open(FileTarget(target_.path));
}

int RenderedPrinterPort::Write(std::string_view bytes, size_t* taken) {
  *taken = 0;
  // After Close, nothing more is taken and `taken` stays 0.
  if (closed_) return fault::kNotOpen;
  // Output left over from an earlier failure goes first. If it still fails, the new bytes are
  // refused with that fault.
  if (int fault = Deliver(); fault != fault::kNone) return fault;
  interpreter_.Feed(bytes);
  *taken = bytes.size();
  // The bytes are taken; a file that fails now is reported by the next write or the close.
  (void)Deliver();
  return fault::kNone;
}

int RenderedPrinterPort::Close() {
  // A second Close does nothing and reports no fault.
  if (closed_) return fault::kNone;
  closed_ = true;
  // The interpreter finishes before the canvas, so its last page reaches the canvas before the
  // document is completed. Deliver then writes what remains. A delivery fault outranks the file's
  // closing fault.
  interpreter_.Finish();
  canvas_->Finish();
  int fault = Deliver();
  if (document_) {
    int closing = document_->Close();
    if (fault == fault::kNone) fault = closing;
  }
  return fault;
}

void RenderedPrinterPort::DrawText(const PrintedText& text) { canvas_->DrawText(text); }

void RenderedPrinterPort::EndPage() {
  canvas_->EndPage();
  ++page_count_;
  if (target_.kind == DeviceTarget::Kind::kPng) {
    // PNG pages are numbered from 1. The page's output is moved into the queue, and the string is
    // cleared so that the next page starts empty.
    pages_.push_back({page_count_, std::move(canvas_->output())});
    canvas_->output().clear();
  }
}

int RenderedPrinterPort::Deliver() {
  // A canvas that failed to draw is reported as a media fault, and nothing is written.
  if (!canvas_->ok()) return fault::kMediaFault;
  if (target_.kind == DeviceTarget::Kind::kPng) return DeliverPages();
  std::string& output = canvas_->output();
  // The file is opened at the first write even before it has bytes to take, so that a path that
  // cannot be written is reported before anything else happens.
  if (output.empty() && document_open_) return fault::kNone;
  size_t taken = 0;
  int fault = document_->Write(output, &taken);
  // Only the taken part is removed, so a partial write keeps the rest for the next try. The min
  // guards against a `taken` larger than the output.
  output.erase(0, std::min(taken, output.size()));
  if (fault == fault::kNone) document_open_ = true;
  return fault;
}

int RenderedPrinterPort::DeliverPages() {
  while (!pages_.empty()) {
    PageFile& page = pages_.front();
    // A failed image is written again whole: opening the file empties it.
    std::unique_ptr<PrinterPort> file = files_.Open(FileTarget(PngPagePath(target_.path, page.number)));
    size_t taken = 0;
    // A write fault outranks the closing fault. On any fault the page stays at the front, so the
    // images are written in page order and none is skipped.
    int fault = file->Write(page.bytes, &taken);
    int closing = file->Close();
    if (fault == fault::kNone) fault = closing;
    if (fault != fault::kNone) return fault;
    pages_.pop_front();
  }
  return fault::kNone;
}

// The extension is matched without regard to case: "Out.PNG" with 2 gives "Out-2.png", and
// "listing" with 2 gives "listing-2.png".
std::string PngPagePath(const std::string& path, int number) {
  std::string_view stem = path;
  if (stem.size() >= kPngExtension.size() &&
      EqualIgnoringAsciiCase(stem.substr(stem.size() - kPngExtension.size()), kPngExtension)) {
    stem.remove_suffix(kPngExtension.size());
  }
  return std::string(stem) + "-" + std::to_string(number) + std::string(kPngExtension);
}

PrinterProfile ReadRenderProfile(FileSystem& files, const std::string& path, char device_code) {
  std::string bytes;
  // A key of 0 means the code selects no profile. Only the first kPrinterProfileReach bytes are
  // read, and a failed read also yields the empty default profile.
  if (PrinterKey(device_code) == 0 || !files.ReadPrefix(path, kPrinterProfileReach, &bytes)) {
    return PrinterProfile();
  }
  return ParsePrinterProfile(bytes, device_code);
}

std::unique_ptr<PrinterPort> OpenPrinterPort(PrinterDevices& devices, FileSystem& files,
                                             const std::string& terminal_dir,
                                             const DeviceTarget& target, char device_code) {
  // Every target other than PDF or PNG goes straight to the device's own port.
  if (target.kind != DeviceTarget::Kind::kPdf && target.kind != DeviceTarget::Kind::kPng) {
    return devices.Open(target);
  }
  PageFormat format =
      target.kind == DeviceTarget::Kind::kPdf ? PageFormat::kPdf : PageFormat::kPng;
  // No separator is added before "Printer.cfg", so `terminal_dir` must end with one.
  return std::make_unique<RenderedPrinterPort>(
      devices, target, ReadRenderProfile(files, terminal_dir + "Printer.cfg", device_code),
      MakeCairoCanvas(format, target.paper));
}

}  // namespace zul
