#ifndef ZUL_TESTS_FAKES_MANUAL_CLOCK_H_
#define ZUL_TESTS_FAKES_MANUAL_CLOCK_H_

#include <cstdint>

#include "platform/clock.h"

namespace zul {

// A clock that moves only when told to; today is 1 January 2000 until set.
class ManualClock : public Clock {
 public:
  int64_t NowMillis() override { return now_; }
  int32_t Today() override { return today_; }
  void Advance(int64_t millis) { now_ += millis; }
  void SetToday(int32_t date) { today_ = date; }

 private:
  int64_t now_ = 0;
  int32_t today_ = 20000101;
};

}  // namespace zul

#endif  // ZUL_TESTS_FAKES_MANUAL_CLOCK_H_
