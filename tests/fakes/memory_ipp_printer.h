#ifndef ZUL_TESTS_FAKES_MEMORY_IPP_PRINTER_H_
#define ZUL_TESTS_FAKES_MEMORY_IPP_PRINTER_H_

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "fakes/manual_clock.h"
#include "printer/ipp_client.h"

namespace zul {

// An IPP printer in memory, told by the test what it answers, that keeps every job and every
// request. Its time passes only in Pause, on the test's clock.
class MemoryIppPrinter : public IppClient {
 public:
  struct Job {
    int id = 0;
    std::string name;
    std::string format;
    std::string bytes;
    bool finished = false;         // the document was ended
    bool canceled = false;         // by Cancel-Job
    bool completion_told = false;  // by an event
  };

  explicit MemoryIppPrinter(ManualClock& clock) : clock_(clock) {}

  // What the printer says about itself; `ThenPrinter` queues states for the following looks,
  // each becoming `printer` in turn.
  IppPrinterStatus printer;
  void ThenPrinter(IppPrinterStatus status) { printer_script_.push_back(std::move(status)); }
  // What the following looks at a job give, in turn, the last one given repeated; before any,
  // a job whose document was ended is completed.
  void ThenJob(IppJobStatus status) { job_script_.push_back(std::move(status)); }
  // Gives each job a subscription to its events (Get-Notifications) when set.
  bool gives_events = false;
  // What the following Get-Notifications answer, in turn, each held `hold_millis` on the test's
  // clock when the request asks the printer to hold it; then no event. Before any is queued, a
  // job whose document was ended gives one event: completed.
  void ThenEvents(IppJobEvents events, int64_t hold_millis = 0) {
    event_script_.push_back({std::move(events), hold_millis});
  }
  // The replies of the next requests of a kind, each once; then kOk.
  std::deque<IppReply> connect_replies;
  std::deque<IppReply> printer_replies;
  std::deque<IppReply> create_replies;
  std::deque<IppReply> write_replies;
  std::deque<IppReply> finish_replies;
  std::deque<IppReply> job_replies;
  std::deque<IppReply> notification_replies;
  // The wait watch ends the Pause that reaches this time (millis), when not negative.
  int64_t abandon_at = -1;

  const std::vector<Job>& jobs() const { return jobs_; }
  // Every request, by name ("Connect", "GetPrinter", "CreateJob", ...).
  const std::vector<std::string>& requests() const { return requests_; }
  int Count(std::string_view request) const;
  // The clock's time at each GetJob, and at each GetPrinter.
  const std::vector<int64_t>& job_looks() const { return job_looks_; }
  const std::vector<int64_t>& printer_looks() const { return printer_looks_; }
  // The clock's time at each Get-Notifications, and whether it asked the printer to hold it.
  const std::vector<int64_t>& event_looks() const { return event_looks_; }
  const std::vector<bool>& holds_asked() const { return holds_asked_; }

  IppReply Connect() override;
  void Disconnect() override { requests_.push_back("Disconnect"); }
  IppReply GetPrinter(IppPrinterStatus* status) override;
  IppReply CreateJob(std::string_view name, int* job_id, int* subscription_id) override;
  IppReply StartDocument(int job_id, std::string_view format) override;
  IppReply WriteDocument(std::string_view bytes) override;
  IppReply FinishDocument() override;
  IppReply GetJob(int job_id, IppJobStatus* status) override;
  IppReply GetNotifications(int subscription_id, bool wait, int* sequence,
                            IppJobEvents* events) override;
  IppReply CancelJob(int job_id) override;
  bool Pause(int millis) override;
  void SetWaitWatch(WaitWatch*) override {}

 private:
  static IppReply Next(std::deque<IppReply>& replies);
  Job* Find(int id);

  ManualClock& clock_;
  std::deque<IppPrinterStatus> printer_script_;
  std::deque<IppJobStatus> job_script_;
  struct HeldEvents {
    IppJobEvents events;
    int64_t hold_millis = 0;
  };
  std::deque<HeldEvents> event_script_;
  bool events_scripted_ = false;
  IppJobStatus last_job_;
  bool scripted_ = false;
  std::vector<Job> jobs_;
  std::vector<std::string> requests_;
  std::vector<int64_t> job_looks_;
  std::vector<int64_t> printer_looks_;
  std::vector<int64_t> event_looks_;
  std::vector<bool> holds_asked_;
  int sending_ = 0;  // the job whose document is open
};

}  // namespace zul

#endif  // ZUL_TESTS_FAKES_MEMORY_IPP_PRINTER_H_
