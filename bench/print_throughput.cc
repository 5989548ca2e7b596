// Prints a generated listing like the suite's with the real zulprint, headless and inside a
// pseudo-terminal, against `pr` on the same text and against an I/O floor: a program that makes
// zulprint's reads and writes, of the same sizes, and computes nothing. The programs run in
// alternating rounds (the order turning each round), so that the machine's other work falls on
// all of them alike; medians and lower quartiles are printed, and the ratios are taken round by
// round.
//
//   print_throughput [lines-in-millions] [rounds]   (default 3.8, about 54 MB; 21 rounds)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "child_timing.h"
#include "throughput_listing.h"

extern char** environ;

namespace {

// What zulprint reads and writes at a time: command file blocks and printer writes.
constexpr size_t kReadBlock = 256 * 1024;
constexpr size_t kWriteBlock = 64 * 1024;

void WriteSettings(const std::string& folder) {
  std::ofstream(folder + "/VaroTerm.ini") << "[Sistema]\r\nSortida=1\r\n";
  std::ofstream(folder + "/ZULPRINT.INI") << "[Dispositius]\r\nlpt1=printer.out\r\n";
  WriteThroughputProfile(folder);
}

// The I/O floor: reads `in` in zulprint's blocks and, in step with it, writes `out_bytes` bytes
// to `out` in zulprint's writes. Nothing is looked at or copied.
int Floor(const char* in, const char* out, long long out_bytes) {
  int input = open(in, O_RDONLY | O_CLOEXEC);
  int output = open(out, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  struct stat info;
  if (input < 0 || output < 0 || fstat(input, &info) != 0 || info.st_size == 0) return 1;
  std::unique_ptr<char[]> block(new char[kReadBlock]);
  long long read_total = 0;
  long long written = 0;
  auto write_until = [&](long long due) {
    while (written < due) {
      size_t size = static_cast<size_t>(std::min<long long>(kWriteBlock, out_bytes - written));
      if (write(output, block.get(), size) != static_cast<ssize_t>(size)) return false;
      written += static_cast<long long>(size);
    }
    return true;
  };
  for (;;) {
    ssize_t got = read(input, block.get(), kReadBlock);
    if (got <= 0) break;
    read_total += got;
    // Only whole writes while reading: zulprint sends a block once it is full.
    long long due = out_bytes * read_total / info.st_size;
    if (!write_until(due / kWriteBlock * kWriteBlock)) return 1;
  }
  if (!write_until(out_bytes)) return 1;
  close(output);
  close(input);
  return 0;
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
  return Wait(pid, start);
}

// The value below which a quarter of `values` lie (0.25), or the median (0.5).
double Quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  double at = q * static_cast<double>(values.size() - 1);
  size_t low = static_cast<size_t>(at);
  size_t high = std::min(low + 1, values.size() - 1);
  return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

struct Contender {
  const char* name;
  std::function<Timing()> run;
  std::vector<Timing> timings;

  std::vector<double> Wall() const {
    std::vector<double> v;
    for (const Timing& t : timings) v.push_back(t.seconds);
    return v;
  }
  std::vector<double> Cpu() const {
    std::vector<double> v;
    for (const Timing& t : timings) v.push_back(t.cpu_seconds);
    return v;
  }
  double PeakMb() const {
    long peak = 0;
    for (const Timing& t : timings) peak = std::max(peak, t.peak_kib);
    return peak / 1024.0;
  }
  bool Failed() const {
    return std::any_of(timings.begin(), timings.end(),
                       [](const Timing& t) { return t.status != 0; });
  }
};

std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> r;
  for (size_t i = 0; i < a.size(); ++i) r.push_back(a[i] / b[i]);
  return r;
}

void ReportRatio(const char* name, const Contender& a, const Contender& b, const char* target) {
  std::vector<double> wall = Ratios(a.Wall(), b.Wall());
  std::vector<double> cpu = Ratios(a.Cpu(), b.Cpu());
  std::printf("%-22s %7.3f %7.3f   %7.3f %7.3f   %s\n", name, Quantile(wall, 0.5),
              Quantile(wall, 0.25), Quantile(cpu, 0.5), Quantile(cpu, 0.25), target);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--floor") == 0) {
    return Floor(argv[2], argv[3], std::atoll(argv[4]));
  }
  double millions = argc > 1 ? std::atof(argv[1]) : 3.8;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 21;
  if (millions <= 0 || rounds < 1) {
    std::fprintf(stderr, "usage: print_throughput [lines-in-millions] [rounds]\n");
    return 2;
  }
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string root = (std::filesystem::temp_directory_path() / "zul-throughput").string();
  std::string folder = root + "/full";
  std::string quarter_folder = root + "/quarter";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(quarter_folder);
  setenv("LC_ALL", "C", 1);
  unsetenv("ZULEXE");
  WriteSettings(folder);
  WriteSettings(quarter_folder);
  long lines = GenerateThroughputListing(folder, millions);
  GenerateThroughputListing(quarter_folder, millions / 4);
  double command_mb = std::filesystem::file_size(folder + "/zulprint.tmp") / 1e6;
  double text_mb = std::filesystem::file_size(folder + "/listing.txt") / 1e6;

