/*
 * Stands in for a slow network printer. The constructor binds a loopback listener and starts
 * Serve, which takes one connection at a time. It reads at most per_tenth bytes and then waits 100
 * ms, about ten times per_tenth bytes a second, and keeps each connection's data as one job. Stop
 * ends the thread and returns the jobs.
 */
#include "support/paced_network_printer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "support/loopback_socket.h"

namespace zul::testing {

PacedNetworkPrinter::PacedNetworkPrinter(size_t per_tenth, size_t stop_after, bool large_buffers)
    : per_tenth_(per_tenth), stop_after_(stop_after) {
  // Small, so that the printer's pace, not the buffers, decides how fast it takes a listing.
  fd_ = BindLoopback({.receive_buffer = large_buffers ? 0 : 4096}, &port_);
  thread_ = std::thread([this] { Serve(); });
}

PacedNetworkPrinter::~PacedNetworkPrinter() { Stop(); }

std::string PacedNetworkPrinter::ending() const {
  // Read once, so each comparison sees the same value; -1 means the client closed, and other
  // values are the errno of a failed read.
  const int ended = ended_;
  if (ended == 0) return "";
  if (ended == -1) return "closed";
  return ended == ECONNRESET ? "reset" : "failed";
}

const std::vector<std::string>& PacedNetworkPrinter::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  return jobs_;
}

void PacedNetworkPrinter::Serve() {
  while (!stop_) {
    pollfd listening = {fd_, POLLIN, 0};
    if (::poll(&listening, 1, 100) != 1) continue;
    const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    std::string job;
    std::vector<char> buffer(per_tenth_);
    received_ = 0;
    ended_ = 0;
    while (!stop_) {
      // Past stop_after bytes nothing more is read, so the sender's buffers fill and its writes
      // stall.
      if (stop_after_ > 0 && job.size() >= stop_after_) {
        ::poll(nullptr, 0, 20);  // takes nothing more, and keeps the connection
        continue;
      }
      pollfd in = {client, POLLIN, 0};
      if (::poll(&in, 1, 100) != 1) continue;
      const ssize_t got = ::recv(client, buffer.data(), buffer.size(), 0);
      if (got <= 0) {
        ended_ = got == 0 ? -1 : errno;
        break;
      }
      job.append(buffer.data(), static_cast<size_t>(got));
      received_ = job.size();
      last_read_ = std::chrono::steady_clock::now();
      ::poll(nullptr, 0, 100);  // the printer's pace
    }
    ::close(client);
    jobs_.push_back(job);
  }
}

}  // namespace zul::testing
