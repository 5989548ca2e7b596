#ifndef ZUL_RENDER_RENDERED_PORT_H_
#define ZUL_RENDER_RENDERED_PORT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "printer/printer_port.h"
#include "printer/printer_profile.h"
#include "printer/printer_target.h"
#include "render/page_canvas.h"

namespace zul {

// A printer that puts what it is sent on pages drawn on a canvas, and writes the document to the
// files at the address of `target` (kPdf: the one file; kPng: one file per page, see
// PngPagePath) through the devices of `context`, so that writing them fails with the faults of
// any output file.
//
// A job is one document, drawn from the job's first byte: a Write with no job open starts one on
// a fresh canvas (and empties the files again). Bytes handed to Write are taken whole or not at
// all: a file that cannot be written keeps the bytes made for it, and the next Write (or Close)
// tries them again first and reports the fault while it lasts, taking nothing new. A job whose
// PDF file broke off (JobGoesOn false) is lost: the listing must be sent again from its start.
class RenderedPrinterPort final : public PrinterPort {
 public:
  // A fresh canvas for a job; null, with the reason in `error`, when none can be had (the
  // drawing module is missing): the write fails as a media fault and the retry tries again.
  using CanvasMaker = std::function<std::unique_ptr<PageCanvas>(std::string* error)>;

  RenderedPrinterPort(const PortContext& context, const PrinterTarget& target, PageFormat format,
                      PrinterProfile profile, CanvasMaker make_canvas);
  ~RenderedPrinterPort() override;

  [[nodiscard]] Fault Write(std::string_view bytes, size_t* taken) override;
  bool JobGoesOn() const override { return job_goes_on_; }
  // Ends the document and confirms that every file was written; the job is over either way.
  [[nodiscard]] Fault Close() override;
  void Abort() override;
  std::string FaultCause() const override { return fault_cause_; }
  // The bytes after the last page whose file is written whole (a PNG page, or the PDF file up to
  // the page's end): the printer is where the files on disk end.
  std::optional<size_t> Backlog() const override {
    return static_cast<size_t>(job_taken_ - std::min(on_disk_, job_taken_));
  }

 private:
  class Job;
  // Writes what the canvas made; 0 or the fault of the file that failed.
  [[nodiscard]] Fault Deliver();
  [[nodiscard]] Fault DeliverDocument();
  [[nodiscard]] Fault DeliverPages();
  std::unique_ptr<PrinterPort> OpenFile(const std::string& path);

  PortContext context_;
  PrinterTarget target_;
  PageFormat format_;
  PrinterProfile profile_;
  CanvasMaker make_canvas_;
  std::unique_ptr<Job> job_;
  bool job_goes_on_ = true;
  uint64_t job_taken_ = 0;     // bytes the job took
  uint64_t on_disk_ = 0;       // of them, up to the end of the last page written whole
  Fault lost_ = Fault::kNone;  // the fault that lost the job after its bytes were taken, told by
                               // the next call
  std::string fault_cause_;
};

// The file of page `number` of a PNG target: "listing.png" gives "listing-3.png"; a path without
// the extension gets it.
std::string PngPagePath(const std::string& path, int number);

// The printer profile a rendered printer follows: the sequences the printer profile at `path` holds
// for `device_code`, read without creating the file; empty ones when the code selects no profile or
// the file cannot be read.
PrinterProfile ReadRenderProfile(FileSystem& files, const std::string& path, char device_code);

}  // namespace zul

#endif  // ZUL_RENDER_RENDERED_PORT_H_
