// The small parent of a benchmarked program: starts JOBS copies of it at once, waits for all of
// them and prints on standard output "wall-seconds processor-seconds peak-KiB status". A child
// started with posix_spawn (or vfork) has its parent's memory counted in its peak RSS until it
// executes the program, so the benchmark itself, large as it is, cannot be that parent; this one
// is linked statically and allocates nothing, which keeps it well below any contender.
//
//   run_measured JOBS FOLDER IN OUT -- PROGRAM ARGS...
//   run_measured pty FOLDER -- PROGRAM ARGS...
//
// Each job runs in FOLDER (with one job) or in FOLDER/1, FOLDER/2, ... (with several), standard
// input from IN, standard output to OUT (a name in the job's folder unless it is absolute),
// standard error to /dev/null. Times are taken here, around the start and the last wait, so the
// start of this program is not counted. With "pty" the one job runs on an 80x25
// pseudo-terminal whose queries (cursor position, device attributes) are answered as a terminal
// would, its screen output read and dropped. Processor time and peak memory include the job's own
// children (a shell pipeline counts its largest process).
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kMaxJobs = 256;

double Now() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double Seconds(const struct timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

void Report(double start, pid_t pid) {
  struct rusage usage;
  int status = 0;
  while (wait4(pid, &status, 0, &usage) < 0) {
  }
  double wall = Now() - start;
  printf("%.6f %.6f %ld %d\n", wall, Seconds(usage.ru_utime) + Seconds(usage.ru_stime),
         usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

int RunOnTerminal(const char* folder, char** argv) {
  struct winsize size = {25, 80, 0, 0};
  int master = -1;
  double start = Now();
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return 1;
  if (pid == 0) {
    if (chdir(folder) != 0) _exit(127);
    execvp(argv[0], argv);
    _exit(127);
  }
  static char buffer[65536];
  char tail[8];
  size_t kept = 0;
  for (;;) {
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    // A query split between two reads: the last bytes of the one before and the first of this.
    size_t size = static_cast<size_t>(got);
    size_t head = size < 8 ? size : 8;
    char seam[16];
    memcpy(seam, tail, kept);
    memcpy(seam + kept, buffer, head);
    size_t seam_size = kept + head;
    auto asks = [&](const char* query, size_t length) {
      return memmem(buffer, size, query, length) != nullptr ||
             memmem(seam, seam_size, query, length) != nullptr;
    };
    bool asks_position = asks("\x1b[6n", 4);
    bool asks_attributes = asks("\x1b[c", 3);
    if (asks_position) (void)!write(master, "\x1b[1;1R", 6);
    if (asks_attributes) (void)!write(master, "\x1b[?62c", 6);
    kept = size < sizeof tail ? size : sizeof tail;
    memcpy(tail, buffer + size - kept, kept);
  }
  close(master);
  Report(start, pid);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 5 && strcmp(argv[1], "pty") == 0 && strcmp(argv[3], "--") == 0) {
    return RunOnTerminal(argv[2], argv + 4);
  }
  if (argc < 7 || strcmp(argv[5], "--") != 0) {
    fprintf(stderr, "usage: run_measured JOBS FOLDER IN OUT -- PROGRAM ARGS...\n");
    return 2;
  }
  int jobs = atoi(argv[1]);
  if (jobs < 1 || jobs > kMaxJobs) return 2;
  static char folders[kMaxJobs][4096];
  static pid_t pids[kMaxJobs];
  for (int i = 0; i < jobs; ++i) {
    if (jobs == 1) {
      snprintf(folders[i], sizeof folders[i], "%s", argv[2]);
    } else {
      snprintf(folders[i], sizeof folders[i], "%s/%d", argv[2], i + 1);
    }
  }
  double start = Now();
  for (int i = 0; i < jobs; ++i) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folders[i]);
    posix_spawn_file_actions_addopen(&actions, 0, argv[3], O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, argv[4], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int failed = posix_spawnp(&pids[i], argv[6], &actions, nullptr, argv + 6, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
      fprintf(stderr, "cannot start %s\n", argv[6]);
      return 1;
    }
  }
  double cpu = 0;
  long peak = 0;
  int worst = 0;
  for (int i = 0; i < jobs; ++i) {
    struct rusage usage;
    int status = 0;
    while (wait4(pids[i], &status, 0, &usage) < 0) {
    }
    cpu += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    if (usage.ru_maxrss > peak) peak = usage.ru_maxrss;
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (worst == 0) worst = code;
  }
  double wall = Now() - start;
  printf("%.6f %.6f %ld %d\n", wall, cpu, peak, worst);
  return 0;
}
