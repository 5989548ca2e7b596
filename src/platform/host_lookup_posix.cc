/*
 * Looks up host names with getaddrinfo and bounds how long a caller waits for an answer.
 * LookUpWithin runs the look-up on a detached thread, which stores its result in a shared Pending
 * and then makes Pending's eventfd readable; the caller polls that eventfd with WaitReady. Both
 * sides hold Pending through a shared_ptr, so a waiter that times out or is abandoned can return
 * while the thread finishes alone and frees it.
 */
#include "platform/host_lookup_posix.h"

#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/thread_start.h"

namespace zul {
namespace {

class SystemLookup : public HostLookup {
 public:
  HostLookupResult Find(const std::string& host, const std::string& port) override {
    HostLookupResult result;
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // The port must already be a number; no service name is looked up.
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    result.code = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    // errno is read at once, before any later call can change it.
    if (result.code == EAI_SYSTEM) result.system_error = errno;
    if (result.code != 0) return result;
    for (addrinfo* each = found; each != nullptr; each = each->ai_next) {
      NetworkAddress address;
      address.family = each->ai_family;
      address.socktype = each->ai_socktype;
      address.protocol = each->ai_protocol;
      // Clamped to the storage's size so the memcpy below never writes past `address`.
      address.length = std::min<socklen_t>(each->ai_addrlen, sizeof address.address);
      std::memcpy(&address.address, each->ai_addr, address.length);
      result.found.push_back(address);
    }
    ::freeaddrinfo(found);
    return result;
  }
};

// What the look-up's thread and its waiter share; whichever lets go last frees it.
struct Pending {
  // The counter starts at 0, so the descriptor stays unreadable until the thread writes to it.
  Pending() : ready(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  ~Pending() {
    if (ready >= 0) ::close(ready);
  }
  std::mutex mutex;
  HostLookupResult result;  // under `mutex`
  const int ready;          // readable once `result` is filled
};

}  // namespace

HostLookup& SystemHostLookup() {
  // Never destroyed: a look-up given up may still run on its thread while the program ends.
  static SystemLookup* const lookup = new SystemLookup;
  return *lookup;
}

BoundedLookup LookUpWithin(HostLookup& lookup, const std::string& host, const std::string& port,
                           const Deadline& deadline, const WaitCompanions& companions) {
  auto pending = std::make_shared<Pending>();
  // Without an eventfd there is nothing to wait on, so the look-up runs here, unbounded.
  if (pending->ready < 0) return {BoundedLookup::kAnswered, lookup.Find(host, port)};
  // `host` and `port` are copied into the thread, since the caller's strings may be gone before it
  // ends.
  std::thread thread = StartThread([pending, &lookup, host, port] {
    HostLookupResult result = lookup.Find(host, port);
    // The result is stored under the lock, so the waiter's lock after the wake-up sees it whole.
    std::lock_guard<std::mutex> hold(pending->mutex);
    pending->result = std::move(result);
    const uint64_t one = 1;
    (void)!::write(pending->ready, &one, sizeof one);
  });
  // No thread to be had: look it up here, unbounded, as the system would.
  if (!thread.joinable()) return {BoundedLookup::kAnswered, lookup.Find(host, port)};
  thread.detach();
  switch (WaitReady(pending->ready, POLLIN, &deadline, Readiness::kReady, companions)) {
    case Readiness::kDeadlinePassed:
      return {BoundedLookup::kTimedOut, {}};
    case Readiness::kAbandoned:
      return {BoundedLookup::kAbandoned, {}};
    default:
      break;
  }
  // If the thread still holds the mutex, this waits until it has let go.
  std::lock_guard<std::mutex> hold(pending->mutex);
  return {BoundedLookup::kAnswered, std::move(pending->result)};
}

}  // namespace zul
