#include "printer/ipp_job_watch.h"

#include <algorithm>

#include "printer/ipp_faults.h"

namespace zul {
namespace {

// A job printed at once is done within a few tens of milliseconds of its document.
constexpr int64_t kFirstLookMillis = 20;
// No more than one request a second while a job takes its time.
constexpr int64_t kSteadyLookMillis = 1000;
// While other jobs print first, the looks thin out to one every two seconds.
constexpr int64_t kTurnLookMillis = 2000;

bool OnItsWay(int state) { return state == kJobPending || state == kJobProcessing; }

bool Ended(int state) {
  return state == kJobCompleted || state == kJobCanceled || state == kJobAborted;
}

// What keeps the job from going its way, as events tell it; their words are asked for apart.
int Trouble(const JobSighting& seen) {
  if (!OnItsWay(seen.job.state) && seen.job.state != kJobCompleted) return 100 + seen.job.state;
  if (seen.printer_seen) return static_cast<int>(PrinterStateFault(seen.printer));
  return 0;
}

}  // namespace

void IppJobWatch::Watch(int job_id, int subscription_id, bool behind_others) {
  job_id_ = job_id;
  subscription_id_ = subscription_id;
  sequence_ = 1;
  hold_ = true;
  last_ = {};
  worded_ = 0;
  waiting_turn_ = behind_others;
  last_request_ = clock_.NowMillis();
  delay_ = behind_others ? kSteadyLookMillis : kFirstLookMillis;
  failing_since_ = -1;
  requests_ = 0;
}

IppReply IppJobWatch::Next(JobSighting* seen) {
  for (;;) {
    if (!Pace()) return {IppReply::kAbandoned, 0, ""};
    const IppReply reply = LookOnce(seen);
    if (reply.ok()) {
      failing_since_ = -1;
      SetPace(*seen);
      return reply;
    }
    if (reply.kind != IppReply::kUnreachable && reply.kind != IppReply::kNoSuchHost) return reply;
    // The client has dropped the connection; the next look makes a new one. A held answer that
    // did not come is asked for without holding from now on.
    hold_ = false;
    const int64_t now = clock_.NowMillis();
    if (failing_since_ < 0) failing_since_ = now;
    if (now - failing_since_ >= retry_millis_) {
      failing_since_ = -1;
      return reply;
    }
    delay_ = std::min(delay_ * 2, kSteadyLookMillis);
  }
}

bool IppJobWatch::Pace() {
  const int64_t wait = last_request_ + delay_ - clock_.NowMillis();
  return wait <= 0 || client_.Pause(static_cast<int>(wait));
}

void IppJobWatch::SetPace(const JobSighting& seen) {
  if (seen.job.state == kJobPending && seen.printer_seen &&
      seen.printer.state == kPrinterProcessing && !waiting_turn_) {
    // Another job prints first.
    waiting_turn_ = true;
    delay_ = kSteadyLookMillis;
  } else if (waiting_turn_ && seen.job.state == kJobProcessing) {
    waiting_turn_ = false;
    delay_ = kFirstLookMillis;
  } else if (waiting_turn_) {
    delay_ = std::min(std::max(delay_, kSteadyLookMillis) * 2, kTurnLookMillis);
  } else {
    delay_ = std::min(delay_ * 2, kSteadyLookMillis);
  }
}

IppReply IppJobWatch::LookOnce(JobSighting* seen) {
  if (subscription_id_ > 0) {
    const IppReply reply = ByEvents(seen);
    if (reply.kind != IppReply::kRefused) return reply;
    // A printer that will not give the events is asked instead, from now on.
    subscription_id_ = 0;
  }
  const IppReply reply = ByAsking(seen, false);
  if (!reply.ok() || seen->job.state == kJobCompleted) return reply;
  if (delay_ < kSteadyLookMillis && OnItsWay(seen->job.state)) return reply;
  // The printer's own state is a request of its own, paced like the job's.
  if (!Pace()) return {IppReply::kAbandoned, 0, ""};
  return ByAsking(seen, true);
}

IppReply IppJobWatch::ByAsking(JobSighting* seen, bool printer) {
  ++requests_;
  last_request_ = clock_.NowMillis();
  seen->printer_asked = printer;
  if (printer) {
    const IppReply reply = client_.GetPrinter(&seen->printer);
    seen->printer_seen = reply.ok();
    return reply;
  }
  seen->printer_seen = false;
  return client_.GetJob(job_id_, &seen->job);
}

IppReply IppJobWatch::ByEvents(JobSighting* seen) {
  ++requests_;
  last_request_ = clock_.NowMillis();
  IppJobEvents events;
  IppReply reply = client_.GetNotifications(subscription_id_, hold_, &sequence_, &events);
  if (!reply.ok()) return reply;
  // Events carry states, not words: the words asked for last stay.
  if (events.job_told) {
    last_.job.state = events.job.state;
    last_.job.reasons = events.job.reasons;
    if (events.job.impressions >= 0) last_.job.impressions = events.job.impressions;
  }
  if (events.printer_told) {
    last_.printer.state = events.printer.state;
    last_.printer.reasons = events.printer.reasons;
    last_.printer.accepting = events.printer.accepting;
    last_.printer_seen = true;
  }
  if (events.over && !Ended(last_.job.state)) {
    // No event will tell the rest.
    subscription_id_ = 0;
    return ByAsking(seen, false);
  }
  const int trouble = Trouble(last_);
  if (trouble != 0 && trouble != worded_) {
    // What the job and its printer say about it, once each time it changes.
    worded_ = trouble;
    reply = ByAsking(&last_, false);
    if (reply.ok()) reply = ByAsking(&last_, true);
    if (!reply.ok()) return reply;
  }
  if (trouble == 0) worded_ = 0;
  *seen = last_;
  return {};
}

}  // namespace zul
