/*
 * Implements IppClient over libcups, with one http connection to one printer URI. The constructor
 * works out host, port, URI and request path once. Connect first probes the host with its own
 * nonblocking socket and bounded name lookup, so that failures carry the system's reason and heed
 * the wait watch; only then does it open the libcups connection. Each request calls Begin to
 * restart the deadline, makes one libcups call, and passes the result to Outcome. Outcome turns an
 * abandoned wait, a timeout, a broken connection or an error status into an IppReply, and drops
 * the connection when it cannot be reused. OnTimeout ties libcups' one-second timeouts back to
 * that deadline and to the watch. A document is sent as StartDocument, then WriteDocument calls,
 * then FinishDocument, with document_open_ marking the middle.
 */
#include "printer/ipp_client_cups.h"

#include <cups/cups.h>
#include <cups/http.h>
#include <cups/ipp.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string_view>

#include "platform/descriptor_posix.h"
#include "platform/errno_faults.h"
#include "platform/host_lookup_posix.h"
#include "platform/io_posix.h"
#include "util/cp850.h"

namespace zul {
namespace {

constexpr int kIppDefaultPort = 631;
// Longest job name a scheduler must keep (name(255)).
constexpr size_t kMaxName = 255;

// What the other side said, as code page 850 text for the screen: control bytes as blanks.
std::string Cp850Words(const char* utf8) {
  if (utf8 == nullptr) return {};
  std::string words = Cp850FromUtf8(utf8);
  for (char& c : words) {
    // Both C0 control bytes and DEL become blanks, so words from the other side cannot move the
    // cursor or change the screen.
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  }
  return words;
}

// Converts a code page 850 job name to UTF-8, at most 255 bytes. With 254 bytes written and a
// two-byte character next, the name stops at 254 bytes.
std::string Utf8Name(std::string_view cp850) {
  std::string name;
  for (const char byte : cp850) {
    // What the suite's screens show: the euro byte is the euro sign.
    const std::string character = Utf8Of(ShownCharacter(static_cast<uint8_t>(byte)));
    // Never half a character.
    if (name.size() + character.size() > kMaxName) break;
    name += character;
  }
  return name;
}

// Connects one socket to `address` within the deadline: 0, ECANCELED when the watch ended the
// wait, or the errno of the failure.
int ConnectOnce(const sockaddr* address, socklen_t size, int family, const Deadline& deadline,
                const WaitCompanions& companions) {
  // The socket is only a probe of reachability; libcups later opens its own connection.
  Descriptor fd(::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd.valid()) return errno;
  if (::connect(fd.get(), address, size) == 0) return 0;
  int error = errno;
  // A nonblocking connect reports EINPROGRESS while it proceeds, and after EINTR it also goes on.
  // In both cases writability marks its end.
  if (error != EINPROGRESS && error != EINTR) return error;
  switch (WaitReady(fd.get(), POLLOUT, &deadline, Readiness::kReady, companions)) {
    case Readiness::kDeadlinePassed:
      return ETIMEDOUT;
    case Readiness::kAbandoned:
      return ECANCELED;
    default:
      break;
  }
  socklen_t length = sizeof error;
  // SO_ERROR holds the connect's final result, where 0 means connected.
  if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  return error;
}

// Whether `host` (a name, an address, or the path of a local socket) answers on `port`, as the
// system tells it: libcups gives no usable reason when a connection fails, and cannot be told
// to heed the user's Esc meanwhile. 0, ECANCELED, or the errno; a name that does not resolve
// leaves the resolver's text in `lookup`.
int Reach(const std::string& host, int port, const Deadline& deadline,
          const WaitCompanions& companions, std::string* lookup) {
  if (host.starts_with("/")) {
    sockaddr_un local = {};
    local.sun_family = AF_UNIX;
    // sun_path needs room for a terminating zero, which the zero-initialised struct supplies
    // because copy adds none. A path as long as sun_path is therefore refused.
    if (host.size() >= sizeof local.sun_path) return ENAMETOOLONG;
    host.copy(local.sun_path, host.size());
    return ConnectOnce(reinterpret_cast<const sockaddr*>(&local), sizeof local, AF_UNIX, deadline,
                       companions);
  }
  // A name server that never answers costs no more than the deadline, and Esc ends the wait.
  const BoundedLookup looked =
      LookUpWithin(SystemHostLookup(), host, std::to_string(port), deadline, companions);
  if (looked.kind == BoundedLookup::kAbandoned) return ECANCELED;
  const HostLookupResult& found = looked.result;
  // EAI_SYSTEM means the resolver failed in a system call, so its errno is reported as a
  // connection error rather than as lookup text.
  if (looked.kind == BoundedLookup::kAnswered && found.code == EAI_SYSTEM) {
    return found.system_error;
  }
  // A timed-out lookup is told as EAI_AGAIN's text and an empty answer as EAI_NONAME's.
  // EHOSTUNREACH only marks the failure, since Connect looks at `lookup` first.
  if (looked.kind == BoundedLookup::kTimedOut || found.code != 0 || found.found.empty()) {
    *lookup = ::gai_strerror(looked.kind == BoundedLookup::kTimedOut ? EAI_AGAIN
                             : found.code != 0                       ? found.code
                                                                     : EAI_NONAME);
    return EHOSTUNREACH;
  }
  int error = ECONNREFUSED;
  // The list is not empty here, so at least one address is tried. The addresses are tried in
  // resolver order, and a refusal moves on to the next. Success, a timeout or the watch stops the
  // loop because the deadline is shared, and the last errno is returned.
  for (const NetworkAddress& address : found.found) {
    error = ConnectOnce(reinterpret_cast<const sockaddr*>(&address.address), address.length,
                        address.family, deadline, companions);
    if (error == 0 || error == ETIMEDOUT || error == ECANCELED) break;
  }
  return error;
}

// Giving libcups no password makes any demand for authentication fail as an error reply.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// The texts of `attribute` (may be null), without "none".
std::vector<std::string> Strings(ipp_attribute_t* attribute) {
  std::vector<std::string> values;
  // A null attribute gives an empty list.
  for (int i = 0; attribute != nullptr && i < ippGetCount(attribute); ++i) {
    const char* value = ippGetString(attribute, i, nullptr);
    if (value != nullptr && std::strcmp(value, "none") != 0) values.emplace_back(value);
  }
  return values;
}

std::vector<std::string> Strings(ipp_t* response, const char* name) {
  return Strings(ippFindAttribute(response, name, IPP_TAG_ZERO));
}

int64_t Integer(ipp_t* response, const char* name, int64_t missing) {
  ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_ZERO);
  if (attribute == nullptr) return missing;
  const ipp_tag_t tag = ippGetValueTag(attribute);
  // Any other value type, such as an out-of-band value, counts as missing.
  if (tag != IPP_TAG_INTEGER && tag != IPP_TAG_ENUM) return missing;
  return ippGetInteger(attribute, 0);
}

std::string Text(ipp_t* response, const char* name) {
  ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_ZERO);
  return attribute == nullptr ? std::string() : Cp850Words(ippGetString(attribute, 0, nullptr));
}

}  // namespace

