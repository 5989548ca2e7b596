/*
 * Builds the three IPP target kinds from one pair of templates, each putting its prefix back in
 * front of the kept address before parsing. Opening gives an IppPort on a new client, or an
 * UnreadablePort carrying the parse or client error, so the fault shows at the first write rather
 * than at open. Probing makes a short-lived client and IppJob only to ask how the printer stands
 * and which format it takes.
 */
#include "printer/ipp_target.h"

#include <algorithm>
#include <memory>
#include <string>

#include "printer/ipp_address.h"
#include "printer/ipp_client_module.h"
#include "printer/ipp_faults.h"
#include "printer/ipp_job.h"
#include "printer/ipp_port.h"

namespace zul {
namespace {

constexpr std::string_view kCups = "cups:";
constexpr std::string_view kIpp = "ipp://";
constexpr std::string_view kIpps = "ipps://";
// A check asks the printer at once: it waits no longer than this for an answer.
constexpr int kLongestProbeSeconds = 5;

// A port on an address that cannot be read, or without the IPP client (its module missing): every
// write tells what is wrong.
class UnreadablePort final : public PrinterPort {
 public:
  explicit UnreadablePort(std::string_view problem) : problem_(problem) {}
  Fault Write(std::string_view, size_t* taken) override {
    *taken = 0;
    return Fault::kDeviceUnavailable;
  }
  bool JobGoesOn() const override { return false; }
  Fault Close() override { return Fault::kNone; }
  void Abort() override {}
  std::string FaultCause() const override { return problem_; }

 private:
  std::string problem_;
};

std::string Address(const TargetValue& value) { return std::string(value.text); }

template <const std::string_view& kPrefix>
std::unique_ptr<PrinterPort> Open(const PrinterTarget& target, const PortContext& context) {
  // The address is kept without its prefix: with kCups, an address "Q@HOST" is parsed as
  // "cups:Q@HOST".
  const ParsedIppAddress parsed = ParseIppAddress(std::string(kPrefix) + target.address);
  if (parsed.problem != IppAddressProblem::kNone) {
    return std::make_unique<UnreadablePort>(IppAddressProblemText(parsed.problem));
  }
  std::string error;
  // target.timeout_seconds serves twice, as the client's wait and below as the port's retry window
  // for failed looks at the job.
  std::unique_ptr<IppClient> client =
      MakeIppClient(parsed.address, context.clock, target.timeout_seconds, &error);
  if (!client) return std::make_unique<UnreadablePort>(error);
  client->SetWaitWatch(context.watch);
  return std::make_unique<IppPort>(std::move(client), context.clock, context.progress,
                                   target.timeout_seconds);
}

std::string StateText(const IppPrinterStatus& printer) {
  // Any state other than stopped or processing reads as idle; a stopped printer with reasons and
  // the message "Tray 2 empty" gives "stopped, " plus the joined reasons plus ": Tray 2 empty".
  std::string text = printer.state == kPrinterStopped      ? "stopped"
                     : printer.state == kPrinterProcessing ? "printing"
                                                           : "idle";
  if (!printer.reasons.empty()) text += ", " + JoinReasons(printer.reasons);
  if (!printer.message.empty()) text += ": " + printer.message;
  return text;
}

// The printer is asked what it is and how it stands; no job is created.
template <const std::string_view& kPrefix>
TargetReach Probe(const PrinterTarget& target, Clock& clock) {
  const ParsedIppAddress parsed = ParseIppAddress(std::string(kPrefix) + target.address);
  if (parsed.problem != IppAddressProblem::kNone) {
    return {false, Fault::kDeviceUnavailable, std::string(IppAddressProblemText(parsed.problem))};
  }
  std::string error;
  std::unique_ptr<IppClient> client = MakeIppClient(
      parsed.address, clock, std::clamp(target.timeout_seconds, 1, kLongestProbeSeconds), &error);
  if (!client) return {false, Fault::kDeviceUnavailable, error};
  // No progress listener and no retry window, so a failed look is told at once.
  IppJob job(*client, clock, nullptr, 0);
  IppPrinterStatus printer;
  const IppFault fault = job.Probe(&printer);
  if (!fault.ok()) {
    // The fault's words are preferred; its cause is told only when they are empty.
    return {false, fault.fault, fault.words.empty() ? fault.cause : fault.words};
  }
  // A printer that answers but refuses jobs still fails the check.
  if (!printer.accepting) {
    return {false, Fault::kPrinterFault, "rejects jobs: " + StateText(printer)};
  }
  return {true, Fault::kNone, "takes " + job.format() + ", " + StateText(printer)};
}

}  // namespace

const TargetKind kCupsTarget = {
    .prefix = kCups, .address = Address, .open = Open<kCups>, .probe = Probe<kCups>};
const TargetKind kIppTarget = {
    .prefix = kIpp, .address = Address, .open = Open<kIpp>, .probe = Probe<kIpp>};
const TargetKind kIppsTarget = {
    .prefix = kIpps, .address = Address, .open = Open<kIpps>, .probe = Probe<kIpps>};

}  // namespace zul
