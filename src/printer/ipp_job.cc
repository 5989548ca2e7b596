/*
 * Drives one IPP print job through IppClient: Probe picks a raw format, Start creates the job and
 * opens its document, Send streams bytes, and Confirm closes the document and loops on IppJobWatch
 * looks until the job completes or a new fault must be told. stage_ holds the call order, and Over
 * and Cancel both cancel a live job and drop stage_ to kNone.
 */
#include "printer/ipp_job.h"

#include <vector>

#include "printer/ipp_faults.h"

namespace zul {
namespace {

constexpr std::string_view kRawFormat = "application/vnd.cups-raw";
constexpr std::string_view kOctetFormat = "application/octet-stream";
// Keeps the words under the fault message within a few lines.
constexpr size_t kMaxWords = 200;

bool Takes(const IppPrinterStatus& printer, std::string_view format) {
  for (const std::string& taken : printer.formats) {
    if (taken == format) return true;
  }
  return false;
}

std::string Cut(std::string words) {
  if (words.size() > kMaxWords) words.resize(kMaxWords);
  return words;
}

// The first of `texts` that says something.
std::string FirstSaid(std::initializer_list<std::string> texts) {
  for (const std::string& text : texts) {
    if (!text.empty()) return Cut(text);
  }
  return {};
}

}  // namespace

// Only kRefused carries the other side's words, while network failures carry the system text as
// cause; none of these marks the job over, since callers decide that through Over.
IppFault IppJob::FromReply(const IppReply& reply) {
  switch (reply.kind) {
    case IppReply::kOk:
      return {};
    case IppReply::kUnreachable:
      return {Fault::kNoAnswer, reply.text, "", false};
    case IppReply::kNoSuchHost:
      return {Fault::kDeviceUnavailable, reply.text, "", false};
    case IppReply::kRefused:
      return {RefusalFault(reply.status), "", Cut(reply.text), false};
    case IppReply::kAbandoned:
      return {Fault::kAbandoned, "", "", false};
  }
  return {};
}

IppFault IppJob::Over(IppFault fault) {
  // A job that cannot go on must not print half a listing later.
  if (alive()) (void)client_.CancelJob(job_id_);
  // Dropping to kNone makes alive() false, so a later Cancel does not cancel the job a second
  // time.
  stage_ = Stage::kNone;
  fault.job_over = true;
  return fault;
}

IppFault IppJob::Probe(IppPrinterStatus* printer) {
  IppReply reply = client_.Connect();
  if (!reply.ok()) return FromReply(reply);
  reply = client_.GetPrinter(printer);
  if (!reply.ok()) return FromReply(reply);
  // Example: a printer that lists only "application/pdf" fails with kPathAccess, and the words
  // name the formats it does take.
  if (Takes(*printer, kRawFormat)) {
    format_ = kRawFormat;
  } else if (Takes(*printer, kOctetFormat)) {
    format_ = kOctetFormat;
  } else {
    std::string formats;
    for (const std::string& format : printer->formats) {
      formats += (formats.empty() ? "" : ", ") + format;
    }
    return {Fault::kPathAccess, "", Cut("The printer takes no raw print data, only: " + formats),
            false};
  }
  return {};
}

IppFault IppJob::Start(std::string_view name) {
  // A job left alive by an earlier run is canceled first, and the per-job counters are reset so
  // nothing of that job carries into this one.
  Cancel();
  job_id_ = 0;
  pages_printed_ = -1;
  told_fault_ = Fault::kNone;
  subscription_id_ = 0;

  IppPrinterStatus printer;
  const IppFault reached = Probe(&printer);
  if (!reached.ok()) return Over(reached);
  behind_others_ = printer.state == kPrinterProcessing;
  IppReply reply = client_.CreateJob(name, &job_id_, &subscription_id_);
  if (!reply.ok()) {
    IppFault fault = FromReply(reply);
    // The administrator's reason for refusing jobs says more than the refusal.
    if (reply.status == kIppNotAcceptingJobs && !printer.message.empty()) {
      fault.words = Cut(printer.message);
    }
    return Over(fault);
  }
  // kSending is set before StartDocument, so a failing StartDocument leaves a live job that Over
  // then cancels.
  stage_ = Stage::kSending;
  if (progress_ != nullptr) progress_->Queued(job_id_);
  reply = client_.StartDocument(job_id_, format_);
  // An abandoned wait leaves the job alive, so the caller can still Cancel it or go on.
  if (reply.kind == IppReply::kAbandoned) return FromReply(reply);
  if (!reply.ok()) return Over(FromReply(reply));
  return {};
}

IppFault IppJob::Send(std::string_view bytes) {
  // Send before Start, or after the job is over, gives kNotOpen with job_over set, so a retry
  // starts a new job.
  if (stage_ != Stage::kSending) return {Fault::kNotOpen, "", "", true};
  const IppReply reply = client_.WriteDocument(bytes);
  if (reply.ok() || reply.kind == IppReply::kAbandoned) return FromReply(reply);
  return Over(FromReply(reply));
}

IppFault IppJob::Confirm() {
  if (!alive()) return {};
  // Only the first Confirm finishes the document; a later call after a told fault goes straight to
  // the wait and keeps the watch's state.
  if (stage_ == Stage::kSending) {
    const IppReply reply = client_.FinishDocument();
    if (reply.kind == IppReply::kAbandoned) return FromReply(reply);
    if (!reply.ok()) return Over(FromReply(reply));
    stage_ = Stage::kWaiting;
    watch_.Watch(job_id_, subscription_id_, behind_others_);
  }
  // A fault prompt showed other counters meanwhile: the pages printed come back.
  if (progress_ != nullptr && pages_printed_ > 0) progress_->Printed(pages_printed_);
  for (;;) {
    JobSighting seen;
    const IppReply reply = watch_.Next(&seen);
    IppFault fault;
    bool completed = false;
    if (reply.kind == IppReply::kRefused && reply.status == kIppNotFound) {
      // A queue deleted takes its jobs with it, whatever the job's state says.
      fault = {seen.printer_asked ? Fault::kDeviceUnavailable : Fault::kMediaFault, "",
               Cut(reply.text), true};
    } else if (!reply.ok()) {
      fault = FromReply(reply);
    } else {
      fault = Judge(seen, &completed);
    }
    if (completed) {
      stage_ = Stage::kDone;
      return {};
    }
    // Abandoned returns without touching stage_, so the job stays alive.
    if (fault.fault == Fault::kAbandoned) return fault;
    if (fault.job_over) {
      // Over where it is: there is nothing left to cancel.
      stage_ = Stage::kNone;
      return fault;
    }
    // A clear look resets told_fault_, so a condition that comes back after clearing is told
    // again, while the same fault seen in a row is not.
    if (fault.ok()) {
      told_fault_ = Fault::kNone;
    } else if (fault.fault != told_fault_) {
      told_fault_ = fault.fault;
      return fault;
    }
  }
}

IppFault IppJob::Judge(const JobSighting& seen, bool* completed) {
  const IppJobStatus& job = seen.job;
  const int64_t pages = job.impressions > 0 ? job.impressions : job.sheets;
  if (pages > 0 && pages != pages_printed_) {
    pages_printed_ = pages;
    if (progress_ != nullptr) progress_->Printed(pages);
  }
  if (job.state == kJobCompleted) {
    *completed = true;
    return {};
  }
  // Without a printer look, an empty status is used, so no printer message or reasons add words.
  const IppPrinterStatus printer = seen.printer_seen ? seen.printer : IppPrinterStatus();
  Fault fault = seen.printer_seen ? PrinterStateFault(printer) : Fault::kNone;
  if (job.state == kJobCanceled || job.state == kJobAborted) {
    // A canceled or aborted job is always a fault: no fault, or a mere off-line state, becomes
    // kMediaFault.
    if (fault == Fault::kNone || fault == Fault::kPrinterFault) fault = Fault::kMediaFault;
    return {fault, "", FirstSaid({job.printer_message, printer.message, JoinReasons(job.reasons)}),
            true};
  }
  // Held by an administrator, or stopped with its printer: it will not print by itself.
  if (fault == Fault::kNone && (job.state == kJobHeld || job.state == kJobStopped)) {
    fault = Fault::kPrinterFault;
  }
  if (fault == Fault::kNone) return {};
  // Example: with both messages empty, the printer reasons {"media-empty-error"} give the words
  // "media-empty-error".
  return {fault, "",
          FirstSaid({printer.message, job.printer_message, JoinReasons(printer.reasons),
                     JoinReasons(job.reasons)}),
          false};
}

void IppJob::Cancel() {
  if (alive()) (void)client_.CancelJob(job_id_);
  stage_ = Stage::kNone;
}

}  // namespace zul
