#include "printer/ipp_target.h"

#include <memory>
#include <string>

#include "printer/ipp_address.h"
#include "printer/ipp_client_cups.h"
#include "printer/ipp_port.h"

namespace zul {
namespace {

constexpr std::string_view kCups = "cups:";
constexpr std::string_view kIpp = "ipp://";
constexpr std::string_view kIpps = "ipps://";

// A port on an address that cannot be read: every write tells what is wrong with it.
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
  const ParsedIppAddress parsed = ParseIppAddress(std::string(kPrefix) + target.address);
  if (parsed.problem != IppAddressProblem::kNone) {
    return std::make_unique<UnreadablePort>(IppAddressProblemText(parsed.problem));
  }
  auto client =
      std::make_unique<CupsIppClient>(parsed.address, context.clock, target.timeout_seconds);
  client->SetWaitWatch(context.watch);
  return std::make_unique<IppPort>(std::move(client), context.clock, context.progress);
}

}  // namespace

const TargetKind kCupsTarget = {.prefix = kCups, .address = Address, .open = Open<kCups>};
const TargetKind kIppTarget = {.prefix = kIpp, .address = Address, .open = Open<kIpp>};
const TargetKind kIppsTarget = {.prefix = kIpps, .address = Address, .open = Open<kIpps>};

}  // namespace zul
