// Prints a generated listing like the suite's with the real zulprint, headless and inside a
// pseudo-terminal, and times `pr`, `unix2dos` and `cat` on the same text for comparison.
//
//   print_throughput [lines-in-millions]   (default 3.8, about 54 MB of command file)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Timing {
  double seconds = 0;
  double cpu_seconds = 0;
  long peak_kib = 0;
  int status = -1;
};

// Writes the command file and the same printed text with LF line ends; returns command lines.
long Generate(const std::string& folder, double millions) {
  long target = static_cast<long>(millions * 1e6);
  std::ofstream commands(folder + "/zulprint.tmp", std::ios::binary);
  std::ofstream text(folder + "/listing.txt", std::ios::binary);
  long lines = 0;
  long printed = 0;
  char buffer[256];
  while (lines < target) {
    commands << "PAGE 66\r\n";
    ++lines;
    for (int row = 0; row < 60; ++row) {
      if (row % 15 == 0) {
        commands << "*B\r\n";
        ++lines;
      }
      ++printed;
      int n = std::snprintf(buffer, sizeof buffer, "1,F%06ld,0\r\n16,C%05ld,0\r\n",
                            printed % 1000000, printed % 977);
      commands.write(buffer, n);
      n = std::snprintf(buffer, sizeof buffer, "60,%7ld,%02ld,1\r\n", printed % 99991,
                        printed % 100);
      commands.write(buffer, n);
      lines += 3;
      n = std::snprintf(buffer, sizeof buffer, "F%06ld        C%05ld%*s%7ld,%02ld\n",
                        printed % 1000000, printed % 977, 38, "", printed % 99991, printed % 100);
      text.write(buffer, n);
    }
  }
  return lines;
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Timing Wait(pid_t pid, double start) {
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
Timing RunHeadless(const std::vector<std::string>& argv, const std::string& folder,
                   const std::string& in, const std::string& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  double start = Now();
  pid_t pid;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", args[0]);
    return {};
  }
  posix_spawn_file_actions_destroy(&actions);
  return Wait(pid, start);
}

// The best of several runs: the machine's other work only ever adds time.
template <typename Run>
Timing Best(Run run) {
  int repeats = std::getenv("ZUL_BENCH_REPEATS") ? std::atoi(std::getenv("ZUL_BENCH_REPEATS")) : 3;
  Timing best = run();
  for (int i = 1; i < repeats; ++i) {
    Timing next = run();
    if (next.seconds < best.seconds) best.seconds = next.seconds;
    if (next.cpu_seconds < best.cpu_seconds) best.cpu_seconds = next.cpu_seconds;
    if (next.peak_kib > best.peak_kib) best.peak_kib = next.peak_kib;
    if (next.status != 0) best.status = next.status;
  }
  return best;
}

// Runs zulprint on an 80x25 pseudo-terminal, answering the terminal queries it makes.
Timing RunInTerminal(const std::string& folder) {
  struct winsize size = {25, 80, 0, 0};
  int master;
  double start = Now();
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    execl(ZULPRINT_BIN, "zulprint", static_cast<char*>(nullptr));
    _exit(127);
  }
  char buffer[65536];
  std::string tail;
  for (;;) {
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    tail.append(buffer, static_cast<size_t>(got));
    if (tail.find("\x1b[6n") != std::string::npos) {
      (void)!write(master, "\x1b[1;1R", 6);
    }
    if (tail.find("\x1b[c") != std::string::npos) (void)!write(master, "\x1b[?62c", 6);
    if (tail.size() > 16) tail.erase(0, tail.size() - 16);
  }
  close(master);
  Timing timing = Wait(pid, start);
  return timing;
}

void Report(const char* name, const Timing& t, double megabytes) {
  std::printf("%-24s %7.3f s (cpu %5.3f s) %7.1f MB/s  peak %5.1f MB  status %d\n", name, t.seconds,
              t.cpu_seconds, megabytes / t.seconds, t.peak_kib / 1024.0, t.status);
}

}  // namespace

