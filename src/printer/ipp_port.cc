/*
 * Drives one IppJob per port: the first Write starts the job under the name given to NameJob, or
 * kUnnamed when none was given, later writes send their bytes to that job, and Close asks it to
 * confirm. Write and Close clear last_ first, so FaultDetail and FaultCause tell only the latest
 * call's fault.
 */
#include "printer/ipp_port.h"

namespace zul {
namespace {

// The name of a listing that prints no text.
constexpr char kUnnamed[] = "zulprint";

}  // namespace

IppPort::IppPort(std::unique_ptr<IppClient> client, Clock& clock, JobProgress* progress,
                 int retry_seconds)
    : client_(std::move(client)), job_(*client_, clock, progress, retry_seconds) {}

IppPort::~IppPort() { Abort(); }

void IppPort::NameJob(std::string_view name) { name_ = std::string(name); }

Fault IppPort::Keep(IppFault fault) {
  last_ = std::move(fault);
  return last_.fault;
}

Fault IppPort::Write(std::string_view bytes, size_t* taken) {
  *taken = 0;
  last_ = {};
  if (done_) return Fault::kNotOpen;
  if (!job_.alive()) {
    IppFault started = job_.Start(name_.empty() ? kUnnamed : name_);
    if (!started.ok()) return Keep(std::move(started));
  }
  IppFault sent = job_.Send(bytes);
  if (!sent.ok()) return Keep(std::move(sent));
  *taken = bytes.size();
  return Fault::kNone;
}

Fault IppPort::Close() {
  last_ = {};
  if (done_ || !job_.alive()) return Fault::kNone;
  const IppFault confirmed = job_.Confirm();
  // Only a confirmed job ends the port; after a failed confirmation the job may still be alive, so
  // a later Close asks it again.
  if (confirmed.ok()) done_ = true;
  return Keep(confirmed);
}

void IppPort::Abort() {
  done_ = true;
  job_.Cancel();
}

}  // namespace zul
