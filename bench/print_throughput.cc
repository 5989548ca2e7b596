// Prints a generated listing like the suite's with the real zulprint, headless and inside a
// pseudo-terminal, against `pr` on the same text and against an I/O floor: a program that makes
// zulprint's reads and writes, of the same sizes, and computes nothing. The programs run in
// alternating rounds (the order turning each round), so that the machine's other work falls on
// all of them alike; medians and lower quartiles are printed, and the ratios are taken round by
// round.
//
//   print_throughput [lines-in-millions] [rounds]   (default 3.8, about 54 MB; 21 rounds)
#include <fcntl.h>
#include <sys/stat.h>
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
#include "rounds.h"
#include "throughput_listing.h"

extern char** environ;

namespace {

void WriteSettings(const std::string& folder) {
  std::ofstream(folder + "/VaroTerm.ini") << "[Sistema]\r\nSortida=1\r\n";
  std::ofstream(folder + "/ZULPRINT.INI") << "[Dispositius]\r\nlpt1=printer.out\r\n";
  WriteThroughputProfile(folder);
}

}  // namespace

int main(int argc, char** argv) {
  double millions = argc > 1 ? std::atof(argv[1]) : 3.8;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 21;
  if (millions <= 0 || rounds < 1) {
    std::fprintf(stderr, "usage: print_throughput [lines-in-millions] [rounds]\n");
    return 2;
  }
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
         return RunInTerminal({ZULPRINT_BIN}, folder);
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
         return RunHeadless({IO_FLOOR_BIN, "zulprint.tmp", "floor.out", std::to_string(printed)},
                            folder, "/dev/null", "/dev/null");
       },
       {}},
      {"zulprint, a quarter", [&] { return headless(quarter_folder); }, {}},
  };
  RunRounds(contenders, rounds);

  std::printf("\nload average %s\n", LoadAverage().c_str());
  ReportTimes(contenders, rounds);
  const Contender& zul = contenders[0];
  std::printf("\n");
  ReportRatioHeader();
  ReportRatio("zulprint / pr", zul, contenders[2], "(target at most 0.35)");
  ReportRatio("zulprint / floor", zul, contenders[3], "(target at most 2.0)");
  ReportRatio("terminal / headless", contenders[1], zul, "(target at most 1.10)");
  std::printf(
      "\npeak memory: %.1f MB at full size, %.1f MB at a quarter (target under 8 MB, flat)\n",
      zul.PeakMb(), contenders[4].PeakMb());
  if (std::getenv("ZUL_KEEP_LISTING") == nullptr) std::filesystem::remove_all(root);
  return 0;
}
