/*
 * Tests ParsePrinterProfile, which reads twelve sequences, each entry a two-digit length followed
 * by that many bytes. The entries may sit after a "ZULPRT" signature, which is followed by a
 * two-character block count, a two-character entry count and, for each block, a two-byte head. The
 * device code chooses the block. The tests also cover LoadPrinterProfile, which finds the file
 * ignoring case, creates a missing file empty and reads a file it cannot write, and ResetSequence,
 * which joins the reset sequences.
 */
#include "printer/printer_profile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fakes/memory_file_system.h"

namespace zul {
namespace {

using namespace std::string_literals;

// Two printer blocks of twelve entries; only PageStart, BoldOn and BoldOff differ.
const std::string kTwoBlocks =
    "ZULPRT"
    " 2"
    "12"
    "h1"
    "02p102p202p302w102w202u102u202B102b102i102i202S1"
    "h2"
    "02p102p202p302w102w202u102u202B202b202i102i203S2!";

// Without the signature, the entries start at byte 0. The expected slot order runs from pitch 10,
// 12 and 17 through the on/off pairs for W, U, B and I, ending with the page start.
TEST(ParsePrinterProfile, ReadsTheLayoutWithoutSignature) {
  PrinterProfile profile = ParsePrinterProfile(
      "04[10]04[12]04[17]04[W+]04[W-]04[U+]04[U-]04[B+]04[B-]04[I+]04[I-]04[PS]", '1');
  const PrinterProfile expected = {"[10]", "[12]", "[17]", "[W+]", "[W-]", "[U+]",
                                   "[U-]", "[B+]", "[B-]", "[I+]", "[I-]", "[PS]"};
  EXPECT_EQ(profile, expected);
}

TEST(ParsePrinterProfile, ChoosesTheBlockOfTheDeviceCode) {
  struct Case {
    char code;
    std::string bold_on;
    std::string page_start;
  };
  // 'I' reads the same block as '1'. Codes past the block count fall back to block 1.
  const Case kCases[] = {
      {'1', "B1", "S1"},
      {'I', "B1", "S1"},
      {'2', "B2", "S2!"},
      // A block number past the count of blocks reads the first block.
      {'3', "B1", "S1"},
      {'9', "B1", "S1"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    PrinterProfile profile = ParsePrinterProfile(kTwoBlocks, c.code);
    EXPECT_EQ(profile[ProfileSlot::kBoldOn], c.bold_on);
    EXPECT_EQ(profile[ProfileSlot::kPageStart], c.page_start);
    EXPECT_EQ(profile[ProfileSlot::kPitch12], "p2");
  }
}

TEST(ParsePrinterProfile, SkipsEveryEntryOfAnEarlierBlock) {
  // Thirteen entries per block: the thirteenth of block 1 must be skipped, not read as a head.
  const std::string file =
      "ZULPRT2 13hh01a01b01c01d01e01f01g01h01i01j01k01l03xyzHH"
      "01A01B01C01D01E01F01G01H01I01J01K01L03XYZ";
  // Block 1's thirteenth entry "03xyz" is stepped over, then the head "HH" is skipped, so the
  // second block's first entry is read as "A".
  PrinterProfile second = ParsePrinterProfile(file, '2');
  EXPECT_EQ(second[ProfileSlot::kPitch10], "A");
  EXPECT_EQ(second[ProfileSlot::kPageStart], "L");
  PrinterProfile first = ParsePrinterProfile(file, '1');
  EXPECT_EQ(first[ProfileSlot::kPitch10], "a");
  EXPECT_EQ(first[ProfileSlot::kPageStart], "l");
}

// Every case reads with code '9'. "05AB" yields "AB" plus three zero bytes. A length of " 3" or "3
// " counts as 3, "-1" and "ab" as 0, and "ZULPRT9999" on a short file yields an empty profile.
TEST(ParsePrinterProfile, ReadsBytesPastTheEndAsZero) {
  struct Case {
    std::string name;
    std::string file;
    PrinterProfile expected;
  };
  const Case kCases[] = {
      {"empty", "", {}},
      {"short entry", "05AB", {"AB\0\0\0"s}},
      {"one digit with blank after", "3 abc1 x 2yz", {"abc", "x", "yz"}},
      {"negative length reads nothing", "-101x", {"", "x"}},
      {"length without digits", "ab01x", {"", "x"}},
      {"signature only", "ZULPRT", {}},
      {"signature, one block, short", "ZULPRT 112hh02ab03c", {"ab", "c\0\0"s}},
      {"huge counts on a short file", "ZULPRT9999", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParsePrinterProfile(c.file, '9'), c.expected);
  }
}

TEST(ParsePrinterProfile, StopsAtTheFurthestReachableByte) {
  // Nine blocks of 99 entries of 99 bytes: the ninth block's last entry ends at the reach.
  std::string entry = "99" + std::string(99, 'e');
  std::string block = "hh";
  for (int i = 0; i < 99; ++i) block += entry;
  std::string file = "ZULPRT9999";
  for (int i = 0; i < 9; ++i) file += block;
  // Each entry takes 101 bytes. The last block's entries begin 99 × 101 bytes before the end, so
  // adding 11 × 101 + 2 lands on the first data byte of its twelfth entry.
  file.replace(file.size() - 99 * 101 + 11 * 101 + 2, 3, "end");
  PrinterProfile profile = ParsePrinterProfile(file, '9');
  EXPECT_EQ(profile[ProfileSlot::kPageStart].substr(0, 3), "end");
  EXPECT_EQ(profile[ProfileSlot::kPageStart].size(), 99u);
  // The reach must cover the 10-byte header, eight whole blocks, the ninth block's head and its
  // first twelve entries.
  EXPECT_LE(10 + 8 * block.size() + 2 + 12 * entry.size(), kPrinterProfileReach);
}

TEST(LoadPrinterProfile, CreatesAMissingFileEmpty) {
  MemoryFileSystem files;
  files.AddDirectory("/term/");
  // A missing file yields the empty profile and is created with no contents.
  EXPECT_EQ(LoadPrinterProfile(files, "/term/Printer.cfg", '1'), PrinterProfile());
  EXPECT_TRUE(files.Exists("/term/Printer.cfg"));
  EXPECT_EQ(files.Contents("/term/Printer.cfg"), "");
}

TEST(LoadPrinterProfile, ReadsTheFileIgnoringCase) {
  MemoryFileSystem files;
  files.AddDirectory("/term/");
  // The file on disk is named in capitals, yet the lookup by "Printer.cfg" still finds it.
  files.AddFile("/term/PRINTER.CFG", "02ab");
  EXPECT_EQ(LoadPrinterProfile(files, "/term/Printer.cfg", '1')[ProfileSlot::kPitch10], "ab");
}

// Files that may be read but not written, as a shared terminal folder may hold them.
class ReadOnlyFileSystem : public MemoryFileSystem {
 public:
  // Opening for writing always fails here, while reading still works.
  std::unique_ptr<BinaryFile> OpenBinary(const std::string&) override { return nullptr; }
};

TEST(LoadPrinterProfile, ReadsAFileThatCannotBeWritten) {
  ReadOnlyFileSystem files;
  files.AddDirectory("/term/");
  files.AddFile("/term/Printer.cfg", "02ab03cde");
  PrinterProfile profile = LoadPrinterProfile(files, "/term/Printer.cfg", '1');
  EXPECT_EQ(profile[ProfileSlot::kPitch10], "ab");
  EXPECT_EQ(profile[ProfileSlot::kPitch12], "cde");
}

TEST(ResetSequence, RunsTheFiveResetSequencesTogether) {
  const PrinterProfile profile = {"P10", "P12", "P17", "W+", "W-", "U+",
                                  "U-",  "B+",  "B-",  "I+", "I-", "PS"};
  // The pitch 10 sequence comes first, then the off sequences in the order W, B, U, I.
  EXPECT_EQ(ResetSequence(profile), "P10W-B-U-I-");
}

}  // namespace
}  // namespace zul
