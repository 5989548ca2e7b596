/*
 * Checks that history records survive a write and read: an empty record and a full one read back
 * equal. It also checks that the reader refuses a record that is cut short, has a byte added, or
 * has a count or value changed, and that it skips a field whose name it does not know. The written
 * form shown below puts a name and a byte count on one line and the value on the next, as in
 * "pages 1\n5".
 */
#include "run/history_record.h"

#include <gtest/gtest.h>

namespace zul {
namespace {

// Fills every field with awkward values: a title ending in a byte above 127, an empty environment
// value, a file marked absent, and file contents holding a NUL and CR LF.
HistoryRecord FullRecord() {
  HistoryRecord record;
  record.time = 1765792800;
  record.user = "anna";
  record.device = "lpt1:";
  record.target = "/dev/usb/lp0";
  record.title = "FACTURES DESEMBRE \x80";
  record.reprint = "printed again, pages 2-3";
  record.pages = 5;
  record.lines = 300;
  record.outcome = ListingOutcome::kAbandoned;
  record.page_at = 3;
  record.line_at = 12;
  record.jobs = {17, 18};
  record.faults = {{25, 3, 12, "retry"}, {61, 3, 12, "abandon"}};
  record.environment = {{"ZULTMP", "/tmp/s"}, {"ZULTERM", ""}};
  // The explicit length 10 keeps the embedded NUL; built from the literal alone, the string would
  // stop at the \0.
  record.files = {{"/tmp/s/zulprint.tmp", true, std::string("1,A\0\n,1\r\n", 10)},
                  {"/tmp/s/Printer.cfg", false, ""},
                  {"/tmp/s/VaroTerm.ini", true, ""}};
  return record;
}

TEST(HistoryRecord, ReadsBackWhatWasWritten) {
  // Covers the all-default record, where every list is empty, as well as the full one.
  for (const HistoryRecord& record : {HistoryRecord{}, FullRecord()}) {
    const std::optional<HistoryRecord> read = ReadHistoryRecord(WriteHistoryRecord(record));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, record);
  }
  // File finds an entry by path even when it is marked absent; a path that is not listed gives
  // nullptr.
  EXPECT_EQ(FullRecord().File("/tmp/s/Printer.cfg")->present, false);
  EXPECT_EQ(FullRecord().File("/tmp/s/none"), nullptr);
}

TEST(HistoryRecord, TakesNoCutOrChangedRecordForAWholeOne) {
  const std::string bytes = WriteHistoryRecord(FullRecord());
  // A record cut anywhere (a crash before the data reached the disk) is no record.
  for (size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_FALSE(ReadHistoryRecord(std::string_view(bytes).substr(0, size)).has_value()) << size;
  }
  EXPECT_FALSE(ReadHistoryRecord(bytes + "x").has_value());
  // Each change alters the first match of `from`. The counts are value lengths in bytes: the title
  // "FACTURES DESEMBRE \x80" is 19 bytes and "25 3 12 retry" is 13. Raising the title count to 99
  // or making it -1 must fail, as must a non-digit in a number or an unknown outcome name.
  struct Case {
    const char* from;
    const char* to;
  } const kChanges[] = {
      {"zulprint history 1", "zulprint history 2"},
      {"pages 1\n5", "pages 1\nx"},
      {"outcome 9\nabandoned", "outcome 9\nabandonex"},
      {"job 2\n17", "job 2\n1x"},
      {"fault 13\n25 3 12 retry", "fault 13\n25 3 1x retry"},
      {"title 19\n", "title 99\n"},
      {"title 19\n", "title -1\n"},
  };
  for (const Case& c : kChanges) {
    SCOPED_TRACE(c.from);
    std::string changed = bytes;
    const size_t at = changed.find(c.from);
    // Makes the case fail if the written form no longer contains the pattern, instead of silently
    // testing the unchanged bytes.
    ASSERT_NE(at, std::string::npos);
    changed.replace(at, std::string_view(c.from).size(), c.to);
    EXPECT_FALSE(ReadHistoryRecord(changed).has_value());
  }
}

TEST(HistoryRecord, SkipsFieldsItDoesNotKnow) {
  std::string bytes = WriteHistoryRecord(FullRecord());
  // Inserts a 4-byte field "colour" before "user"; the reader must skip it by its count and keep
  // every known field.
  bytes.insert(bytes.find("user "), "colour 4\nblue\n");
  const std::optional<HistoryRecord> read = ReadHistoryRecord(bytes);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, FullRecord());
}

}  // namespace
}  // namespace zul
