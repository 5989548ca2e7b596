// Printer output alone on a generated business listing of a million printed lines, written to a
// port that counts and discards. Prints throughput and port writes (system calls) per MB.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fakes/memory_file_system.h"
#include "platform/clock.h"
#include "printer/fault_handler.h"
#include "printer/path_port_posix.h"
#include "printer/printer_output.h"
#include "printer/printer_port.h"

namespace {

// Shared by every port that CountingDevices opens, so the totals cover the whole run.
struct Counts {
  uint64_t bytes = 0;
  uint64_t writes = 0;
};

// Takes every byte at once and counts each Write call, so `writes` is the number of port writes
// the output would make.
class CountingPort : public zul::PrinterPort {
 public:
  explicit CountingPort(Counts* counts) : counts_(counts) {}
  zul::Fault Write(std::string_view bytes, size_t* taken) override {
    counts_->bytes += bytes.size();
    ++counts_->writes;
    *taken = bytes.size();
    return zul::Fault::kNone;
  }
  // Always true, so the output never sees the job stopped.
  bool JobGoesOn() const override { return true; }
  zul::Fault Close() override { return zul::Fault::kNone; }
  void Abort() override {}

 private:
  Counts* counts_;
};

// Every Open hands out a new port that adds to the same `counts`; devices is declared before
// output in main, so counts outlives every port.
class CountingDevices : public zul::PrinterDevices {
 public:
  std::unique_ptr<zul::PrinterPort> Open(const zul::PrinterTarget&,
                                         const zul::PortContext&) override {
    return std::make_unique<CountingPort>(&counts);
  }
  Counts counts;
};

struct ListingLine {
  std::string code;
  std::string name;
  std::string amount;
};

// A few hundred distinct lines of a sales listing: code, customer name, amount.
std::vector<ListingLine> MakeLines() {
  // Eight names, chosen by i % 8.
  const char* names[] = {"COMERCIAL PUJOL SL",    "FERRETERIA LA UNIO",      "TRANSPORTS VALLS SA",
                         "DISTRIBUCIONS COSTA",   "PAPERERIA MONTSENY",      "GARATGE CENTRAL",
                         "FORNS SANT JORDI SCCL", "ASSESSORIA RIBAS I FILLS"};
  std::vector<ListingLine> lines;
  // 512 lines, e.g. i = 2 gives code "100074" and amounts 27.50, 33.28 (1.21 times) and 5.78 (0.21
  // times).
  for (int i = 0; i < 512; ++i) {
    char code[16];
    char amount[64];
    std::snprintf(code, sizeof code, "%06d", 100000 + i * 37);
    std::snprintf(amount, sizeof amount, "%12.2f %12.2f %10.2f", i * 13.75, i * 1.21 * 13.75,
                  i * 0.21 * 13.75);
    lines.push_back({code, names[i % 8], amount});
  }
  return lines;
}

}  // namespace

int main() {
  // Counts header lines too: every 60th line is a page header.
  constexpr int kLines = 1000000;
  zul::MemoryFileSystem files;
  files.AddDirectory("/term/");
  // ESC/P-like sequences, one entry per slot in slot order.
  files.AddFile("/term/Printer.cfg", std::string("02\x1bP") + "02\x1bM" + "01\x0f" + "02\x1bW" +
                                         "02\x1bW" + "03\x1b-1" + "03\x1b-0" +
                                         "02\x1b"
                                         "E" +
                                         "02\x1b"
                                         "F" +
                                         "02\x1b"
                                         "4" +
                                         "02\x1b"
                                         "5" +
                                         "05\x1b@\x1bx0");
  zul::SteadyClock clock;
  CountingDevices devices;
  const std::string terminal_dir = "/term/";
  // Only the path target kind is offered to the output.
  constexpr const zul::TargetKind* kKinds[] = {&zul::kPathTarget};
  zul::AbandoningFaultHandler faults;
  const std::vector<ListingLine> lines = MakeLines();

  // The clock starts before the output is built, so its setup and reading Printer.cfg are timed as
  // well.
  auto start = std::chrono::steady_clock::now();
  zul::PrinterOutput output({files, devices, clock, terminal_dir, kKinds}, faults);
  output.OpenOutputDevice("1");
  output.AttrCommand("@");
  for (int i = 0; i < kLines; ++i) {
    if (i % 60 == 0) {
      output.StartPage(66);
      output.AttrCommand("B");
      output.PrintText(1, "LLISTAT DE VENDES PER CLIENT", 0);
      output.PrintText(60, "PAGINA " + std::to_string(i / 60 + 1), 1);
      output.AttrCommand("B");
      continue;
    }
    // The 512 lines cycle: line i uses entry i % 512.
    const ListingLine& line = lines[static_cast<size_t>(i) % lines.size()];
    // The last data line of each page (i % 60 == 59) sits between two "U" commands.
    if (i % 60 == 59) output.AttrCommand("U");
    output.PrintText(1, line.code, 0);
    output.PrintText(9, line.name, 0);
    output.PrintText(34, line.amount, 1);
    if (i % 60 == 59) output.AttrCommand("U");
  }
  // Finished before the clock stops, so bytes still buffered are written and counted.
  output.FinishOutput();
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

  // Decimal megabytes; writes per MB shows how well the output batches its port writes.
  double mb = static_cast<double>(devices.counts.bytes) / 1e6;
  std::printf(
      "lines %d, bytes %llu (%.1f MB), %.3f s, %.1f MB/s, %llu port writes, %.1f writes/MB\n",
      kLines, static_cast<unsigned long long>(devices.counts.bytes), mb, elapsed.count(),
      mb / elapsed.count(), static_cast<unsigned long long>(devices.counts.writes),
      static_cast<double>(devices.counts.writes) / mb);
  return 0;
}