  // The session folder comes from the environment, so each run sets it for its child.
  auto headless = [](const std::string& at) {
    setenv("ZULTMP", at.c_str(), 1);
    setenv("ZULTERM", at.c_str(), 1);
    return RunHeadless({ZULPRINT_BIN}, at, "/dev/null", "/dev/null");
  };
  // One run first: it warms the file cache and tells the floor how much to write.
  Timing first = headless(folder);
  long long printed = static_cast<long long>(std::filesystem::file_size(folder + "/printer.out"));
  std::printf("listing: %ld command lines, %.1f MB; printed text %.1f MB; printer output %.1f MB\n",
              lines, command_mb, text_mb, printed / 1e6);
  if (first.status != 0) std::printf("zulprint ended with status %d\n", first.status);

  std::vector<Contender> contenders = {
      {"zulprint headless", [&] { return headless(folder); }, {}},
      {"zulprint in terminal",
       [&] {
         setenv("ZULTMP", folder.c_str(), 1);
         setenv("ZULTERM", folder.c_str(), 1);
         return RunInTerminal(folder);
       },
       {}},
      {"pr -l 66 -F",
       [&] {
         return RunHeadless({"pr", "-l", "66", "-F", "-h", "", "-D", ""}, folder,
                            folder + "/listing.txt", folder + "/pr.out");
       },
       {}},
      {"I/O floor",
       [&] {
         return RunHeadless({self, "--floor", "zulprint.tmp", "floor.out", std::to_string(printed)},
                            folder, "/dev/null", "/dev/null");
       },
       {}},
      {"zulprint, a quarter", [&] { return headless(quarter_folder); }, {}},
  };
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < contenders.size(); ++i) {
      Contender& c = contenders[(i + static_cast<size_t>(round)) % contenders.size()];
      c.timings.push_back(c.run());
    }
  }

  std::printf("\n%d alternating rounds, the order turned each round; seconds\n", rounds);
  std::printf("%-22s %7s %7s   %7s %7s   %s\n", "", "wall", "p25", "cpu", "p25", "peak memory");
  for (const Contender& c : contenders) {
    std::printf("%-22s %7.3f %7.3f   %7.3f %7.3f   %5.1f MB%s\n", c.name, Quantile(c.Wall(), 0.5),
                Quantile(c.Wall(), 0.25), Quantile(c.Cpu(), 0.5), Quantile(c.Cpu(), 0.25),
                c.PeakMb(), c.Failed() ? "  (failed runs)" : "");
  }
  const Contender& zul = contenders[0];
  std::printf("\nratios, round by round  %7s %7s   %7s %7s\n", "wall", "p25", "cpu", "p25");
  ReportRatio("zulprint / pr", zul, contenders[2], "(target at most 0.35)");
  ReportRatio("zulprint / floor", zul, contenders[3], "");
  ReportRatio("terminal / headless", contenders[1], zul, "(target at most 1.10)");
  std::printf(
      "\npeak memory: %.1f MB at full size, %.1f MB at a quarter (target under 8 MB, flat)\n",
      zul.PeakMb(), contenders[4].PeakMb());
  if (std::getenv("ZUL_KEEP_LISTING") == nullptr) std::filesystem::remove_all(root);
  return 0;
}