CupsIppClient::CupsIppClient(IppAddress address, Clock& clock, int timeout_seconds)
    : clock_(clock), timeout_seconds_(timeout_seconds), encrypted_(address.encrypted) {
  // A demand for a password is a fault, never a prompt on the terminal.
  cupsSetPasswordCB2(NoPassword, nullptr);
  char uri[HTTP_MAX_URI];
  if (address.direct()) {
    host_ = address.host;
    // The default IPP port is 631.
    port_ = address.port != 0 ? address.port : kIppDefaultPort;
    resource_ = address.resource;
    const bool bracket = host_.find(':') != std::string::npos;
    uri_ = std::string(encrypted_ ? "ipps://" : "ipp://") + (bracket ? "[" + host_ + "]" : host_) +
           ":" + std::to_string(port_) + resource_;
    return;
  }
  if (address.host.empty()) {
    // cupsServer and ippPort give the client's configured scheduler, which may be the path of a
    // local socket.
    host_ = cupsServer();
    port_ = ippPort();
  } else {
    host_ = address.host;
    port_ = address.port != 0 ? address.port : kIppDefaultPort;
  }
  // The scheduler's own socket answers to "localhost".
  const std::string uri_host = host_.starts_with("/") ? "localhost" : host_;
  // HTTP_URI_CODING_ALL escapes the queue name within the path.
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, uri_host.c_str(), port_,
                   "/printers/%s", address.queue.c_str());
  uri_ = uri;
  char scheme[32], user[256], host[256], resource[HTTP_MAX_URI];
  int port = 0;
  // The path is taken back from the assembled URI, so requests are posted to the same escaped
  // "/printers/..." path.
  httpSeparateURI(HTTP_URI_CODING_NONE, uri, scheme, sizeof scheme, user, sizeof user, host,
                  sizeof host, &port, resource, sizeof resource);
  resource_ = resource;
}

