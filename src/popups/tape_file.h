#ifndef ZUL_POPUPS_TAPE_FILE_H_
#define ZUL_POPUPS_TAPE_FILE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "popups/calculator_state.h"

namespace zul {

// How far into a tape file reading goes: 25 lines of 1 KiB, far beyond what is ever written.
inline constexpr size_t kTapeFileReach = 25 * 1024;

// The state a tape file holds. Whatever can be read is used, brought into its range; everything
// else keeps its default, so any bytes give a usable state. Numbers keep 15 significant digits,
// so that FormatTapeFile followed by ParseTapeFile gives the same state back.
CalculatorState ParseTapeFile(std::string_view bytes);

// The whole file: three header lines and the 22 entries, each line ended by CR LF.
std::string FormatTapeFile(const CalculatorState& state);

// The state in the tape file at `path`, which is created empty when it cannot be read. A file
// that cannot be read or created gives the defaults.
CalculatorState LoadTapeFile(FileSystem& files, const std::string& path);

// Replaces the tape file whole; on failure the old file stays as it was. Fault::kNone on success.
[[nodiscard]] Fault SaveTapeFile(FileSystem& files, const std::string& path,
                                 const CalculatorState& state);

}  // namespace zul

#endif  // ZUL_POPUPS_TAPE_FILE_H_
