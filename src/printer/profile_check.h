#ifndef ZUL_PRINTER_PROFILE_CHECK_H_
#define ZUL_PRINTER_PROFILE_CHECK_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "printer/printer_profile.h"

namespace zul {

// What an administrator needs to know about a printer profile: how it is laid out, the sequences a
// run takes from it, and every place where it departs from its format.
struct ProfileCheck {
  bool signature = false;  // starts with "ZULPRT": several printers in blocks
  size_t blocks = 0;       // with the signature: the blocks it says it holds
  size_t entries = 0;      // with the signature: the entries it says each block holds
  size_t block = 0;        // with the signature: the block the device code reads, from 1
  PrinterProfile profile;  // what a run sends, as ParsePrinterProfile reads it
  // Each in words, saying where (the byte offset, the block, the entry and its slot name) and
  // what is wrong; empty for a sound file.
  std::vector<std::string> defects;
};

// Checks the bytes of a printer profile as read for `device_code`. Every length and count must be
// two decimal characters (a one-digit number with a blank before or after it), every entry must
// lie within the file, blocks must hold the twelve entries of a printer, the device code must
// name a block the file holds, and nothing may follow the last entry.
ProfileCheck CheckPrinterProfile(std::string_view file, char device_code);

// Bytes as printer manuals write them: names for control bytes, the character for the others,
// then their decimal values: "ESC P DC2 (27 80 18)"; "empty" for none.
std::string DescribeBytes(std::string_view bytes);

}  // namespace zul

#endif  // ZUL_PRINTER_PROFILE_CHECK_H_
