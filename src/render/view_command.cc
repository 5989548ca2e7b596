/*
 * Parses the viewer's command line into ViewOptions and draws a captured listing into a PDF or PNG
 * files through a RenderedPrinterPort. Parsing picks the output format from the output's
 * extension. RenderListing then feeds the stream to the port in fixed chunks, and the port's Close
 * writes the end of the document.
 */
#include "render/view_command.h"

#include <memory>

#include "platform/fault.h"
#include "render/make_canvas.h"
#include "render/rendered_port.h"
#include "settings/session_files.h"
#include "util/ascii_text.h"

namespace zul {

std::string ViewUsage() {
  return std::string("usage: zulprint-view LISTING.prn [--profile ") + kPrinterProfileName +
         "] [--printer N] [--paper A4|Letter]\n"
         "                     -o OUT.pdf|OUT.png\n"
         "Draws a captured printer stream as the printer would print it: into a PDF, or into "
         "one PNG\n"
         "image per page (OUT-1.png, OUT-2.png, ...). --printer chooses the block of a profile "
         "that\n"
         "holds several printers (1 to 9, or I; 1 when missing).\n"
         "       zulprint-view --help | --version\n";
}
namespace {

// Each read hands at most 64 KiB to one Write.
constexpr size_t kChunk = 64 * 1024;

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         EqualIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace

// The options are reset first, so nothing from an earlier call survives a failed parse.
bool ParseViewArguments(const std::vector<std::string>& args, ViewOptions* options,
                        std::string* error) {
  *options = ViewOptions();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The help and version options end parsing at once; later arguments go unchecked, even wrong
    // ones.
    if (arg == "--help" || arg == "-h") {
      options->help = true;
      return true;
    }
    if (arg == "--version") {
      options->version = true;
      return true;
    }
    bool takes_value = arg == "--profile" || arg == "--printer" || arg == "--paper" || arg == "-o";
    if (takes_value) {
      if (i + 1 >= args.size()) {
        *error = "option " + arg + " needs a value";
        return false;
      }
      const std::string& value = args[++i];
      if (arg == "--profile") {
        options->profile = value;
      } else if (arg == "--printer") {
        // Only one character is allowed: "10" or an empty value becomes '\0' and fails; a
        // lowercase i is taken as I.
        char code = value.size() == 1 ? value[0] : '\0';
        if (code == 'i') code = 'I';
        if (!((code >= '1' && code <= '9') || code == 'I')) {
          *error = "--printer takes 1 to 9 or I, not '" + value + "'";
          return false;
        }
        options->device_code = code;
      } else if (arg == "--paper") {
        if (EqualIgnoringAsciiCase(value, "A4")) {
          options->paper = Paper::kA4;
        } else if (EqualIgnoringAsciiCase(value, "Letter")) {
          options->paper = Paper::kLetter;
        } else {
          *error = "--paper takes A4 or Letter, not '" + value + "'";
          return false;
        }
      } else {
        options->output = value;
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      *error = "unknown option " + arg;
      return false;
    } else if (options->listing.empty()) {
      // A lone "-" also comes here and counts as the listing path.
      options->listing = arg;
    } else {
      *error = "more than one listing: " + arg;
      return false;
    }
  }
  // Checked after the loop, so the arguments may come in any order.
  if (options->listing.empty()) {
    *error = "no listing given (--help tells how to call it)";
    return false;
  }
  // The suffix is matched ignoring case, so "OUT.PDF" gives a PDF; an empty output fails here with
  // its own message.
  if (EndsWithIgnoringCase(options->output, ".pdf")) {
    options->format = PageFormat::kPdf;
  } else if (EndsWithIgnoringCase(options->output, ".png")) {
    options->format = PageFormat::kPng;
  } else {
    *error = options->output.empty() ? "no output given: -o OUT.pdf or -o OUT.png"
                                     : "the output must end in .pdf or .png: " + options->output;
    return false;
  }
  return true;
}

Fault RenderListing(std::istream& listing, const PrinterProfile& profile,
                    const ViewOptions& options, const PortContext& context) {
  PrinterTarget target;
  target.address = options.output;
  target.paper = options.paper;
  const PageFormat format = options.format;
  const Paper paper = options.paper;
  // The maker ignores the error string, so a canvas that cannot be made reports a media fault with
  // no cause.
  RenderedPrinterPort port(context, target, format, profile,
                           [format, paper](std::string*) { return MakePageCanvas(format, paper); });
  std::string chunk(kChunk, '\0');
  // A short last read still delivers its bytes, because gcount counts them even when the read sets
  // end of file.
  while (listing) {
    listing.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    size_t got = static_cast<size_t>(listing.gcount());
    if (got == 0) break;
    size_t taken = 0;
    // The first fault returns at once, without calling Close.
    if (Fault fault = port.Write(std::string_view(chunk.data(), got), &taken);
        fault != Fault::kNone) {
      return fault;
    }
  }
  // Close finishes the interpreter and the canvas, writes what is left and closes the file; its
  // fault becomes the result.
  return port.Close();
}

}  // namespace zul