CupsIppClient::~CupsIppClient() { Disconnect(); }

// Returning 0 makes libcups stop waiting and 1 makes it wait another second. The flags set here
// tell Outcome why a call failed.
int CupsIppClient::OnTimeout(http_t*, void* data) {
  auto* self = static_cast<CupsIppClient*>(data);
  if (self->watch_ != nullptr && self->watch_->Abandoned()) {
    self->abandoned_ = true;
    return 0;
  }
  if (self->clock_.NowMillis() < self->deadline_) return 1;
  self->timed_out_ = true;
  return 0;
}

void CupsIppClient::Begin() {
  // Computed in 64 bits from the current time, so each request gets the full Espera from its own
  // start.
  deadline_ = clock_.NowMillis() + int64_t{timeout_seconds_} * 1000;
  timed_out_ = false;
  abandoned_ = false;
}

IppReply CupsIppClient::Connect() {
  // An open connection is reused without a new probe, which keeps both the deadline and the flags
  // unchanged.
  if (http_ != nullptr) return {};
  Begin();
  // The probe uses a Deadline object of its own.
  Deadline deadline = Deadline::Seconds(clock_, timeout_seconds_);
  WaitCompanions companions;
  companions.watch = watch_;
  std::string lookup;
  const int reached = Reach(host_, port_, deadline, companions, &lookup);
  if (reached == ECANCELED) return {IppReply::kAbandoned, 0, ""};
  // `lookup` is set only when the name did not resolve, so it is tested before the errno.
  if (!lookup.empty()) return {IppReply::kNoSuchHost, 0, lookup};
  if (reached != 0) return {IppReply::kUnreachable, 0, SystemErrorText(reached)};
  // ipps always encrypts and a local socket never does; any other host follows the client's
  // encryption setting.
  const http_encryption_t encryption = encrypted_               ? HTTP_ENCRYPTION_ALWAYS
                                       : host_.starts_with("/") ? HTTP_ENCRYPTION_NEVER
                                                                : cupsEncryption();
  // Cleared so that a stale errno is never reported as the reason for a failed httpConnect2.
  errno = 0;
  http_ = httpConnect2(host_.c_str(), port_, nullptr, AF_UNSPEC, encryption, 1,
                       timeout_seconds_ * 1000, nullptr);
  if (http_ == nullptr) {
    const int error = errno;
    const char* text = cupsLastErrorString();
    // The library's own text comes first, then errno, then a fixed text.
    return {IppReply::kUnreachable, 0,
            Cp850Words(text != nullptr && *text != '\0' ? text
                       : error != 0                     ? std::strerror(error)
                                                        : "Connection failed")};
  }
  // Waits are cut into seconds, so that the user's Esc is seen; each passing second asks
  // OnTimeout, which goes on waiting until Espera has passed. Not shorter: libcups gives up
  // without asking where a reply pauses half way for longer than this.
  httpSetTimeout(http_, 1.0, &CupsIppClient::OnTimeout, this);
  return {};
}

