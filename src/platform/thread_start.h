#ifndef ZUL_PLATFORM_THREAD_START_H_
#define ZUL_PLATFORM_THREAD_START_H_

#include <functional>
#include <thread>

namespace zul {

// Runs `body` on a new thread that never takes a signal from outside (SIGTERM, SIGHUP, ...): it
// starts with them blocked, so that only the main thread answers a signal that ends the program
// and a section the main thread holds against them is never cut by one landing elsewhere. The
// processor's own faults still reach the thread that caused them. A thread that is not joinable
// when none could be started.
std::thread StartThread(std::function<void()> body);

}  // namespace zul

#endif  // ZUL_PLATFORM_THREAD_START_H_
