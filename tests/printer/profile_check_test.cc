/*
 * Tests CheckPrinterProfile, which walks a profile text as ParsePrinterProfile reads it. It
 * reports each defect with its byte offset, the entry number and slot name, and the value used
 * instead. It returns the profile a run would send, along with the layout it found: signature,
 * block count, entry count and the block read. DescribeBytes gives a control-byte name for each
 * byte, followed by every decimal value.
 */
#include "printer/profile_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zul {
namespace {

using namespace std::string_literals;

// Twelve entries, each of length "00".
const std::string kTwelveEmpty = "000000000000000000000000";

// Two sound printer blocks; block 2 has BoldOn ESC E.
const std::string kTwoBlocks =
    "ZULPRT"
    " 2"
    "12"
    "h1" +
    kTwelveEmpty + "h2" + "00000000000000" + "02\x1b" + "E" + "00000000";

TEST(CheckPrinterProfile, NamesEachDefectWhereItIs) {
  struct Case {
    std::string name;
    std::string file;
    char device_code;
    std::vector<std::string> defects;
  };
  // In "one entry per line", CR LF at byte 4 stands where entry 2's length belongs and is read as
  // 0. The second CR LF does the same for entry 4 at byte 10, and the file ends at byte 12. In
  // "lengths written otherwise", " 1" passes without a defect, while "1 ESC" is flagged and read
  // as 1.
  const Case kCases[] = {
      {"sound, without signature", "02\x1bP" + kTwelveEmpty.substr(2), '1', {}},
      {"sound, two blocks", kTwoBlocks, '2', {}},
      {"one entry per line",
       "02\x1bP\r\n02\x1bM\r\n",
       '1',
       {"byte 4: the length of entry 2 (Pitch12), CR LF (13 10), is not two decimal characters; a "
        "line end stands where a number belongs (entries follow each other with nothing between "
        "them); read as 0",
        "byte 10: the length of entry 4 (DoubleWidthOn), CR LF (13 10), is not two decimal "
        "characters; a line end stands where a number belongs (entries follow each other with "
        "nothing between them); read as 0",
        "byte 12: the file ends before the length of entry 5 (DoubleWidthOff)"}},
      {"lengths written otherwise",
       " 1x1\x1b"
       "E" +
           kTwelveEmpty.substr(6) + "-1",
       '1',
       {"byte 3: the length of entry 2 (Pitch12), 1 ESC (49 27), is not two decimal characters; "
        "read as 1",
        "byte 24: the length of entry 12 (PageStart), - 1 (45 49), is not two decimal characters; "
        "read as 0"}},
      {"an entry past the end",
       kTwelveEmpty.substr(0, 14) + "05AB",
       '1',
       {"byte 16: the file ends inside entry 8 (BoldOn): 2 of 5 bytes, the rest read as zero "
        "bytes"}},
      {"a line end after the last entry",
       kTwelveEmpty + "\n",
       '1',
       {"byte 24: 1 byte follows the last entry, never read: LF (10)"}},
      {"a block past the count",
       kTwoBlocks,
       '3',
       {"byte 6: printer 3 asks for block 3, but the file holds 2: block 1 is used"}},
      {"blocks too short",
       "ZULPRT 1 8h1" + kTwelveEmpty.substr(0, 16),
       '1',
       {"byte 8: blocks hold 8 entries, not the 12 of a printer: the rest are read from whatever "
        "follows"}},
      {"a block missing", kTwoBlocks.substr(0, 36), '1', {"byte 36: the file ends before block 2"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Every case's defects must match exactly and in order.
    const ProfileCheck check = CheckPrinterProfile(c.file, c.device_code);
    EXPECT_EQ(check.defects, c.defects);
    // The sequences are those a run sends.
    EXPECT_EQ(check.profile, ParsePrinterProfile(c.file, c.device_code));
  }
}

TEST(CheckPrinterProfile, TellsTheLayoutAndTheBlockRead) {
  const ProfileCheck check = CheckPrinterProfile(kTwoBlocks, '2');
  EXPECT_TRUE(check.signature);
  EXPECT_EQ(check.blocks, 2u);
  EXPECT_EQ(check.entries, 12u);
  EXPECT_EQ(check.block, 2u);
  EXPECT_EQ(check.profile[ProfileSlot::kBoldOn],
            "\x1b"
            "E");
  // Code 'I' reads block 1, and bare entries report no signature.
  EXPECT_EQ(CheckPrinterProfile(kTwoBlocks, 'I').block, 1u);
  EXPECT_FALSE(CheckPrinterProfile(kTwelveEmpty, '1').signature);
}

TEST(DescribeBytes, NamesControlBytesAndGivesEveryValue) {
  EXPECT_EQ(DescribeBytes(""), "empty");
  // Names come first, then the decimal values in parentheses. An empty input gives "empty", and a
  // high byte is written as xFF.
  EXPECT_EQ(DescribeBytes("\x1bP\x12"), "ESC P DC2 (27 80 18)");
  EXPECT_EQ(DescribeBytes(" \x7f\xff\x00"s), "SP DEL xFF NUL (32 127 255 0)");
}

}  // namespace
}  // namespace zul
