// Runs a child process and measures its time and peak memory, for the benchmarks.
#ifndef ZUL_BENCH_CHILD_TIMING_H_
#define ZUL_BENCH_CHILD_TIMING_H_

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

struct Timing {
  double seconds = 0;
  double cpu_seconds = 0;
  long peak_kib = 0;
  int status = -1;
};

inline double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline Timing Wait(pid_t pid, double start) {
  Timing timing;
  struct rusage usage;
  int status = 0;
  while (wait4(pid, &status, 0, &usage) < 0) {
  }
  timing.seconds = Now() - start;
  timing.peak_kib = usage.ru_maxrss;
  timing.cpu_seconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 +
                       usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
  timing.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return timing;
}

// Runs argv with stdin and stdout redirected to files, in `folder`.
inline Timing RunHeadless(const std::vector<std::string>& argv, const std::string& folder,
                          const std::string& in, const std::string& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // zulprint's summary line for a batch job's log would only clutter the tables.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  double start = Now();
  pid_t pid;
  int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    std::fprintf(stderr, "cannot start %s\n", args[0]);
    return {};
  }
  return Wait(pid, start);
}

#endif  // ZUL_BENCH_CHILD_TIMING_H_
