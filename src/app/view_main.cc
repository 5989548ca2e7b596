// zulprint-view: draws a captured printer stream into a PDF or PNG images.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files_posix.h"
#include "printer/printer_devices_posix.h"
#include "printer/printer_profile.h"
#include "render/view_command.h"
#include "util/version.h"

namespace {

// Prints the message with the program prefix to standard error and gives exit status 2, so callers
// can `return Fail(...)`.
int Fail(const std::string& message) {
  std::fprintf(stderr, "zulprint-view: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  zul::ViewOptions options;
  std::string error;
  // Help and version are checked only after a successful parse, so a bad argument fails with
  // status 2 even when help was asked.
  if (!zul::ParseViewArguments(args, &options, &error)) return Fail(error);
  if (options.help) {
    std::fputs(zul::ViewUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("zulprint-view %s\n", zul::ProgramVersion());
    return 0;
  }
  zul::PosixFileSystem files;
  zul::PrinterProfile profile;
  if (!options.profile.empty()) {
    std::string bytes;
    // Only a prefix of up to kPrinterProfileReach bytes is read; a read failure exits with status
    // 2 before any output is made.
    if (!files.ReadPrefix(options.profile, zul::kPrinterProfileReach, &bytes)) {
      return Fail("cannot read the profile " + options.profile);
    }
    profile = zul::ParsePrinterProfile(bytes, options.device_code);
  }
  // A folder opens as a stream too, and would only fail at the first read.
  std::error_code ignored;
  std::ifstream listing(options.listing, std::ios::binary);
  if (!listing || std::filesystem::is_directory(options.listing, ignored)) {
    return Fail("cannot read the listing " + options.listing);
  }
  zul::SteadyClock clock;
  zul::PosixPrinterDevices devices;
  const std::string no_folder;
  const zul::PortContext context{clock, devices, files, no_folder, options.device_code};
  const zul::Fault fault = zul::RenderListing(listing, profile, options, context);
  // A fault while rendering exits with status 1, apart from the status 2 of argument and input
  // errors.
  if (fault != zul::Fault::kNone) {
    std::fprintf(stderr, "zulprint-view: cannot write %s (fault %d)\n", options.output.c_str(),
                 zul::FaultNumber(fault));
    return 1;
  }
  // A read error on the listing is detected only after rendering finished without a fault, and
  // still gives status 2.
  if (listing.bad()) return Fail("cannot read the listing " + options.listing);
  return 0;
}
