// Prints the generated throughput listing to a PDF with the real zulprint (a "pdf:" printer),
// and draws the same captured printer stream with zulprint-view; pages per second and peak
// memory of each.
//
//   render_throughput [lines-in-millions]   (default 3.8, about 20,500 pages)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "child_timing.h"
#include "throughput_listing.h"

namespace {

// The best of several runs (ZUL_BENCH_REPEATS, 3): the machine's other work only ever adds time.
template <typename Run>
Timing Best(Run run) {
  int repeats = std::getenv("ZUL_BENCH_REPEATS") ? std::atoi(std::getenv("ZUL_BENCH_REPEATS")) : 3;
  Timing best = run();
  for (int i = 1; i < repeats; ++i) {
    Timing next = run();
    if (next.seconds < best.seconds) best = next;
  }
  return best;
}

void SetPrinter(const std::string& folder, const std::string& value) {
  std::ofstream(folder + "/ZULPRINT.INI") << "[Dispositius]\r\nlpt1=" << value << "\r\n";
}

void Report(const char* name, const Timing& t, long pages, const std::string& pdf) {
  std::printf("%-28s %7.2f s (cpu %6.2f s) %7.0f pages/s  peak %5.1f MB  status %d  PDF %.1f MB\n",
              name, t.seconds, t.cpu_seconds, pages / t.seconds, t.peak_kib / 1024.0, t.status,
              std::filesystem::file_size(pdf) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  double millions = argc > 1 ? std::atof(argv[1]) : 3.8;
  std::string folder = (std::filesystem::temp_directory_path() / "zul-render").string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  setenv("LC_ALL", "C", 1);
  setenv("ZULTMP", folder.c_str(), 1);
  setenv("ZULTERM", folder.c_str(), 1);
  unsetenv("ZULEXE");
  std::ofstream(folder + "/VaroTerm.ini") << "[Sistema]\r\nSortida=1\r\n";
  WriteThroughputProfile(folder);
  long pages = 0;
  long lines = GenerateThroughputListing(folder, millions, &pages);
  std::printf("listing: %ld command lines, %ld pages\n", lines, pages);

  SetPrinter(folder, "printer.prn");
  RunHeadless({ZULPRINT_BIN}, folder, "/dev/null", "/dev/null");
  std::printf("printer stream: %.1f MB\n",
              std::filesystem::file_size(folder + "/printer.prn") / 1e6);

  SetPrinter(folder, "pdf:listing.pdf");
  Timing print =
      Best([&] { return RunHeadless({ZULPRINT_BIN}, folder, "/dev/null", "/dev/null"); });
  Report("zulprint to pdf:", print, pages, folder + "/listing.pdf");
  Timing view = Best([&] {
    return RunHeadless(
        {ZULPRINT_VIEW_BIN, "printer.prn", "--profile", "Printer.cfg", "-o", "view.pdf"}, folder,
        "/dev/null", "/dev/null");
  });
  Report("zulprint-view to PDF", view, pages, folder + "/view.pdf");
  std::printf("\ntargets: at least 1000 pages/s, peak memory under 64 MB\n");
  if (std::getenv("ZUL_KEEP_LISTING") == nullptr) std::filesystem::remove_all(folder);
  return 0;
}
