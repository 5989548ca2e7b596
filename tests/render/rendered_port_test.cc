#include "render/rendered_port.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fakes/manual_clock.h"
#include "fakes/memory_file_system.h"
#include "platform/fault.h"
#include "printer/path_port_posix.h"

namespace zul {
namespace {

// Files by path; the next `failures` opens-and-writes fail with `fault` before taking anything.
class FakeFiles : public PrinterDevices {
 public:
  class Port : public PrinterPort {
   public:
    Port(FakeFiles& files, std::string path) : files_(files), path_(std::move(path)) {}
    Fault Write(std::string_view bytes, size_t* taken) override {
      *taken = 0;
      if (files_.failures > 0) {
        --files_.failures;
        return files_.fault;
      }
      if (!opened_) files_.contents[path_].clear();  // opening empties the file
      opened_ = true;
      files_.contents[path_].append(bytes);
      *taken = bytes.size();
      return Fault::kNone;
    }
    bool JobGoesOn() const override { return files_.job_survives; }
    Fault Close() override { return Fault::kNone; }
    void Abort() override {}

   private:
    FakeFiles& files_;
    std::string path_;
    bool opened_ = false;
  };

  std::unique_ptr<PrinterPort> Open(const PrinterTarget& target, const PortContext&) override {
    EXPECT_EQ(target.kind, &kPathTarget);
    return std::make_unique<Port>(*this, target.address);
  }
  // The context of a port whose files are these.
  PortContext context() { return {clock_, *this, files_, no_folder_}; }

  std::map<std::string, std::string> contents;
  int failures = 0;
  Fault fault = Fault::kNone;
  bool job_survives = true;

 private:
  ManualClock clock_;
  MemoryFileSystem files_;
  const std::string no_folder_;
};

// Writes "[text]" for every drawing and "|" for a page end; "%end" at the finish.
class FakeCanvas : public PageCanvas {
 public:
  void DrawText(const PrintedText& text) override { output_ += "[" + std::string(text.text) + "]"; }
  void EndPage() override { output_ += "|"; }
  void Finish() override { output_ += "%end"; }
  std::string& output() override { return output_; }
  bool ok() const override { return true; }

