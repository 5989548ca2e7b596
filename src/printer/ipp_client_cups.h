#ifndef ZUL_PRINTER_IPP_CLIENT_CUPS_H_
#define ZUL_PRINTER_IPP_CLIENT_CUPS_H_

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "printer/ipp_address.h"
#include "printer/ipp_client.h"

typedef struct _http_s http_t;

namespace zul {

// IppClient on libcups. A "cups:" queue without a host is on the scheduler that libcups finds
// the usual way (CUPS_SERVER, client.conf, the local socket); with a host, on that scheduler
// (port 631 when none is given); an "ipp://" or "ipps://" address is the printer URI itself.
// A connection is made within `timeout_seconds`, and a request whose answer makes no progress
// for that long gives kUnreachable ("Connection timed out"). libcups is told never to ask for
// a password. Texts go to the printer as UTF-8 and come back as code page 850.
class CupsIppClient : public IppClient {
 public:
  CupsIppClient(IppAddress address, Clock& clock, int timeout_seconds);
  ~CupsIppClient() override;
  CupsIppClient(const CupsIppClient&) = delete;
  CupsIppClient& operator=(const CupsIppClient&) = delete;

  IppReply Connect() override;
  void Disconnect() override;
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
  void SetWaitWatch(WaitWatch* watch) override { watch_ = watch; }

  // The printer URI that requests name.
  const std::string& printer_uri() const { return uri_; }

 private:
  static int OnTimeout(http_t* http, void* self);
  // Starts the clock of one request.
  void Begin();
  // How a request that ended with `ok` (or the last error) went; the response is freed.
  IppReply Outcome(bool ok);

  Clock& clock_;
  const int timeout_seconds_;
  std::string host_;
  int port_ = 0;
  bool encrypted_ = false;
  std::string uri_;
  std::string resource_;
  http_t* http_ = nullptr;
  bool document_open_ = false;
  WaitWatch* watch_ = nullptr;
  int64_t deadline_ = 0;
  bool timed_out_ = false;
  bool abandoned_ = false;
};

}  // namespace zul

#endif  // ZUL_PRINTER_IPP_CLIENT_CUPS_H_
