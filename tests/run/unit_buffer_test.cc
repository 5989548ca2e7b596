/*
 * Checks how UnitBuffer maps a byte offset to the unit holding it. Bytes added with AddBytes
 * become one unit per byte. AddUnit keeps its bytes together with its armed flag, and an empty
 * unit takes no offset.
 */
#include "run/unit_buffer.h"

#include <gtest/gtest.h>

namespace zul {
namespace {

TEST(UnitBuffer, FindsTheUnitHoldingAByte) {
  UnitBuffer buffer;
  buffer.AddBytes("abc", true);
  buffer.AddUnit("XYZ", true);
  buffer.AddUnit("", true);
  buffer.AddUnit("PQR", true);
  buffer.AddUnit("\r\n", false);
  buffer.AddBytes("de", false);
  EXPECT_EQ(buffer.bytes(), "abcXYZPQR\r\nde");
  struct Case {
    size_t offset;
    size_t begin;
    size_t end;
    bool armed;
  };
  // "abc" gives three 1-byte units, and PQR stays 6-9 since the empty unit holds no byte. Offset
  // 10 is the "\n" of the "\r\n" unit 9-11, and "de" gives unarmed 1-byte units.
  const Case kCases[] = {
      {0, 0, 1, true},    {2, 2, 3, true},     {3, 3, 6, true},
      {5, 3, 6, true},    {6, 6, 9, true},     {8, 6, 9, true},
      {10, 9, 11, false}, {11, 11, 12, false}, {12, 12, 13, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.offset);
    UnitBuffer::Unit unit = buffer.UnitAt(c.offset);
    EXPECT_EQ(unit.begin, c.begin);
    EXPECT_EQ(unit.end, c.end);
    EXPECT_EQ(unit.armed, c.armed);
  }
  buffer.Clear();
  EXPECT_TRUE(buffer.empty());
  buffer.AddUnit("xy", false);
  // After Clear, offsets count from 0 again.
  EXPECT_EQ(buffer.UnitAt(1).begin, 0u);
}

}  // namespace
}  // namespace zul
