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

#include "child_timing.h"
#include "throughput_listing.h"

extern char** environ;

namespace {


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
    WriteThroughputProfile(folder);
  }
  long lines = GenerateThroughputListing(folder, millions);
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
  GenerateThroughputListing(folder, millions / 4);
  Timing quarter = RunHeadless({ZULPRINT_BIN}, folder, "/dev/null", "/dev/null");
  std::printf("peak memory: %.1f MB at full size, %.1f MB at a quarter (target under 16 MB)\n",
              headless.peak_kib / 1024.0, quarter.peak_kib / 1024.0);
  if (std::getenv("ZUL_KEEP_LISTING") == nullptr) std::filesystem::remove_all(folder);
  return 0;
}
