#ifndef ZUL_RUN_RENDERED_PORT_H_
#define ZUL_RUN_RENDERED_PORT_H_

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/page_canvas.h"
#include "platform/printer_port.h"
#include "run/page_interpreter.h"
#include "run/printer_profile.h"

namespace zul {

// A printer that puts what it is sent on pages drawn on `canvas`, and writes the document to
// the files of `target` (kPdf: the one file; kPng: one file per page, see PngPagePath) through
// `files`, so that writing them fails with the faults of any output file. Bytes handed to Write
// are always taken whole; a file that cannot be written keeps its bytes, and the next Write (or
// Close) tries them again and reports the fault, taking nothing new.
class RenderedPrinterPort final : public PrinterPort, private PageSink {
 public:
  RenderedPrinterPort(PrinterDevices& files, const DeviceTarget& target, PrinterProfile profile,
                      std::unique_ptr<PageCanvas> canvas);

  int Write(std::string_view bytes, size_t* taken) override;
  int Close() override;

 private:
  void DrawText(const PrintedText& text) override;
  void EndPage() override;
  // Writes what the canvas made; 0 or the fault of the file that failed.
  int Deliver();
  int DeliverPages();

  PrinterDevices& files_;
  DeviceTarget target_;
  PrinterProfile profile_;
  std::unique_ptr<PageCanvas> canvas_;
  PageInterpreter interpreter_;
  std::unique_ptr<PrinterPort> document_;  // kPdf
  bool document_open_ = false;
  struct PageFile {
    int number = 0;
    std::string bytes;
  };
  std::deque<PageFile> pages_;  // kPng: images not yet written
  int page_count_ = 0;
  bool closed_ = false;
};

// The file of page `number` of a PNG target: "listing.png" gives "listing-3.png"; a path without
// the extension gets it.
std::string PngPagePath(const std::string& path, int number);

// The printer profile a rendered printer follows: the sequences "Printer.cfg" at `path` holds for
// `device_code`, read without creating the file; empty ones when the code selects no profile or
// the file cannot be read.
PrinterProfile ReadRenderProfile(FileSystem& files, const std::string& path, char device_code);

// The port for `target`: a rendered printer for PDF and PNG targets (drawn with cairo, following
// the profile of `device_code` in `terminal_dir`), otherwise whatever `devices` opens.
std::unique_ptr<PrinterPort> OpenPrinterPort(PrinterDevices& devices, FileSystem& files,
                                             const std::string& terminal_dir,
                                             const DeviceTarget& target, char device_code);

}  // namespace zul

#endif  // ZUL_RUN_RENDERED_PORT_H_
