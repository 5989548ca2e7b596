// The whole print run on arbitrary bytes: the input is split at its first byte 0xFF into the
// print command file and "Printer.cfg"; its first bytes choose the device code and a printer
// write that fails, so fault handling is driven too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files_memory.h"
#include "platform/printer_port.h"
#include "run/print_run.h"
#include "console/screen_buffer.h"
#include "run/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  char device_code = input[0];
  int failing_write = static_cast<uint8_t>(input[1]);
  int fault = static_cast<uint8_t>(input[2]);
  input.remove_prefix(3);
  size_t split = input.find('\xff');
  std::string_view commands = input.substr(0, split);
  std::string_view profile = split == std::string_view::npos ? "" : input.substr(split + 1);

  zul::MemoryEnvironment env({{"ZULTMP", "/s"}, {"ZULTERM", "/s"}, {"ZULEXE", "/s/"}});
  zul::MemoryFileSystem files;
  files.AddFile("/s/zulprint.tmp", std::string(commands));
  files.AddFile("/s/Printer.cfg", std::string(profile));
  files.AddFile("/s/VaroTerm.ini", std::string("[Sistema]\r\nSortida=") + device_code + "\r\n");
  files.AddFile("/s/ZULPRINT.INI", "[Entrada]\r\nPerCorreu=1\r\n");
  zul::RecordingProcessRunner processes;
  zul::ManualClock clock;
  zul::ScreenBuffer console;
  // A few keys retry, then the used-up input gives Esc and the run is abandoned.
  console.QueueKeys("ab");
  zul::MemoryPrinterDevices printers;
  printers.FailWrite({failing_write, fault == 0 ? 27 : fault, static_cast<size_t>(fault % 7), 3});
  zul::Session session({env, files, processes, clock, console, printers});
  zul::PrintRun(session);
  return 0;
}
