#include "platform/io_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "fakes/manual_clock.h"

namespace zul {
namespace {

// A pipe whose ends close with it; `flags` go to both ends.
struct Pipe {
  explicit Pipe(int flags = 0) { EXPECT_EQ(pipe2(fds, O_CLOEXEC | flags), 0); }
  ~Pipe() {
    CloseWriter();
    close(fds[0]);
  }
  void CloseWriter() {
    if (fds[1] >= 0) close(fds[1]);
    fds[1] = -1;
  }
  int reader() const { return fds[0]; }
  int writer() const { return fds[1]; }
  int fds[2] = {-1, -1};
};

// Reads everything until the end, on a thread of its own, its end of the pipe blocking.
class Drainer {
 public:
  explicit Drainer(int fd)
      : thread_([this, fd] {
          fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
          char buffer[4096];
          ssize_t got;
          while ((got = read(fd, buffer, sizeof buffer)) > 0) {
            bytes_.append(buffer, static_cast<size_t>(got));
          }
        }) {}
  // Waits for the end of the data.
  const std::string& Bytes() {
    if (thread_.joinable()) thread_.join();
    return bytes_;
  }
  ~Drainer() { Bytes(); }

 private:
  std::string bytes_;
  std::thread thread_;
};

// A watch that moves a manual clock on at every look, so that a deadline passes without
// anybody waiting for it in real time.
class AdvancingWatch : public WaitWatch {
 public:
  AdvancingWatch(ManualClock& clock, bool abandon) : clock_(clock), abandon_(abandon) {}
  bool Abandoned() override {
    clock_.Advance(1000);
    return abandon_;
  }

 private:
  ManualClock& clock_;
  bool abandon_;
};

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
  return bytes;
}

TEST(WriteFully, WaitsForAFullPipeToTakeMore) {
  Pipe pipe(O_NONBLOCK);
  const std::string bytes = Pattern(1 << 20);  // many times what a pipe holds
  size_t taken = 0;
  // Without waiting, the write stops where the pipe is full.
  EXPECT_EQ(WriteFully(pipe.writer(), bytes, &taken, {.wait = false}).kind, IoOutcome::kWouldBlock);
  ASSERT_GT(taken, 0u);
  ASSERT_LT(taken, bytes.size());

  Drainer drainer(pipe.reader());
  const IoOutcome outcome = WriteFully(pipe.writer(), bytes, &taken);
  EXPECT_EQ(outcome.kind, IoOutcome::kDone);
  EXPECT_EQ(taken, bytes.size());
  pipe.CloseWriter();
  EXPECT_TRUE(drainer.Bytes() == bytes);
}

TEST(WriteFully, GivesUpWhenTheDeadlinePassesWithoutProgress) {
  struct Case {
    const char* name;
    bool abandon;
    IoOutcome::Kind kind;
    Fault fault;
  };
  const Case kCases[] = {
      {"nobody reads", false, IoOutcome::kNoProgress, Fault::kNoAnswer},
      {"the user ends the wait", true, IoOutcome::kAbandoned, Fault::kAbandoned},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Pipe pipe(O_NONBLOCK);
    ManualClock clock;
    AdvancingWatch watch(clock, c.abandon);
    WaitCompanions companions;
    companions.watch = &watch;
    Deadline deadline = Deadline::Seconds(clock, 5);
    const std::string bytes = Pattern(1 << 20);
    size_t taken = 0;
    const IoOutcome outcome = WriteFully(pipe.writer(), bytes, &taken,
                                         {.deadline = &deadline, .companions = &companions});
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_GT(taken, 0u);  // what the pipe holds went out
    EXPECT_LT(taken, bytes.size());
    EXPECT_EQ(OutcomeFault(FaultSource::kCharacterDevice, outcome), c.fault);
  }
}

TEST(ReadSome, WaitsForDataAndTellsTheEnd) {
  Pipe pipe(O_NONBLOCK);
  char buffer[16];
  size_t got = 99;
  EXPECT_EQ(ReadSome(pipe.reader(), buffer, sizeof buffer, &got, {.wait = false}).kind,
            IoOutcome::kWouldBlock);
  EXPECT_EQ(got, 0u);

  std::thread writer([&pipe] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(write(pipe.writer(), "late", 4), 4);
    pipe.CloseWriter();
  });
  EXPECT_EQ(ReadSome(pipe.reader(), buffer, sizeof buffer, &got).kind, IoOutcome::kDone);
  EXPECT_EQ(std::string(buffer, got), "late");
  writer.join();
  EXPECT_EQ(ReadSome(pipe.reader(), buffer, sizeof buffer, &got).kind, IoOutcome::kEnd);
  EXPECT_EQ(got, 0u);
}

void Interrupt(int) {}

TEST(ReadSome, GoesOnAfterASignalInterruptsIt) {
  // No SA_RESTART: the blocked read itself fails with EINTR.
  struct sigaction action {};
  action.sa_handler = Interrupt;
  sigemptyset(&action.sa_mask);
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);

  Pipe pipe;  // blocking
  const pthread_t reader = pthread_self();
  std::thread signaller([&pipe, reader] {
    for (int i = 0; i < 5; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      pthread_kill(reader, SIGUSR1);
    }
    EXPECT_EQ(write(pipe.writer(), "x", 1), 1);
  });
  char buffer[4];
  size_t got = 0;
  const IoOutcome outcome = ReadSome(pipe.reader(), buffer, sizeof buffer, &got);
  signaller.join();
  sigaction(SIGUSR1, &previous, nullptr);
  EXPECT_EQ(outcome.kind, IoOutcome::kDone);
  EXPECT_EQ(std::string(buffer, got), "x");
}

}  // namespace
}  // namespace zul