 private:
  std::string output_;
};

PrinterTarget Target(const std::string& path) {
  PrinterTarget target;
  target.address = path;
  return target;
}

Fault WriteAll(PrinterPort& port, std::string_view bytes) {
  size_t taken = 0;
  Fault fault = port.Write(bytes, &taken);
  EXPECT_EQ(taken, fault == Fault::kNone ? bytes.size() : 0u);
  return fault;
}

TEST(RenderedPrinterPort, WritesThePdfAsPagesEnd) {
  FakeFiles files;
  RenderedPrinterPort port(files.context(), Target("/out/l.pdf"), PageFormat::kPdf,
                           PrinterProfile(),
                           [](std::string*) { return std::make_unique<FakeCanvas>(); });
  EXPECT_EQ(WriteAll(port, "one\r\n\ftw"), Fault::kNone);
  EXPECT_EQ(files.contents["/out/l.pdf"], "[one]|");
  EXPECT_EQ(WriteAll(port, "o\r\n"), Fault::kNone);
  EXPECT_EQ(port.Close(), Fault::kNone);
  EXPECT_EQ(files.contents["/out/l.pdf"], "[one]|[two]|%end");
  // A new job draws a new document from its own first byte.
  EXPECT_EQ(WriteAll(port, "again\f"), Fault::kNone);
  EXPECT_EQ(port.Close(), Fault::kNone);
  EXPECT_EQ(files.contents["/out/l.pdf"], "[again]|%end");
}

TEST(RenderedPrinterPort, APdfThatBreaksOffLosesTheJob) {
  FakeFiles files;
  RenderedPrinterPort port(files.context(), Target("/out/l.pdf"), PageFormat::kPdf,
                           PrinterProfile(),
                           [](std::string*) { return std::make_unique<FakeCanvas>(); });
  EXPECT_EQ(WriteAll(port, "a\f"), Fault::kNone);
  files.failures = 1;
  files.fault = Fault::kMediaFault;
  files.job_survives = false;
  // The page after it cannot be written, and the document has lost its start for good.
  EXPECT_EQ(WriteAll(port, "b\f"), Fault::kNone);
  EXPECT_EQ(WriteAll(port, "c\f"), Fault::kMediaFault);
  EXPECT_FALSE(port.JobGoesOn());
  files.job_survives = true;
  EXPECT_EQ(WriteAll(port, "a\fb\fc\f"), Fault::kNone);
  EXPECT_EQ(port.Close(), Fault::kNone);
  EXPECT_EQ(files.contents["/out/l.pdf"], "[a]|[b]|[c]|%end");
}

TEST(RenderedPrinterPort, AFileFaultTakesNothingAndTheRetryGoesOn) {
  FakeFiles files;
  RenderedPrinterPort port(files.context(), Target("/none/l.pdf"), PageFormat::kPdf,
                           PrinterProfile(),
                           [](std::string*) { return std::make_unique<FakeCanvas>(); });
  // The folder is missing at the first write: nothing is read from the stream.
  files.failures = 1;
  files.fault = Fault::kPathNotFound;
  EXPECT_EQ(WriteAll(port, "a\f"), Fault::kPathNotFound);
  EXPECT_EQ(WriteAll(port, "a\f"), Fault::kNone);
  // The disk fills while a page is written: the page waits, and the next write tries it again
  // first and reports the fault while it lasts.
  files.failures = 2;
  files.fault = Fault::kDiskFull;
  EXPECT_EQ(WriteAll(port, "b\f"), Fault::kNone);
  EXPECT_EQ(WriteAll(port, "c\f"), Fault::kDiskFull);
  EXPECT_EQ(WriteAll(port, "c\f"), Fault::kNone);
  EXPECT_EQ(port.Close(), Fault::kNone);
  EXPECT_EQ(files.contents["/none/l.pdf"], "[a]|[b]|[c]|%end");
}

// Without its drawing (the module missing) the port fails each write as a media fault with the
// reason, takes nothing and keeps no job, so that the retry draws the listing from its start.
TEST(RenderedPrinterPort, NoCanvasIsAMediaFaultAndTheRetryStartsAfresh) {
  FakeFiles files;
  bool module_there = false;
  RenderedPrinterPort port(files.context(), Target("/out/l.pdf"), PageFormat::kPdf,
                           PrinterProfile(),
                           [&](std::string* error) -> std::unique_ptr<PageCanvas> {
                             if (module_there) return std::make_unique<FakeCanvas>();
                             *error = "zulprint-render.so: cannot open shared object file";
                             return nullptr;
                           });
  EXPECT_EQ(WriteAll(port, "a\f"), Fault::kMediaFault);
  EXPECT_EQ(port.FaultCause(), "zulprint-render.so: cannot open shared object file");
  EXPECT_FALSE(port.JobGoesOn());
  EXPECT_EQ(files.contents.count("/out/l.pdf"), 0u);
  module_there = true;
  EXPECT_EQ(WriteAll(port, "a\f"), Fault::kNone);
  EXPECT_EQ(port.FaultCause(), "");
  EXPECT_EQ(port.Close(), Fault::kNone);
  EXPECT_EQ(files.contents["/out/l.pdf"], "[a]|%end");
}

TEST(RenderedPrinterPort, WritesOnePngPerPageAndRewritesAFailedOne) {
  FakeFiles files;
  RenderedPrinterPort port(files.context(), Target("/out/list.png"), PageFormat::kPng,
                           PrinterProfile(),
                           [](std::string*) { return std::make_unique<FakeCanvas>(); });
  EXPECT_EQ(WriteAll(port, "p1\fp2\f"), Fault::kNone);
  files.failures = 2;
  files.fault = Fault::kPermissionDenied;
  EXPECT_EQ(WriteAll(port, "p3\f"), Fault::kNone);
  EXPECT_EQ(port.Close(), Fault::kPermissionDenied);
  EXPECT_EQ(files.contents, (std::map<std::string, std::string>{{"/out/list-1.png", "[p1]|"},
                                                                {"/out/list-2.png", "[p2]|"}}));
}

TEST(RenderedPrinterPort, NamesPngPages) {
  EXPECT_EQ(PngPagePath("/a/listing.png", 1), "/a/listing-1.png");
  EXPECT_EQ(PngPagePath("/a/LISTING.PNG", 12), "/a/LISTING-12.png");
  EXPECT_EQ(PngPagePath("/a/listing", 3), "/a/listing-3.png");
  EXPECT_EQ(PngPagePath("/a.png/x", 2), "/a.png/x-2.png");
}

TEST(ReadRenderProfile, ReadsWithoutCreatingAndOnlyForAPrinterKey) {
  MemoryFileSystem files;
  const std::string single = "02\x1bP";
  files.AddFile("/t/Printer.cfg", single);
  EXPECT_EQ(ReadRenderProfile(files, "/t/Printer.cfg", '1')[ProfileSlot::kPitch10], "\x1bP");
  EXPECT_EQ(ReadRenderProfile(files, "/t/Printer.cfg", '0')[ProfileSlot::kPitch10], "");
  EXPECT_EQ(ReadRenderProfile(files, "/u/Printer.cfg", '1')[ProfileSlot::kPitch10], "");
  std::string missing;
  EXPECT_FALSE(files.ReadAll("/u/Printer.cfg", &missing));
}

}  // namespace
}  // namespace zul
