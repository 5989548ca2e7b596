// Dense pages, 66 full lines of 80, 96 and 136 columns in turn, drawn by the real zulprint to a
// `pdf:` and a `png:` printer, against CUPS's texttopdf and enscript piped into ps2pdf on the
// same text, in alternating rounds; a quarter of the pages to `pdf:` shows whether peak memory
// grows with the listing. Peers that are not installed are left out (./scripts/install-deps
// --bench installs them).
//
//   dense_pages [pages] [rounds]   (default 2000 pages, 5 rounds)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_timing.h"
#include "rounds.h"
#include "throughput_listing.h"

namespace {

constexpr char kTextToPdf[] = "/usr/lib/cups/filter/texttopdf";
// 136 columns at 17 characters per inch and 66 lines at 6 lines per inch fill the sheet.
constexpr char kTextToPdfOptions[] =
    "cpi=17 lpi=6 page-left=0 page-right=0 page-top=0 page-bottom=0";
// Run through sh -c inside the pdf folder: it reads that folder's dense.txt and leaves
// enscript.pdf beside zulprint's dense.pdf, where PdfPages counts its pages after the rounds.
constexpr char kEnscriptToPdf[] =
    "enscript -q -B -f Courier7@7/7.2 --margins=0:0:0:0 -L 66 -o - dense.txt | ps2pdf - "
    "enscript.pdf";

// Each folder gets its own settings and its own generated listing, so the quarter folder really
// holds pages / 4 pages and not a shared copy.
void WriteSession(const std::string& folder, const std::string& printer, long pages) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/VaroTerm.ini") << "[Sistema]\r\nSortida=1\r\n";
  std::ofstream(folder + "/ZULPRINT.INI") << "[Dispositius]\r\nlpt1=" << printer << "\r\n";
  WriteThroughputProfile(folder);
  GenerateDenseListing(folder, pages);
}

// The shell's command -v looks the name up on PATH; only exit status 0 counts as installed.
bool Installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The page count pdfinfo reads from a PDF, or -1.
long PdfPages(const std::string& path) {
  // pdfinfo's errors go to /dev/null; when it is absent or fails, no line matches and -1 comes
  // back.
  FILE* info = popen(("pdfinfo '" + path + "' 2>/dev/null").c_str(), "r");
  if (info == nullptr) return -1;
  long pages = -1;
  char line[512];
  while (std::fgets(line, sizeof line, info) != nullptr) {
    // sscanf assigns only when a line starts with "Pages:", so other lines leave `pages` as it
    // was.
    std::sscanf(line, "Pages: %ld", &pages);
  }
  pclose(info);
  return pages;
}

}  // namespace

