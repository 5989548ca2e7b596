// Runs a benchmarked program through the small parent run_measured and reads back its time and
// peak memory. The benchmark never starts a contender itself: a child it started would count the
// benchmark's own memory in its peak.
#ifndef ZUL_BENCH_CHILD_TIMING_H_
#define ZUL_BENCH_CHILD_TIMING_H_

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Runs run_measured with `args` and parses the line it prints.
inline Timing Measure(const std::vector<std::string>& args) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(RUN_MEASURED_BIN));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  int failed = posix_spawn(&pid, RUN_MEASURED_BIN, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[256];
  ssize_t got;
  while ((got = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(got));
  close(out[0]);
  Timing timing;
  if (failed != 0) {
    std::fprintf(stderr, "cannot start %s\n", RUN_MEASURED_BIN);
    return timing;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  if (std::sscanf(text.c_str(), "%lf %lf %ld %d", &timing.seconds, &timing.cpu_seconds,
                  &timing.peak_kib, &timing.status) != 4) {
    timing.status = -1;
  }
  return timing;
}

// `jobs` copies of argv at once, in `folder` (several: in its subfolders 1, 2, ...), standard
// input from `in`, standard output to `out`.
inline Timing RunJobs(int jobs, const std::vector<std::string>& argv, const std::string& folder,
                      const std::string& in, const std::string& out) {
  std::vector<std::string> args = {std::to_string(jobs), folder, in, out, "--"};
  args.insert(args.end(), argv.begin(), argv.end());
  return Measure(args);
}

inline Timing RunHeadless(const std::vector<std::string>& argv, const std::string& folder,
                          const std::string& in, const std::string& out) {
  return RunJobs(1, argv, folder, in, out);
}

// argv on an 80x25 pseudo-terminal, in `folder`.
inline Timing RunInTerminal(const std::vector<std::string>& argv, const std::string& folder) {
  std::vector<std::string> args = {"pty", folder, "--"};
  args.insert(args.end(), argv.begin(), argv.end());
  return Measure(args);
}

#endif  // ZUL_BENCH_CHILD_TIMING_H_
