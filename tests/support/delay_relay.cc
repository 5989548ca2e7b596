/*
 * Sits between a client and a loopback server, forwarding data both ways while slowing the
 * server's replies. The constructor binds the listener and starts Serve. Serve accepts each
 * client, connects to the target and starts a Carry thread for the pair, kept in carriers_ under
 * the mutex. Every loop polls with a short timeout and checks the shared stop_ flag, so the
 * destructor can set it, join Serve and then each carrier, and close the listener.
 */
#include "support/delay_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "support/loopback_socket.h"

namespace zul::testing {
namespace {

// Sends all of [data, data + size) on a blocking socket; false when the other side is gone.
bool SendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // MSG_NOSIGNAL turns a closed peer into an error return rather than a SIGPIPE that would end
    // the test process.
    const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

int ConnectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    return fd;
  }
  if (fd >= 0) ::close(fd);
  return -1;
}

}  // namespace

DelayRelay::DelayRelay(int target_port, std::chrono::milliseconds pause)
    : target_port_(target_port), pause_(pause) {
  fd_ = BindLoopback({.backlog = 64}, &port_);
  thread_ = std::thread([this] { Serve(); });
}

DelayRelay::~DelayRelay() {
  // Serve is joined before the carriers, so no new carrier is added while they are being joined.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> hold(carriers_mutex_);
  for (std::thread& carrier : carriers_) carrier.join();
  if (fd_ >= 0) ::close(fd_);
}

void DelayRelay::Pause() {
  const auto end = std::chrono::steady_clock::now() + pause_;
  while (!stop_ && std::chrono::steady_clock::now() < end) ::poll(nullptr, 0, 10);
}

void DelayRelay::Serve() {
  while (!stop_) {
    pollfd listening = {fd_, POLLIN, 0};
    if (::poll(&listening, 1, 100) != 1) continue;
    const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    const int server = ConnectTo(target_port_);
    // With no target the client is closed at once, so it sees the connection end rather than hang.
    if (server < 0) {
      ::close(client);
      continue;
    }
    std::lock_guard<std::mutex> hold(carriers_mutex_);
    carriers_.emplace_back([this, client, server] { Carry(client, server); });
  }
}

void DelayRelay::Carry(int client, int server) {
  bool client_open = true;
  bool server_open = true;
  char buffer[65536];
  while (!stop_ && (client_open || server_open)) {
    // A closed side gets fd -1, which poll skips.
    pollfd ends[2] = {{client_open ? client : -1, POLLIN, 0},
                      {server_open ? server : -1, POLLIN, 0}};
    if (::poll(ends, 2, 100) <= 0) continue;
    if (ends[0].revents != 0) {
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0 || !SendAll(server, buffer, static_cast<size_t>(got))) {
        // Half-closing the server's side passes the client's end on, while replies can still come
        // back.
        client_open = false;
        ::shutdown(server, SHUT_WR);
      }
    }
    if (ends[1].revents != 0) {
      const ssize_t got = ::recv(server, buffer, sizeof buffer, 0);
      if (got <= 0) {
        server_open = false;
        ::shutdown(client, SHUT_WR);
        continue;
      }
      // A 10-byte read goes out as 5 bytes, then the pause, then 5 bytes; a 1-byte read has half
      // 0, so it goes out whole with no pause and is not counted.
      const size_t half = static_cast<size_t>(got) / 2;
      bool sent = SendAll(client, buffer, half);
      if (sent && half > 0) {
        ++held_;
        Pause();
      }
      sent = sent && SendAll(client, buffer + half, static_cast<size_t>(got) - half);
      if (!sent) {
        server_open = false;
        ::shutdown(server, SHUT_RD);
      }
    }
  }
  ::close(client);
  ::close(server);
}

}  // namespace zul::testing
