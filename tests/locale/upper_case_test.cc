#include "locale/upper_case.h"

#include <gtest/gtest.h>

#include <string>

namespace zul {
namespace {

TEST(UpperCaseOem, KeepsAccents) {
  EXPECT_EQ(UpperCaseOem("mar\x87"), "MAR\x80");
  EXPECT_EQ(UpperCaseOem("hereu\x8ar"), "HEREU\xd4R");
  EXPECT_EQ(UpperCaseOem("g\x8ar"), "G\xd4R");
  EXPECT_EQ(UpperCaseOem("septiembre"), "SEPTIEMBRE");
  EXPECT_EQ(UpperCaseOem(""), "");
}

TEST(UpperCaseOem, ChangesOnlyTheLettersOfItsTable) {
  // Lower-case letters and their capitals, byte for byte.
  const std::string lower =
      "abcdefghijklmnopqrstuvwxyz"
      "\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8d\x91\x93\x94\x95\x96\x97"
      "\xa0\xa1\xa2\xa3\xa4\xc6\xd0\xe4\xec";
  const std::string upper =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
      "\x9a\x90\xb6\x8e\xb7\x8f\x80\xd2\xd3\xd4\xd8\xd7\xde\x92\xe2\x99\xe3\xea\xeb"
      "\xb5\xd6\xe0\xe9\xa5\xc7\xd1\xe5\xed";
  ASSERT_EQ(lower.size(), 54u);
  EXPECT_EQ(UpperCaseOem(lower), upper);
  // Every other byte stays, the lower-case letters the table leaves alone among them
  // (ø þ ÿ ß ı µ), as do digits, capitals and box drawing.
  for (int code = 0; code < 256; ++code) {
    const std::string byte(1, static_cast<char>(code));
    if (lower.find(byte) != std::string::npos) continue;
    EXPECT_EQ(UpperCaseOem(byte), byte) << "code " << code;
  }
}

}  // namespace
}  // namespace zul