void CupsIppClient::Disconnect() {
  if (http_ != nullptr) httpClose(http_);
  http_ = nullptr;
  // Dropping the connection also ends any half-sent document.
  document_open_ = false;
}

IppReply CupsIppClient::Outcome(bool ok) {
  // An abandoned wait and a timeout are checked before the status, because either one cuts a
  // request half way, and that connection cannot carry another request.
  if (abandoned_) {
    Disconnect();
    return {IppReply::kAbandoned, 0, ""};
  }
  if (timed_out_) {
    Disconnect();
    return {IppReply::kUnreachable, 0, std::strerror(ETIMEDOUT)};
  }
  const ipp_status_t status = cupsLastError();
  const bool broken = http_ == nullptr || httpError(http_) != 0;
  if (!ok && (broken || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ||
              status == IPP_STATUS_ERROR_INTERNAL)) {
    // The connection's own error first: libcups' last error text can be an older errno's.
    const int error = http_ != nullptr ? httpError(http_) : 0;
    IppReply reply = {
        IppReply::kUnreachable, 0,
        error != 0 ? std::string(std::strerror(error)) : Cp850Words(cupsLastErrorString())};
    Disconnect();
    return reply;
  }
  // A successful transfer can still carry an error status, 0x0400 or above. A refusal keeps the
  // connection open for the next request.
  if (!ok || status >= IPP_STATUS_ERROR_BAD_REQUEST) {
    return {IppReply::kRefused, static_cast<int>(status), Cp850Words(cupsLastErrorString())};
  }
  return {};
}

namespace {

// A job_id of 0 leaves out "job-id", for requests aimed at the printer itself.
ipp_t* NewRequest(ipp_op_t operation, const std::string& uri, int job_id) {
  ipp_t* request = ippNewRequest(operation);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  if (job_id > 0) ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_id);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

template <size_t N>
void Ask(ipp_t* request, const char* const (&attributes)[N]) {
  // All N names go into a single multi-valued attribute.
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(N), nullptr, attributes);
}

}  // namespace

IppReply CupsIppClient::GetPrinter(IppPrinterStatus* status) {
  IppReply reply = Connect();
  if (!reply.ok()) return reply;
  ipp_t* request = NewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, uri_, 0);
  static const char* const kAttributes[] = {"printer-state", "printer-state-reasons",
                                            "printer-state-message", "printer-is-accepting-jobs",
                                            "document-format-supported"};
  Ask(request, kAttributes);
  Begin();
  // cupsDoRequest frees the request itself, so only the response is deleted here.
  ipp_t* response = cupsDoRequest(http_, request, resource_.c_str());
  reply = Outcome(response != nullptr);
  if (reply.ok()) {
    status->state = static_cast<int>(Integer(response, "printer-state", kPrinterIdle));
    status->reasons = Strings(response, "printer-state-reasons");
    status->message = Text(response, "printer-state-message");
    ipp_attribute_t* accepting =
        ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    // A missing or non-boolean attribute counts as accepting.
    status->accepting = accepting == nullptr || ippGetBoolean(accepting, 0) != 0;
    status->formats = Strings(response, "document-format-supported");
  }
  ippDelete(response);
  return reply;
}

