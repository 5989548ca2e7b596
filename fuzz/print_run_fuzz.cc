// The whole print run on arbitrary bytes, run three times: once on a printer that never fails,
// and twice on one that fails a chosen write after taking a chosen part of it (ending the job or
// not) and may fail the close: answered by a few retries and then Esc, and answered by retrying
// every time. The input is split at its first byte 0xFF into the print command file and
// "Printer.cfg"; its first bytes choose the device code and the failure.
//
// Whatever happens, the printer never gets a byte the undisturbed run would not have sent there:
// every job is a prefix of the undisturbed listing, and a run that was not abandoned ends with a
// delivered job holding the whole of it. Retrying every fault always gets there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fakes/manual_clock.h"
#include "fakes/memory_environment.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_printer.h"
#include "fakes/recording_process_runner.h"
#include "fakes/scripted_console.h"
#include "run/print_run.h"
#include "run/session.h"

namespace {

struct Run {
  std::vector<zul::MemoryPrinter::Job> jobs;
  bool aborted = false;
  int faults = 0;  // the fault prompt sounds the alert once for each
};

Run PrintOnce(char device_code, std::string_view commands, std::string_view profile,
              const zul::MemoryPrinter::Failure& failure,
              const zul::MemoryPrinter::CloseFailure& close_failure, std::string_view keys) {
  zul::MemoryEnvironment env({{"ZULTMP", "/s"}, {"ZULTERM", "/s"}, {"ZULEXE", "/s/"}});
  zul::MemoryFileSystem files;
  files.AddFile("/s/zulprint.tmp", std::string(commands));
  files.AddFile("/s/Printer.cfg", std::string(profile));
  files.AddFile("/s/VaroTerm.ini", std::string("[Sistema]\r\nSortida=") + device_code + "\r\n");
  files.AddFile("/s/ZULPRINT.INI", "[Entrada]\r\nPerCorreu=1\r\n");
  zul::RecordingProcessRunner processes;
  zul::ManualClock clock;
  zul::ScriptedConsole console;
  // The used-up input gives Esc, so the run is abandoned after the retries.
  console.QueueKeys(keys);
  zul::MemoryPrinterDevices printers;
  printers.FailWrite(failure);
  printers.printer().FailClose(close_failure);
  zul::Session session({env, files, processes, clock, console}, printers);
  zul::PrintRun(session);
  return Run{printers.printer().jobs(), printers.printer().aborted(), console.alerts()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const char device_code = input[0];
  const uint8_t choice = static_cast<uint8_t>(input[1]);
  zul::MemoryPrinter::Failure failure;
  failure.write_number = choice & 3;
  failure.times = 1 + (choice >> 2 & 1);
  failure.ends_job = (choice >> 3 & 1) != 0;
  // Any number a device could report, known or not.
  failure.fault = static_cast<zul::Fault>(
      static_cast<uint8_t>(input[2]) == 0 ? 27 : static_cast<uint8_t>(input[2]));
  failure.bytes_taken = static_cast<uint8_t>(input[3]) | static_cast<size_t>(input[4] & 0x7F) << 8;
  zul::MemoryPrinter::CloseFailure close_failure;
  close_failure.fault = zul::Fault::kDeviceIo;
  close_failure.times = choice >> 4 & 1;
  close_failure.detail = "the command failed";
  const std::string keys(static_cast<size_t>(choice >> 5), 'x');
  input.remove_prefix(5);
  size_t split = input.find('\xff');
  std::string_view commands = input.substr(0, split);
  std::string_view profile = split == std::string_view::npos ? "" : input.substr(split + 1);

  const Run undisturbed = PrintOnce(device_code, commands, profile, {}, {}, "");
  const std::string listing = undisturbed.jobs.empty() ? "" : undisturbed.jobs.back().bytes;
  // Without a failure the runs below are the one above again.
  if (failure.write_number == 0 && close_failure.times == 0) return 0;
  const Run faulty = PrintOnce(device_code, commands, profile, failure, close_failure, keys);
  for (const zul::MemoryPrinter::Job& job : faulty.jobs) {
    if (!listing.starts_with(job.bytes)) std::abort();
  }
  if (!faulty.aborted && !faulty.jobs.empty()) {
    const zul::MemoryPrinter::Job& last = faulty.jobs.back();
    if (!last.delivered || last.bytes != listing) std::abort();
  }

  // Keys are read only to answer a fault: a run that met none would only repeat itself.
  if (faulty.faults == 0) return 0;
  // At most three faults (two writes and a close), so these keys retry every one of them.
  const Run retried = PrintOnce(device_code, commands, profile, failure, close_failure, "xxxxxxxx");
  if (retried.aborted) std::abort();
  if (undisturbed.jobs.empty() != retried.jobs.empty()) std::abort();
  if (!retried.jobs.empty()) {
    const zul::MemoryPrinter::Job& last = retried.jobs.back();
    if (!last.delivered || last.bytes != listing) std::abort();
    for (const zul::MemoryPrinter::Job& job : retried.jobs) {
      if (!listing.starts_with(job.bytes)) std::abort();
    }
  }
  return 0;
}
