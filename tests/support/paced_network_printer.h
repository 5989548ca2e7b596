#ifndef ZUL_TESTS_SUPPORT_PACED_NETWORK_PRINTER_H_
#define ZUL_TESTS_SUPPORT_PACED_NETWORK_PRINTER_H_

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace zul::testing {

// A network printer on 127.0.0.1 slower than the machine: it serves connections one after
// another and takes `per_tenth` bytes every tenth of a second, stopping (the connection kept
// open) after `stop_after` bytes when that is not 0. Its receive buffer is small (4 KB), so that
// its pace shows in what it acknowledges, or with `large_buffers` as the system makes them, as a
// print server whose buffers hold a whole listing.
class PacedNetworkPrinter {
 public:
  PacedNetworkPrinter(size_t per_tenth, size_t stop_after, bool large_buffers = false);
  ~PacedNetworkPrinter();
  PacedNetworkPrinter(const PacedNetworkPrinter&) = delete;
  PacedNetworkPrinter& operator=(const PacedNetworkPrinter&) = delete;

  uint16_t port() const { return port_; }
  std::string uri() const { return "socket://127.0.0.1:" + std::to_string(port_); }
  // Bytes the connection being served has taken so far.
  size_t received() const { return received_; }
  // When it last took bytes.
  std::chrono::steady_clock::time_point last_read() const { return last_read_.load(); }
  // How the last connection ended: "reset", "closed" (a clean end of the data), or "" while it
  // lasts.
  std::string ending() const;
  // Stops serving; what each connection carried.
  const std::vector<std::string>& Stop();

 private:
  void Serve();

  size_t per_tenth_;
  size_t stop_after_;
  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> received_{0};
  std::atomic<int> ended_{0};  // 0 while it lasts, -1 for a clean end, else the errno
  std::atomic<std::chrono::steady_clock::time_point> last_read_{std::chrono::steady_clock::now()};
  std::vector<std::string> jobs_;
  std::thread thread_;
};

}  // namespace zul::testing

#endif  // ZUL_TESTS_SUPPORT_PACED_NETWORK_PRINTER_H_
