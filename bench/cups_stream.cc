// A long listing printed through a print scheduler's queue ("cups:QUEUE@HOST:PORT"): the job's
// document is streamed, so zulprint's memory stays flat however long the listing is. Runs the
// real zulprint headless against a scheduler of the benchmark's own (the tests' private
// scheduler, on 127.0.0.1), on a listing of a tenth and of the whole number of pages, and prints
// the time and peak memory of each, and how many bytes the queue's backend received.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "child_timing.h"
#include "support/print_scheduler.h"
#include "throughput_listing.h"

namespace {

// Command lines per page of the generated listing: PAGE, four "*B" and 60 rows of three.
constexpr double kLinesPerPage = 185;

struct Run {
  long pages = 0;
  Timing timing;
  long long command_bytes = 0;
  long long received = 0;
  bool printed = false;
};

Run PrintThrough(const std::string& folder, const std::string& server, long pages,
                 const zul::testing::PrintScheduler& scheduler, const std::string& queue) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/VaroTerm.ini") << "[Sistema]\r\nSortida=1\r\n";
  std::ofstream(folder + "/ZULPRINT.INI")
      << "[Dispositius]\r\nlpt1=cups:" << queue << "@" << server << "\r\n";
  WriteThroughputProfile(folder);
  Run run;
  GenerateThroughputListing(folder, static_cast<double>(pages) * kLinesPerPage / 1e6, &run.pages);
  run.command_bytes = static_cast<long long>(std::filesystem::file_size(folder + "/zulprint.tmp"));
  setenv("ZULTMP", folder.c_str(), 1);
  setenv("ZULTERM", folder.c_str(), 1);
  run.timing = RunHeadless({ZULPRINT_BIN}, folder, "/dev/null", "/dev/null");
  // The backend writes the count once the job is through.
  const std::string counted = scheduler.Output(queue);
  run.received = std::atoll(counted.c_str());
  run.printed = !counted.empty() && run.timing.status == 0;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  const long pages = argc > 1 ? std::atol(argv[1]) : 20000;
  if (pages < 10) {
    std::fprintf(stderr, "usage: cups_stream [pages, at least 10]\n");
    return 2;
  }
  zul::testing::PrintScheduler scheduler;
  if (!scheduler.trouble().empty()) {
    std::printf("cups_stream: skipped, %s\n", scheduler.trouble().c_str());
    return 0;
  }
  setenv("LC_ALL", "C", 1);
  unsetenv("ZULEXE");
  const std::string root = (std::filesystem::temp_directory_path() / "zul-cups-stream").string();
  std::filesystem::remove_all(root);
  std::printf("%-24s %8s %10s %10s %8s %12s\n", "listing through cups:", "pages", "commands",
              "received", "wall s", "peak memory");
  int status = 0;
  for (const long count : {pages / 10, pages}) {
    const std::string queue = "bench" + std::to_string(count);
    if (!scheduler.AddQueue(queue, "wc -c < \"$data\" > \"$out\"\n")) {
      std::printf("the scheduler refused the queue: %s\n", scheduler.Log().c_str());
      return 1;
    }
    const Run run = PrintThrough(root + "/" + queue, scheduler.server(), count, scheduler, queue);
    std::printf("%-24s %8ld %8.1f MB %7.1f MB %8.2f %9.1f MB%s\n",
                count == pages ? "whole listing" : "a tenth", run.pages,
                static_cast<double>(run.command_bytes) / 1e6,
                static_cast<double>(run.received) / 1e6, run.timing.seconds,
                static_cast<double>(run.timing.peak_kib) / 1024.0,
                run.printed ? "" : "  (not printed)");
    if (!run.printed) status = 1;
  }
  if (std::getenv("ZUL_KEEP_LISTING") == nullptr) std::filesystem::remove_all(root);
  return status;
}
