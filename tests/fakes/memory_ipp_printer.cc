/*
 * An in-memory IppClient for tests. Each request logs its name, and most then take the next canned
 * reply from that request's own queue; an empty queue yields a default-constructed IppReply.
 * CreateJob stores jobs in jobs_, and StartDocument marks one as the open document in sending_, so
 * that WriteDocument and FinishDocument fill and end it. GetJob and GetNotifications replay the
 * queued scripts once any exist, and otherwise derive an answer from the job's flags. Time moves
 * only through the ManualClock, in Pause and in held notifications.
 */
#include "fakes/memory_ipp_printer.h"

namespace zul {

int MemoryIppPrinter::Count(std::string_view request) const {
  int count = 0;
  // Counts exact matches in the log; for example, two GetJob calls make Count("GetJob") return 2,
  // and an unknown name gives 0.
  for (const std::string& done : requests_) count += done == request ? 1 : 0;
  return count;
}

IppReply MemoryIppPrinter::Next(std::deque<IppReply>& replies) {
  // Tests therefore queue only the failures they want, and every later request of that kind
  // succeeds.
  if (replies.empty()) return {};
  IppReply reply = replies.front();
  replies.pop_front();
  return reply;
}

MemoryIppPrinter::Job* MemoryIppPrinter::Find(int id) {
  for (Job& job : jobs_) {
    // The pointer points into jobs_, so a later push_back in CreateJob can invalidate it; no
    // caller keeps it across requests.
    if (job.id == id) return &job;
  }
  return nullptr;
}

IppReply MemoryIppPrinter::Connect() {
  requests_.push_back("Connect");
  return Next(connect_replies);
}

IppReply MemoryIppPrinter::GetPrinter(IppPrinterStatus* status) {
  requests_.push_back("GetPrinter");
  // The time is recorded before the reply check, so failed looks also appear in printer_looks().
  printer_looks_.push_back(clock_.NowMillis());
  // A failed look returns before touching the script or *status, so a queued state waits for the
  // next successful look.
  if (IppReply reply = Next(printer_replies); !reply.ok()) return reply;
  // When the script is empty, `printer` keeps its last value, so later looks repeat it.
  if (!printer_script_.empty()) {
    printer = printer_script_.front();
    printer_script_.pop_front();
  }
  *status = printer;
  return {};
}

IppReply MemoryIppPrinter::CreateJob(std::string_view name, int* job_id, int* subscription_id) {
  requests_.push_back("CreateJob");
  *subscription_id = 0;
  // *subscription_id is zeroed first, so a failed create or a printer without events reports 0.
  IppReply reply = Next(create_replies);
  if (!reply.ok()) return reply;
  Job job;
  // Ids are 41, 42, ... by creation order. Jobs are never removed, so ids never repeat, and 0
  // never names a job.
  job.id = static_cast<int>(jobs_.size()) + 41;
  job.name = std::string(name);
  jobs_.push_back(job);
  *job_id = job.id;
  // GetNotifications subtracts 1000 to find the job; job 41 subscribes as 1041.
  if (gives_events) *subscription_id = job.id + 1000;
  return reply;
}

IppReply MemoryIppPrinter::StartDocument(int job_id, std::string_view format) {
  requests_.push_back("StartDocument");
  Job* job = Find(job_id);
  // No reply is taken from any queue here, so only an unknown job id can fail StartDocument.
  if (job == nullptr) return {IppReply::kRefused, kIppNotFound, "No such job"};
  job->format = std::string(format);
  sending_ = job_id;
  return {};
}

IppReply MemoryIppPrinter::WriteDocument(std::string_view bytes) {
  requests_.push_back("WriteDocument");
  // The queued reply is spent even when no document is open; bytes are kept only on success.
  IppReply reply = Next(write_replies);
  Job* job = Find(sending_);
  if (reply.ok() && job != nullptr) job->bytes += bytes;
  return reply;
}

IppReply MemoryIppPrinter::FinishDocument() {
  requests_.push_back("FinishDocument");
  IppReply reply = Next(finish_replies);
  Job* job = Find(sending_);
  if (reply.ok() && job != nullptr) job->finished = true;
  // The document closes whatever the reply, so writes after a failed finish reach no job.
  sending_ = 0;
  return reply;
}

IppReply MemoryIppPrinter::GetJob(int job_id, IppJobStatus* status) {
  requests_.push_back("GetJob");
  job_looks_.push_back(clock_.NowMillis());
  // The reply is popped before the lookup, so a queued failure is spent even for an unknown job
  // id.
  IppReply reply = Next(job_replies);
  if (!reply.ok()) return reply;
  const Job* job = Find(job_id);
  if (job == nullptr) return {IppReply::kRefused, kIppNotFound, "No such job"};
  if (!job_script_.empty()) {
    last_job_ = job_script_.front();
    job_script_.pop_front();
    // Once set, scripted_ stays true, so last_job_ repeats after the script runs out and the
    // computed state is never used again.
    scripted_ = true;
  }
  if (scripted_) {
    *status = last_job_;
  } else {
    // Canceled wins over finished; a job that is neither reads as pending.
    status->state = job->canceled ? kJobCanceled : job->finished ? kJobCompleted : kJobPending;
  }
  return reply;
}

IppReply MemoryIppPrinter::GetNotifications(int subscription_id, bool wait, int* sequence,
                                            IppJobEvents* events) {
  requests_.push_back("GetNotifications");
  event_looks_.push_back(clock_.NowMillis());
  holds_asked_.push_back(wait);
  IppReply reply = Next(notification_replies);
  if (!reply.ok()) return reply;
  Job* job = Find(subscription_id - 1000);
  // Notifications fail as not found when events are off or the subscription does not map to a
  // stored job.
  if (!gives_events || job == nullptr) return {IppReply::kRefused, kIppNotFound, "No such"};
  if (!event_script_.empty()) {
    const HeldEvents held = event_script_.front();
    event_script_.pop_front();
    events_scripted_ = true;
    // The hold moves the test's clock only when the request asked to wait.
    if (wait) clock_.Advance(held.hold_millis);
    *events = held.events;
  } else if (!events_scripted_ && job->finished && !job->completion_told) {
    job->completion_told = true;
    events->job_told = true;
    events->job.state = kJobCompleted;
  }
  // The increment depends on the flags in *events, which this method never clears, so callers
  // should pass a fresh struct.
  if (events->job_told || events->printer_told) ++*sequence;
  return reply;
}

IppReply MemoryIppPrinter::CancelJob(int job_id) {
  requests_.push_back("CancelJob");
  Job* job = Find(job_id);
  if (job == nullptr) return {IppReply::kRefused, kIppNotFound, "No such job"};
  // Cancel takes no queued reply; GetJob then reports kJobCanceled unless a script is active.
  job->canceled = true;
  return {};
}

bool MemoryIppPrinter::Pause(int millis) {
  // Reaching abandon_at exactly also abandons. For example, at time 900 with abandon_at 1000,
  // Pause(100) moves the clock to 1000 and returns false, and Pause(50) moves it to 950 and
  // returns true.
  if (abandon_at >= 0 && clock_.NowMillis() + millis >= abandon_at) {
    clock_.Advance(abandon_at - clock_.NowMillis());
    return false;
  }
  clock_.Advance(millis);
  return true;
}

}  // namespace zul
