#include "run/esc_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/scripted_console.h"

namespace zul {
namespace {

using namespace std::string_literals;

// Each call of the watch reads one input: Esc abandons the wait, a character is kept for the next
// key wait, anything else is dropped, and nothing pending or an input that has ended abandons
// nothing.
TEST(EscWatch, EscAbandonsAndOtherKeysWaitForTheNextKeyWait) {
  struct Case {
    const char* name;
    std::vector<std::string> inputs;  // "" reads nothing
    bool ends;                        // once the inputs are used up, the input has ended
    std::vector<bool> abandoned;      // what each call answers
    std::string type_ahead;
  };
  const Case kCases[] = {
      {"Esc", {"\x1b"}, false, {true}, ""},
      {"keys before Esc", {"a", "", "b", "\x1b"}, false, {false, false, false, true}, "ab"},
      {"an extended key and a mouse record are dropped",
       {"\0\x48"s, "\xff\xff\x08\x01", "c"},
       false,
       {false, false, false},
       "c"},
      {"nothing typed", {}, false, {false, false}, ""},
      {"the input has ended", {}, true, {false, false}, ""},
      {"keys, then the end", {"x"}, true, {false, false}, "x"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScriptedConsole console;
    console.SetEscWhenExhausted(c.ends);
    for (const std::string& input : c.inputs) console.QueueInput({input, {}, 0, 0});
    KeyState keys;
    EscWatch watch(console, keys);
    std::vector<bool> abandoned;
    for (size_t i = 0; i < c.abandoned.size(); ++i) abandoned.push_back(watch.Abandoned());
    EXPECT_EQ(abandoned, c.abandoned);
    EXPECT_EQ(keys.TypeAhead, c.type_ahead);
  }
}

// An input that ends at the very read gives Esc, which nobody typed.
class EndingConsole : public ScriptedConsole {
 public:
  std::string ReadKey() override {
    ended_ = true;
    return "\x1b";
  }
  bool InputEnded() const override { return ended_; }

 private:
  bool ended_ = false;
};

TEST(EscWatch, EscOfAnInputThatEndedAbandonsNothing) {
  EndingConsole console;
  KeyState keys;
  EscWatch watch(console, keys);
  EXPECT_FALSE(watch.Abandoned());
  EXPECT_FALSE(watch.Abandoned());
  EXPECT_EQ(keys.TypeAhead, "");
}

}  // namespace
}  // namespace zul