int main(int argc, char** argv) {
  long pages = argc > 1 ? std::atol(argv[1]) : 2000;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  // At least 4 pages, so the quarter run gets pages / 4 >= 1; 3 pages would give it an empty
  // listing.
  if (pages < 4 || rounds < 1) {
    std::fprintf(stderr, "usage: dense_pages [pages] [rounds]\n");
    return 2;
  }
  std::string root = (std::filesystem::temp_directory_path() / "zul-dense").string();
  std::filesystem::remove_all(root);
  // The pdf and quarter folders print to the same file name, each in its own folder, so neither
  // overwrites the other.
  WriteSession(root + "/pdf", "pdf:dense.pdf", pages);
  WriteSession(root + "/png", "png:page.png", pages);
  WriteSession(root + "/quarter", "pdf:dense.pdf", pages / 4);
  // Set before any run: children inherit environ, and "." makes ZULTMP and ZULTERM the folder each
  // run starts in.
  setenv("LC_ALL", "C", 1);
  setenv("ZULTMP", ".", 1);
  setenv("ZULTERM", ".", 1);
  unsetenv("ZULEXE");

  // Order matters below: index 0 and 2 feed the memory line, 1 the PNG rate, and the ratio loop
  // starts at 3.
  std::vector<Contender> contenders = {
      {"zulprint to pdf:",
       [&] { return RunHeadless({ZULPRINT_BIN}, root + "/pdf", "/dev/null", "/dev/null"); },
       {}},
      {"zulprint to png:",
       [&] { return RunHeadless({ZULPRINT_BIN}, root + "/png", "/dev/null", "/dev/null"); },
       {}},
      {"zulprint to pdf:, a quarter",
       [&] { return RunHeadless({ZULPRINT_BIN}, root + "/quarter", "/dev/null", "/dev/null"); },
       {}},
  };
  bool texttopdf = std::filesystem::exists(kTextToPdf);
  if (texttopdf) {
    contenders.push_back({"texttopdf",
                          [&] {
                            // texttopdf takes the CUPS filter arguments (job id, user, title,
                            // copies, options, file); its PDF goes to standard output, redirected
                            // into texttopdf.pdf.
                            return RunHeadless({kTextToPdf, "1", "bench", "dense", "1",
                                                kTextToPdfOptions, "dense.txt"},
                                               root + "/pdf", "/dev/null", "texttopdf.pdf");
                          },
                          {}});
  } else {
    std::printf("texttopdf is not installed: left out\n");
  }
  // Both halves of the pipeline must exist, or the pipeline would fail every round.
  bool enscript = Installed("enscript") && Installed("ps2pdf");
  if (enscript) {
    contenders.push_back({"enscript | ps2pdf",
                          [&] {
                            return RunHeadless({"sh", "-c", kEnscriptToPdf}, root + "/pdf",
                                               "/dev/null", "/dev/null");
                          },
                          {}});
  } else {
    std::printf("enscript or ps2pdf is not installed: left out\n");
  }
  // Units turn times into pages per second; the quarter run is rated on its own pages / 4, e.g.
  // 500 of 2000.
  for (Contender& c : contenders) c.units = static_cast<double>(pages);
  contenders[2].units = static_cast<double>(pages / 4);
  RunRounds(contenders, rounds);

  std::printf("%ld dense pages; load average %s\n", pages, LoadAverage().c_str());
  std::printf("pages: zulprint PDF %ld", PdfPages(root + "/pdf/dense.pdf"));
  if (texttopdf) std::printf(", texttopdf %ld", PdfPages(root + "/pdf/texttopdf.pdf"));
  if (enscript) std::printf(", enscript %ld", PdfPages(root + "/pdf/enscript.pdf"));
  // Only the file named for the last page is checked, e.g. page-2000.png for 2000 pages.
  std::printf("; PNG files %s\n",
              std::filesystem::exists(root + "/png/page-" + std::to_string(pages) + ".png")
                  ? "all there"
                  : "MISSING");
  ReportTimes(contenders, rounds, "pages");
  std::printf("\n");
  ReportRatioHeader();
  // The peers start at index 3; that slot holds texttopdf only when it was found, so the 1.0
  // target goes to it and to no other peer.
  for (size_t i = 3; i < contenders.size(); ++i) {
    ReportRatio("zulprint pdf: / " + contenders[i].name, contenders[0], contenders[i],
                i == 3 && texttopdf ? "(target at most 1.0)" : "");
  }
  // Pages per second from the median wall time of the png: runs, e.g. 2000 pages in 8 s gives 250.
  std::printf("PNG: %.0f pages a second (target at least 200)\n",
              static_cast<double>(pages) / Quantile(contenders[1].Wall(), 0.5));
  std::printf("peak memory to pdf: %.1f MB, a quarter of the pages %.1f MB (target flat)\n",
              contenders[0].PeakMb(), contenders[2].PeakMb());
  // Setting ZUL_KEEP_LISTING keeps the folders with their PDFs and PNGs.
  if (std::getenv("ZUL_KEEP_LISTING") == nullptr) std::filesystem::remove_all(root);
  return 0;
}
