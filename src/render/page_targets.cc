/*
 * Defines the "pdf:" and "png:" target kinds. Both share one opener, which builds a
 * RenderedPrinterPort for the chosen page format, and one probe, which checks the target's file
 * address. The port receives a factory that loads the canvas module and makes a canvas only when
 * the port calls it, not when the target is opened.
 */
#include "render/page_targets.h"

#include <memory>

#include "printer/target_probe_posix.h"
#include "render/canvas_module.h"
#include "render/rendered_port.h"
#include "settings/session_files.h"

namespace zul {
namespace {

std::unique_ptr<PrinterPort> OpenDrawn(PageFormat format, const PrinterTarget& target,
                                       const PortContext& context) {
  // Copied out of the target so that the factory captures its own value, whatever becomes of
  // `target` after opening.
  const Paper paper = target.paper;
  return std::make_unique<RenderedPrinterPort>(
      context, target, format,
      ReadRenderProfile(context.files, context.terminal_dir + kPrinterProfileName,
                        context.device_code),
      [format, paper](std::string* error) {
        // Loaded at the first job, not at start-up: see CanvasModule.
        CanvasModule module = CanvasModule::Load();
        // A failed load is reported through `error`; the result of Make is handed back either way.
        if (!module.loaded()) *error = module.error();
        return module.Make(format, paper);
      });
}

std::unique_ptr<PrinterPort> OpenPdf(const PrinterTarget& target, const PortContext& context) {
  return OpenDrawn(PageFormat::kPdf, target, context);
}

std::unique_ptr<PrinterPort> OpenPng(const PrinterTarget& target, const PortContext& context) {
  return OpenDrawn(PageFormat::kPng, target, context);
}

// The clock goes unused: a drawn target's reach depends only on its file address.
TargetReach ProbeDrawn(const PrinterTarget& target, Clock& /*clock*/) {
  return ProbeDrawnFile(target.address);
}

}  // namespace

const TargetKind kPdfTarget = {
    .prefix = "pdf:", .address = TargetFilePath, .open = OpenPdf, .probe = ProbeDrawn};
const TargetKind kPngTarget = {
    .prefix = "png:", .address = TargetFilePath, .open = OpenPng, .probe = ProbeDrawn};

}  // namespace zul
