#ifndef ZUL_RENDER_VIEW_COMMAND_H_
#define ZUL_RENDER_VIEW_COMMAND_H_

#include <istream>
#include <string>
#include <vector>

#include "printer/printer_profile.h"
#include "printer/printer_target.h"
#include "render/page_canvas.h"

namespace zul {

// The command line of zulprint-view.
struct ViewOptions {
  bool help = false;
  bool version = false;
  std::string listing;
  std::string profile;     // empty: plain text at pitch 10
  char device_code = '1';  // the printer block of the profile: 1 to 9, or I
  std::string output;
  PageFormat format = PageFormat::kPdf;
  Paper paper = Paper::kA4;
};

// The text of --help.
std::string ViewUsage();

// Parses the arguments after the program name. False with a one-line `error` when they make no
// sense; --help or --version anywhere sets `help` or `version` and stops there.
bool ParseViewArguments(const std::vector<std::string>& args, ViewOptions* options,
                        std::string* error);

// Draws `listing` into the output of `options`, written through the devices of `context`;
// Fault::kNone or the fault of the output file.
[[nodiscard]] Fault RenderListing(std::istream& listing, const PrinterProfile& profile,
                                  const ViewOptions& options, const PortContext& context);

}  // namespace zul

#endif  // ZUL_RENDER_VIEW_COMMAND_H_