IppReply CupsIppClient::CreateJob(std::string_view name, int* job_id, int* subscription_id) {
  *subscription_id = 0;
  IppReply reply;
  // A printer without events ignores the subscription; one that refuses the request for it is
  // asked again without.
  for (const bool subscribe : {true, false}) {
    reply = Connect();
    if (!reply.ok()) return reply;
    ipp_t* request = NewRequest(IPP_OP_CREATE_JOB, uri_, 0);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                 Utf8Name(name).c_str());
    if (subscribe) {
      ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr,
                   "ippget");
      static const char* const kEvents[] = {"job-state-changed", "job-completed", "job-progress",
                                            "printer-state-changed"};
      ippAddStrings(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events",
                    static_cast<int>(std::size(kEvents)), nullptr, kEvents);
    }
    Begin();
    ipp_t* response = cupsDoRequest(http_, request, resource_.c_str());
    reply = Outcome(response != nullptr);
    if (reply.ok()) {
      *job_id = static_cast<int>(Integer(response, "job-id", 0));
      // A missing or non-positive job id is a refusal. Its status is not one that retries, so the
      // loop ends.
      if (*job_id <= 0) reply = {IppReply::kRefused, IPP_STATUS_ERROR_INTERNAL, "No job id"};
      ipp_attribute_t* subscription =
          ippFindAttribute(response, "notify-subscription-id", IPP_TAG_INTEGER);
      if (subscription != nullptr) *subscription_id = ippGetInteger(subscription, 0);
    }
    ippDelete(response);
    // Only these two statuses lead to a second request without the subscription; the first reply
    // is discarded.
    const bool refused_subscription =
        reply.kind == IppReply::kRefused && (reply.status == IPP_STATUS_ERROR_BAD_REQUEST ||
                                             reply.status == IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES);
    if (!refused_subscription) break;
  }
  return reply;
}

IppReply CupsIppClient::StartDocument(int job_id, std::string_view format) {
  IppReply reply = Connect();
  if (!reply.ok()) return reply;
  ipp_t* request = NewRequest(IPP_OP_SEND_DOCUMENT, uri_, job_id);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
               std::string(format).c_str());
  ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
  Begin();
  // With CUPS_LENGTH_VARIABLE only the request's header goes out and the body stays open;
  // HTTP_STATUS_CONTINUE means document bytes may follow.
  const http_status_t status =
      cupsSendRequest(http_, request, resource_.c_str(), CUPS_LENGTH_VARIABLE);
  // Unlike cupsDoRequest, cupsSendRequest leaves the request to the caller to free.
  ippDelete(request);
  if (status != HTTP_STATUS_CONTINUE) return Outcome(false);
  document_open_ = true;
  return {};
}

IppReply CupsIppClient::WriteDocument(std::string_view bytes) {
  if (http_ == nullptr || !document_open_) {
    return {IppReply::kUnreachable, 0, std::strerror(ENOTCONN)};
  }
  Begin();
  const http_status_t status = cupsWriteRequestData(http_, bytes.data(), bytes.size());
  if (status == HTTP_STATUS_CONTINUE) return {};
  // A failed write ends the document, so FinishDocument then reports ENOTCONN.
  document_open_ = false;
  return Outcome(false);
}

IppReply CupsIppClient::FinishDocument() {
  if (http_ == nullptr || !document_open_) {
    return {IppReply::kUnreachable, 0, std::strerror(ENOTCONN)};
  }
  Begin();
  // Reads the printer's answer to the Send-Document, once all bytes are written.
  ipp_t* response = cupsGetResponse(http_, resource_.c_str());
  document_open_ = false;
  IppReply reply = Outcome(response != nullptr);
  ippDelete(response);
  return reply;
}

IppReply CupsIppClient::GetJob(int job_id, IppJobStatus* status) {
  IppReply reply = Connect();
  if (!reply.ok()) return reply;
  ipp_t* request = NewRequest(IPP_OP_GET_JOB_ATTRIBUTES, uri_, job_id);
  static const char* const kAttributes[] = {
      "job-state", "job-state-reasons", "job-impressions-completed", "job-media-sheets-completed",
      "job-printer-state-message"};
  Ask(request, kAttributes);
  Begin();
  ipp_t* response = cupsDoRequest(http_, request, resource_.c_str());
  reply = Outcome(response != nullptr);
  if (reply.ok()) {
    status->state = static_cast<int>(Integer(response, "job-state", kJobPending));
    status->reasons = Strings(response, "job-state-reasons");
    status->impressions = Integer(response, "job-impressions-completed", -1);
    status->sheets = Integer(response, "job-media-sheets-completed", -1);
    status->printer_message = Text(response, "job-printer-state-message");
  }
  ippDelete(response);
  return reply;
}

