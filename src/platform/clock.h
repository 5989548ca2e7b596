#ifndef ZUL_PLATFORM_CLOCK_H_
#define ZUL_PLATFORM_CLOCK_H_

#include <cstdint>

namespace zul {

// Monotonic milliseconds; only differences mean anything.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowMillis() = 0;
};

class ManualClock : public Clock {
 public:
  int64_t NowMillis() override { return now_; }
  void Advance(int64_t millis) { now_ += millis; }

 private:
  int64_t now_ = 0;
};

class SteadyClock : public Clock {
 public:
  int64_t NowMillis() override;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_CLOCK_H_
