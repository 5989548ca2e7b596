// The generated listing of the throughput benchmarks, and its printer profile.
#ifndef ZUL_BENCH_THROUGHPUT_LISTING_H_
#define ZUL_BENCH_THROUGHPUT_LISTING_H_

#include <cstdio>
#include <fstream>
#include <string>

// Writes the command file of a listing like the suite's (3.8 million lines make about 20,500
// pages) and the same printed text with LF line ends; returns command lines, counts pages. With
// `page_limit` it stops after that many pages.
inline long GenerateThroughputListing(const std::string& folder, double millions,
                                      long* pages = nullptr, long page_limit = 0) {
  long target = page_limit > 0 ? 1L << 60 : static_cast<long>(millions * 1e6);
  long page_count = 0;
  std::ofstream commands(folder + "/zulprint.tmp", std::ios::binary);
  std::ofstream text(folder + "/listing.txt", std::ios::binary);
  long lines = 0;
  long printed = 0;
  char buffer[256];
  while (lines < target && (page_limit == 0 || page_count < page_limit)) {
    commands << "PAGE 66\r\n";
    ++lines;
    ++page_count;
    if (pages) ++*pages;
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

// Writes the command file of `pages` dense pages, 66 full lines each, of 80 columns at pitch 10,
// 96 at pitch 12 and 136 at pitch 17 in turn, like a ledger; and the same text (66 lines, a form
// feed after each page) for the peers. Returns the bytes of the text.
inline long GenerateDenseListing(const std::string& folder, long pages) {
  static const char* const kWords[] = {"Invoice", "Payment", "Transfer", "Discount", "Credit",
                                       "Rebate",  "Freight", "Deposit",  "Refund",   "Fee"};
  static const char* const kPitches[] = {"*N", "*E", "*Q"};
  static const int kWidths[] = {80, 96, 136};
  std::ofstream commands(folder + "/zulprint.tmp", std::ios::binary);
  std::ofstream text(folder + "/dense.txt", std::ios::binary);
  unsigned long seed = 12345;
  auto next = [&seed] {
    seed = seed * 6364136223846793005UL + 1442695040888963407UL;
    return static_cast<long>(seed >> 33);
  };
  long bytes = 0;
  std::string line;
  char field[64];
  for (long page = 0; page < pages; ++page) {
    int kind = static_cast<int>(page % 3);
    commands << "PAGE 66\r\n" << kPitches[kind] << "\r\n";
    for (int row = 0; row < 66; ++row) {
      line.clear();
      while (static_cast<int>(line.size()) < kWidths[kind]) {
        std::snprintf(field, sizeof field, "%06ld %02ld/%02ld %-9s %10ld.%02ld ", next() % 1000000,
                      next() % 28 + 1, next() % 12 + 1, kWords[next() % 10], next() % 9999999,
                      next() % 100);
        line += field;
      }
      line.resize(static_cast<size_t>(kWidths[kind]));
      commands << "1," << line << (row < 65 ? ",1\r\n" : ",0\r\n");
      text << line << (row < 65 ? "\n" : "\f");
      bytes += static_cast<long>(line.size()) + 1;
    }
  }
  return bytes;
}

// A common dot-matrix printer's sequences, in the profile of the throughput listing.
inline void WriteThroughputProfile(const std::string& folder) {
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

#endif  // ZUL_BENCH_THROUGHPUT_LISTING_H_