IppReply CupsIppClient::GetNotifications(int subscription_id, bool wait, int* sequence,
                                         IppJobEvents* events) {
  IppReply reply = Connect();
  if (!reply.ok()) return reply;
  ipp_t* request = NewRequest(IPP_OP_GET_NOTIFICATIONS, uri_, 0);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-ids",
                subscription_id);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-sequence-numbers", *sequence);
  ippAddBoolean(request, IPP_TAG_OPERATION, "notify-wait", wait ? 1 : 0);
  Begin();
  ipp_t* response = cupsDoRequest(http_, request, resource_.c_str());
  reply = Outcome(response != nullptr);
  if (reply.ok()) {
    // kIppOkEventsComplete is a success status, so Outcome lets it through as ok.
    events->over = cupsLastError() == IPP_STATUS_OK_EVENTS_COMPLETE;
    // Each event is a group of its own; they come in order, the latest last. The job's state
    // at its creation (held until its document comes) is long past when it is read.
    bool created = false;
    for (ipp_attribute_t* a = ippFirstAttribute(response); a != nullptr;
         a = ippNextAttribute(response)) {
      const char* name = ippGetName(a);
      // Attributes outside an event group, including separators with no name, reset `created`.
      // Skipping job attributes therefore lasts only within one job-created event.
      if (name == nullptr || ippGetGroupTag(a) != IPP_TAG_EVENT_NOTIFICATION) {
        created = false;
        continue;
      }
      const std::string_view key = name;
      const ipp_tag_t tag = ippGetValueTag(a);
      const bool number = tag == IPP_TAG_INTEGER || tag == IPP_TAG_ENUM;
      if (key == "notify-sequence-number" && number) {
        *sequence = std::max(*sequence, ippGetInteger(a, 0) + 1);
      } else if (key == "notify-subscribed-event") {
        const char* event = ippGetString(a, 0, nullptr);
        created = event != nullptr && std::strcmp(event, "job-created") == 0;
      } else if (key.starts_with("job-") && created) {
        // Within a job-created event only the job's attributes are skipped; printer attributes in
        // it are still read.
        continue;
      } else if (key == "job-state" && number) {
        events->job_told = true;
        events->job.state = ippGetInteger(a, 0);
      } else if (key == "job-state-reasons") {
        // Each later event overwrites earlier values, so the latest state wins.
        events->job.reasons = Strings(a);
      } else if (key == "job-impressions-completed" && number) {
        events->job.impressions = ippGetInteger(a, 0);
      } else if (key == "printer-state" && number) {
        events->printer_told = true;
        events->printer.state = ippGetInteger(a, 0);
      } else if (key == "printer-state-reasons") {
        events->printer.reasons = Strings(a);
      } else if (key == "printer-is-accepting-jobs" && tag == IPP_TAG_BOOLEAN) {
        events->printer.accepting = ippGetBoolean(a, 0) != 0;
      }
    }
  }
  ippDelete(response);
  return reply;
}

IppReply CupsIppClient::CancelJob(int job_id) {
  // A connection in the middle of a document can carry no other request.
  if (document_open_) Disconnect();
  IppReply reply = Connect();
  if (!reply.ok()) return reply;
  ipp_t* request = NewRequest(IPP_OP_CANCEL_JOB, uri_, job_id);
  Begin();
  ipp_t* response = cupsDoRequest(http_, request, resource_.c_str());
  reply = Outcome(response != nullptr);
  ippDelete(response);
  return reply;
}

bool CupsIppClient::Pause(int millis) {
  Deadline deadline(clock_, millis);
  WaitCompanions companions;
  companions.watch = watch_;
  // With no descriptor, only the deadline and the watch can end the wait. The result is true when
  // the full time passed.
  return WaitReady(-1, 0, &deadline, Readiness::kReady, companions) != Readiness::kAbandoned;
}

}  // namespace zul
