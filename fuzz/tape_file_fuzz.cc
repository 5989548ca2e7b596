// ZULCALC.TMP on arbitrary bytes: every value in its range, the written file reads back to the
// same state, and the calculator keeps working on whatever state was read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "popups/calculator_keys.h"
#include "popups/tape_file.h"

namespace {

bool InRange(int value, int first, int last) { return value >= first && value <= last; }

// NUL counts as an operator too, besides the eight listed bytes, the blank among them.
bool IsOperator(char op) {
  return op == '\0' || std::string_view("+-*/%R= ").find(op) != std::string_view::npos;
}

// Every field of a state must be in range and finite; pending holds at most one of + - * /, and
// each tape entry's op must pass IsOperator.
void Check(const zul::CalculatorState& state) {
  bool ok = InRange(state.column, 1, 55) && InRange(state.first_shown, 2, 23) &&
            InRange(state.decimals, 0, 15) && std::isfinite(state.display) &&
            std::isfinite(state.accumulator) && state.last_key.size() <= 2 &&
            (state.pending.empty() ||
             (state.pending.size() == 1 &&
              std::string_view("+-*/").find(state.pending[0]) != std::string_view::npos));
  for (const zul::TapeEntry& entry : state.tape) {
    ok = ok && std::isfinite(entry.value) && InRange(entry.decimals, 0, 15) && IsOperator(entry.op);
  }
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const zul::CalculatorState state = zul::ParseTapeFile(bytes);
  Check(state);
  const std::string written = zul::FormatTapeFile(state);
  const zul::CalculatorState back = zul::ParseTapeFile(written);
  // Written and read back, the state must compare equal and write the same bytes again, so one
  // pass already reaches a fixed point.
  if (!(back == state) || zul::FormatTapeFile(back) != written) __builtin_trap();

  // Each key goes to its own copy of the read state, followed by "=", and the result must still
  // pass Check and give some finish text.
  for (const char* keys : {"+", "-", "*", "/", "%", "R", "=", "\b", "T", "C", "9", "."}) {
    zul::CalculatorState next = state;
    zul::ApplyCalculatorKey(next, keys);
    zul::ApplyCalculatorKey(next, "=");
    Check(next);
    if (zul::FinishText(next).empty()) __builtin_trap();
  }
  return 0;
}