int main(int argc, char** argv) {
  double millions = argc > 1 ? std::atof(argv[1]) : 3.8;
  std::string folder = (std::filesystem::temp_directory_path() / "zul-throughput").string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  setenv("LC_ALL", "C", 1);
  setenv("ZULTMP", folder.c_str(), 1);
  setenv("ZULTERM", folder.c_str(), 1);
  unsetenv("ZULEXE");
  {
    std::ofstream(folder + "/VaroTerm.ini") << "[Sistema]\r\nSortida=1\r\n";
    std::ofstream(folder + "/ZULPRINT.INI") << "[Dispositius]\r\nlpt1=printer.out\r\n";
    std::ofstream cfg(folder + "/Printer.cfg", std::ios::binary);
    cfg << "ZULPRT 112EP"
        << " 3\x12\x1bP 3\x12\x1bM 3\x1bP\x0f 3\x1bW\x01 3\x1bW" << '\0' << " 3\x1b-\x01 3\x1b-"
        << '\0'
        << " 2\x1b"
           "E 2\x1b"
           "F 2\x1b"
           "4 2\x1b"
           "5 2\x1b"
           "2";
  }
  long lines = Generate(folder, millions);
  double command_mb = std::filesystem::file_size(folder + "/zulprint.tmp") / 1e6;
  double text_mb = std::filesystem::file_size(folder + "/listing.txt") / 1e6;
  std::printf("listing: %ld command lines, %.1f MB; printed text %.1f MB\n", lines, command_mb,
              text_mb);

  Timing headless =
      Best([&] { return RunHeadless({ZULPRINT_BIN}, folder, "/dev/null", "/dev/null"); });
  double printed_mb = std::filesystem::file_size(folder + "/printer.out") / 1e6;
  Report("zulprint headless", headless, command_mb);
  std::printf("  (printer received %.1f MB)\n", printed_mb);
  Timing terminal = Best([&] { return RunInTerminal(folder); });
  Report("zulprint in a terminal", terminal, command_mb);
  Timing pr = Best([&] {
    return RunHeadless({"pr", "-l", "66", "-F", "-h", "", "-D", ""}, folder,
                       folder + "/listing.txt", folder + "/pr.out");
  });
  Report("pr -l 66 -F", pr, text_mb);
  Timing unix2dos = Best([&] {
    return RunHeadless({"unix2dos", "-f"}, folder, folder + "/listing.txt",
                       folder + "/unix2dos.out");
  });
  Report("unix2dos -f", unix2dos, text_mb);
  Timing cat = Best(
      [&] { return RunHeadless({"cat"}, folder, folder + "/listing.txt", folder + "/cat.out"); });
  Report("cat (floor)", cat, text_mb);

  std::printf("\nzulprint / pr:        %.2f (target at most 0.50)\n",
              headless.seconds / pr.seconds);
  std::printf("zulprint / unix2dos:  %.2f\n", headless.seconds / unix2dos.seconds);
  std::printf("zulprint / cat:       %.2f\n", headless.seconds / cat.seconds);
  std::printf("terminal / headless:  %.2f (target at most 1.10); in processor time %.2f\n",
              terminal.seconds / headless.seconds, terminal.cpu_seconds / headless.cpu_seconds);

  // Peak memory must not grow with the listing: a quarter of the listing for comparison.
  Generate(folder, millions / 4);
  Timing quarter = RunHeadless({ZULPRINT_BIN}, folder, "/dev/null", "/dev/null");
  std::printf("peak memory: %.1f MB at full size, %.1f MB at a quarter (target under 16 MB)\n",
              headless.peak_kib / 1024.0, quarter.peak_kib / 1024.0);
  if (std::getenv("ZUL_KEEP_LISTING") == nullptr) std::filesystem::remove_all(folder);
  return 0;
}
