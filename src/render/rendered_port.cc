#include "render/rendered_port.h"

#include <deque>
#include <utility>

#include "platform/fault.h"
#include "printer/path_port_posix.h"
#include "render/page_interpreter.h"
#include "util/ascii_text.h"

namespace zul {
namespace {

constexpr std::string_view kPngExtension = ".png";

// Where the printer stands once a page ending at `ended_at` is on disk: on the byte that ended it,
// so that the page named is the last one whole on disk.
uint64_t LastByteOf(uint64_t ended_at) { return ended_at > 0 ? ended_at - 1 : 0; }

}  // namespace

// One document being drawn.
class RenderedPrinterPort::Job final : public PageSink {
 public:
  Job(const PrinterProfile& profile, std::unique_ptr<PageCanvas> canvas, bool png)
      : canvas_(std::move(canvas)), interpreter_(profile, *this), png_(png) {}

  void DrawText(const PrintedText& text) override { canvas_->DrawText(text); }
  void EndPage() override {
    canvas_->EndPage();
    ++pages_;
    const uint64_t ended_at = interpreter_.page_ended_at();
    if (png_) {
      images.push_back({pages_, std::move(canvas_->output()), ended_at});
      canvas_->output().clear();
    } else {
      pages.push_back({written + canvas_->output().size(), ended_at});
    }
  }

  PageCanvas& canvas() { return *canvas_; }
  PageInterpreter& interpreter() { return interpreter_; }

  struct Image {
    int number = 0;
    std::string bytes;
    uint64_t ended_at = 0;  // where in the job's bytes the page ended
  };
  std::deque<Image> images;  // kPng: not yet written
  // kPdf: pages whose end is not in the file yet, by how far the document must be written for
  // it, and where in the job's bytes each ended.
  struct PageEnd {
    uint64_t written = 0;
    uint64_t ended_at = 0;
  };
  std::deque<PageEnd> pages;
  std::unique_ptr<PrinterPort> document;  // kPdf
  bool document_open = false;
  uint64_t written = 0;  // bytes of the document in its file

 private:
  std::unique_ptr<PageCanvas> canvas_;
  PageInterpreter interpreter_;
  bool png_;
  int pages_ = 0;
};

RenderedPrinterPort::RenderedPrinterPort(const PortContext& context, const PrinterTarget& target,
                                         PageFormat format, PrinterProfile profile,
                                         CanvasMaker make_canvas)
    : context_(context),
      target_(target),
      format_(format),
      profile_(std::move(profile)),
      make_canvas_(std::move(make_canvas)) {}

RenderedPrinterPort::~RenderedPrinterPort() = default;

std::unique_ptr<PrinterPort> RenderedPrinterPort::OpenFile(const std::string& path) {
  return context_.devices.Open(FileTarget(path, target_.timeout_seconds), context_);
}

Fault RenderedPrinterPort::Write(std::string_view bytes, size_t* taken) {
  *taken = 0;
  fault_cause_.clear();
  if (lost_ != Fault::kNone) {
    job_goes_on_ = false;
    return std::exchange(lost_, Fault::kNone);
  }
  if (!job_) {
    std::unique_ptr<PageCanvas> canvas = make_canvas_(&fault_cause_);
    if (!canvas) {
      job_goes_on_ = false;
      return Fault::kMediaFault;
    }
    job_ = std::make_unique<Job>(profile_, std::move(canvas), format_ == PageFormat::kPng);
    job_taken_ = 0;
    on_disk_ = 0;
    if (format_ != PageFormat::kPng) job_->document = OpenFile(target_.address);
  }
  job_goes_on_ = true;
  if (Fault fault = Deliver(); fault != Fault::kNone) return fault;
  job_->interpreter().Feed(bytes);
  *taken = bytes.size();
  job_taken_ += bytes.size();
  // The bytes are taken; a file that fails now is reported by the next write or the close.
  if (Fault fault = Deliver(); fault != Fault::kNone && !job_goes_on_) lost_ = fault;
  job_goes_on_ = true;
  return Fault::kNone;
}

Fault RenderedPrinterPort::Close() {
  if (!job_) return std::exchange(lost_, Fault::kNone);
  job_->interpreter().Finish();
  job_->canvas().Finish();
  Fault fault = Deliver();
  if (job_ && job_->document) {
    Fault closing = job_->document->Close();
    if (fault == Fault::kNone) fault = closing;
  }
  job_.reset();
  job_goes_on_ = fault == Fault::kNone;
  if (fault == Fault::kNone) on_disk_ = job_taken_;
  return fault;
}

void RenderedPrinterPort::Abort() {
  if (job_ && job_->document) job_->document->Abort();
  job_.reset();
  lost_ = Fault::kNone;
}

Fault RenderedPrinterPort::Deliver() {
  if (!job_->canvas().ok()) {
    Abort();
    job_goes_on_ = false;
    return Fault::kMediaFault;
  }
  return format_ == PageFormat::kPng ? DeliverPages() : DeliverDocument();
}

Fault RenderedPrinterPort::DeliverDocument() {
  std::string& output = job_->canvas().output();
  // The file is opened at the first write even before it has bytes to take, so that a path that
  // cannot be written is reported before anything else happens.
  if (output.empty() && job_->document_open) return Fault::kNone;
  size_t taken = 0;
  Fault fault = job_->document->Write(output, &taken);
  output.erase(0, std::min(taken, output.size()));
  job_->written += taken;
  while (!job_->pages.empty() && job_->pages.front().written <= job_->written) {
    on_disk_ = LastByteOf(job_->pages.front().ended_at);
    job_->pages.pop_front();
  }
  if (fault == Fault::kNone) {
    job_->document_open = true;
    return Fault::kNone;
  }
  fault_cause_ = job_->document->FaultCause();
  // A file that broke off after its start cannot be continued by a new job of its own.
  if (job_->document_open && !job_->document->JobGoesOn()) {
    Abort();
    job_goes_on_ = false;
  }
  return fault;
}

Fault RenderedPrinterPort::DeliverPages() {
  while (!job_->images.empty()) {
    Job::Image& image = job_->images.front();
    // A failed image is written again whole: opening the file empties it.
    std::unique_ptr<PrinterPort> file = OpenFile(PngPagePath(target_.address, image.number));
    size_t taken = 0;
    Fault fault = file->Write(image.bytes, &taken);
    if (fault == Fault::kNone) fault = file->Close();
    if (fault != Fault::kNone) {
      fault_cause_ = file->FaultCause();
      file->Abort();
      return fault;
    }
    on_disk_ = LastByteOf(image.ended_at);
    job_->images.pop_front();
  }
  return Fault::kNone;
}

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
  if (PrinterKey(device_code) == 0 || !files.ReadPrefix(path, kPrinterProfileReach, &bytes)) {
    return PrinterProfile();
  }
  return ParsePrinterProfile(bytes, device_code);
}

}  // namespace zul
