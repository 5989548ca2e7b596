/*
 * Tests the keeping of printed listings. KeepListing adds a record to a history folder and removes
 * the oldest entries until both the count bound and the size bound hold. It returns "" on success,
 * or a log line, in which case the folder keeps what it had. LoadHistoryBounds reads the bounds
 * from the print profile, falling back to defaults. CapturingSource keeps a copy of what is read
 * through it, up to a limit. ListingTitle picks a title out of the listing's text.
 */
#include "run/history_keeper.h"

#include <gtest/gtest.h>

#include "fakes/memory_file_system.h"
#include "fakes/memory_history_folder.h"
#include "platform/bytes_source.h"

namespace zul {
namespace {

// The listing is a single file of listing_size 'x' bytes. The time tells the kept records apart
// and gives their order.
HistoryRecord RecordOf(size_t listing_size, int64_t time = 0) {
  HistoryRecord record;
  record.time = time;
  record.files = {{"/s/zulprint.tmp", true, std::string(listing_size, 'x')}};
  return record;
}

TEST(KeepListing, KeepsTheLastListingsWithinBothBounds) {
  MemoryHistoryFolder folder;
  HistoryBounds bounds;
  bounds.listings = 100;
  bounds.megabytes = 1;
  // A thousand small listings: the last hundred stay, the newest last.
  for (int64_t n = 1; n <= 1000; ++n) EXPECT_EQ(KeepListing(folder, RecordOf(10, n), bounds), "");
  std::vector<HistoryEntry> entries = folder.List();
  ASSERT_EQ(entries.size(), 100u);
  std::string bytes;
  ASSERT_TRUE(folder.Read(entries.back().name, &bytes));
  // With 1000 additions and a bound of 100, the oldest record kept is 1000 - 100 + 1 = 901.
  EXPECT_EQ(ReadHistoryRecord(bytes)->time, 1000);
  ASSERT_TRUE(folder.Read(entries.front().name, &bytes));
  EXPECT_EQ(ReadHistoryRecord(bytes)->time, 901);

  // Large ones: the megabyte holds the last three of 300 KB, whatever the count allows, and
  // nothing older.
  for (int64_t n = 1; n <= 5; ++n) {
    EXPECT_EQ(KeepListing(folder, RecordOf(300 * 1024, n), bounds), "");
  }
  uint64_t total = 0;
  for (const HistoryEntry& entry : folder.List()) total += entry.size;
  EXPECT_LE(total, bounds.bytes());
  EXPECT_EQ(folder.List().size(), 3u);
}

TEST(KeepListing, TellsTheLogWhenItCannotKeepTheListing) {
  MemoryHistoryFolder folder;
  HistoryBounds bounds;
  bounds.megabytes = 1;
  ASSERT_EQ(KeepListing(folder, RecordOf(10), bounds), "");
  // A listing larger than the whole size bound is refused rather than emptying the history for it.
  EXPECT_EQ(KeepListing(folder, RecordOf(2 * 1024 * 1024), bounds),
            "zulprint: history not kept in /home/anna/.local/state/zulprint/history/: the "
            "listing is larger than the history may be (1 MB)");
  // When the folder's add fails, the folder's own error text ends the log line.
  folder.FailAdds("No space left on device");
  EXPECT_EQ(KeepListing(folder, RecordOf(10), bounds),
            "zulprint: history not kept in /home/anna/.local/state/zulprint/history/: No space "
            "left on device");
  // What was kept stays.
  EXPECT_EQ(folder.List().size(), 1u);
}

TEST(HistoryBounds, ComeFromThePrintProfile) {
  MemoryFileSystem files;
  EXPECT_EQ(LoadHistoryBounds(files, "/t/").listings, HistoryBounds::kListings);
  // A value that is not a number ("x") keeps the default.
  files.AddFile("/t/ZULPRINT.INI", "[Historia]\r\nLlistats=7\r\nMegues=x\r\n");
  const HistoryBounds bounds = LoadHistoryBounds(files, "/t/");
  EXPECT_EQ(bounds.listings, 7);
  EXPECT_EQ(bounds.megabytes, HistoryBounds::kMegabytes);
  // Zero listings is accepted as a bound, but a negative number of megabytes falls back to the
  // default.
  files.AddFile("/t/ZULPRINT.INI", "[Historia]\r\nLlistats=0\r\nMegues=-3\r\n");
  EXPECT_EQ(LoadHistoryBounds(files, "/t/").listings, 0);
  EXPECT_EQ(LoadHistoryBounds(files, "/t/").megabytes, HistoryBounds::kMegabytes);
}

TEST(CapturingSource, KeepsWhatIsReadUpToItsLimit) {
  const std::string listing = "1,A,1\r\n2,B,1\r\n";
  BytesSource source(listing);
  CapturingSource capture(source, 100);
  char block[4];
  // Only 4 bytes are read here. Complete reads the rest, so bytes() holds the whole listing.
  EXPECT_EQ(capture.Read(block, sizeof block), 4u);
  // The rest is read when the run stopped early.
  EXPECT_TRUE(capture.Complete());
  EXPECT_EQ(capture.bytes(), listing);

  BytesSource again(listing);
  // The 14-byte listing exceeds the limit of 5, so the capture reports too_large and keeps no
  // bytes at all.
  CapturingSource small(again, 5);
  EXPECT_FALSE(small.Complete());
  EXPECT_TRUE(small.too_large());
  EXPECT_EQ(small.bytes(), "");
}

TEST(ListingTitle, IsTheFirstTextShown) {
  // PAGE, attribute and blank-text lines are passed over. The text is trimmed, and its tab becomes
  // a single space.
  EXPECT_EQ(ListingTitle("PAGE 66\r\n*B\r\n1,   ,0\r\n5,  FACTURES\tDESEMBRE  ,1\r\n9,X,1\r\n"),
            "FACTURES DESEMBRE");
  EXPECT_EQ(ListingTitle("PAGE 66\r\n"), "");
  // A longer text is cut to 80 characters.
  EXPECT_EQ(ListingTitle("1," + std::string(100, 'A') + ",1\r\n"), std::string(80, 'A'));
}

}  // namespace
}  // namespace zul
