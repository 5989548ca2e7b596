#ifndef ZUL_TESTS_SUPPORT_DELAY_RELAY_H_
#define ZUL_TESTS_SUPPORT_DELAY_RELAY_H_

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zul::testing {

// A TCP relay on 127.0.0.1 in front of a server on 127.0.0.1:`target_port`, as a slow network
// or a busy server would be: every connection is carried both ways, and each piece of the
// server's replies is held `pause` half way (its first half passed on at once, the rest after
// the pause). Stops, closing every connection, when the object goes.
class DelayRelay {
 public:
  DelayRelay(int target_port, std::chrono::milliseconds pause);
  ~DelayRelay();
  DelayRelay(const DelayRelay&) = delete;
  DelayRelay& operator=(const DelayRelay&) = delete;

  // "127.0.0.1:PORT", as after "@" in "cups:QUEUE@".
  std::string server() const { return "127.0.0.1:" + std::to_string(port_); }
  // How many replies were held half way so far.
  int held() const { return held_; }

 private:
  void Serve();
  void Carry(int client, int server);
  // Sleeps `pause`, or less when the relay stops.
  void Pause();

  int target_port_;
  std::chrono::milliseconds pause_;
  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> held_{0};
  std::thread thread_;
  std::mutex carriers_mutex_;
  std::vector<std::thread> carriers_;
};

}  // namespace zul::testing

#endif  // ZUL_TESTS_SUPPORT_DELAY_RELAY_H_
