/*
 * Upper-cases code page 850 text through a 256-entry table built at compile time. Every byte first
 * maps to itself, then a..z drop by 32, then each accented pair overwrites its lower-case entry.
 * UpperCaseOem copies the text and replaces every byte through the table.
 */
#include "locale/upper_case.h"

#include <array>

namespace zul {
namespace {

struct CasePair {
  unsigned char lower;
  unsigned char upper;
};

// The accented letters and their code page 850 capitals.
constexpr CasePair kAccented[] = {
    {129, 154}, {130, 144}, {131, 182}, {132, 142}, {133, 183}, {134, 143}, {135, 128},
    {136, 210}, {137, 211}, {138, 212}, {139, 216}, {140, 215}, {141, 222}, {145, 146},
    {147, 226}, {148, 153}, {149, 227}, {150, 234}, {151, 235}, {160, 181}, {161, 214},
    {162, 224}, {163, 233}, {164, 165}, {198, 199}, {208, 209}, {228, 229}, {236, 237},
};

constexpr std::array<unsigned char, 256> MakeUpperTable() {
  std::array<unsigned char, 256> table{};
  for (size_t code = 0; code < table.size(); ++code) table[code] = static_cast<unsigned char>(code);
  for (size_t code = 'a'; code <= 'z'; ++code) table[code] = static_cast<unsigned char>(code - 32);
  for (const CasePair& pair : kAccented) table[pair.lower] = pair.upper;
  return table;
}

constexpr std::array<unsigned char, 256> kUpper = MakeUpperTable();

}  // namespace

std::string UpperCaseOem(std::string_view text) {
  std::string upper(text);
  // The cast to unsigned char keeps bytes above 127 from giving a negative index.
  for (char& c : upper) c = static_cast<char>(kUpper[static_cast<unsigned char>(c)]);
  return upper;
}

}  // namespace zul
