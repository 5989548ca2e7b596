#ifndef ZUL_TESTS_POPUPS_POPUP_TEST_H_
#define ZUL_TESTS_POPUPS_POPUP_TEST_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_console.h"
#include "support/popup_fixture.h"

namespace zul::testing {

// What the pop-ups work on, with a screen that keeps what stood at every key read, and a palette
// whose entries 0..4 are told apart by their attribute bytes 0x1F, 0x27, 0x30, 0x40, 0x50.
class PopupTest : public ::testing::Test {
 protected:
  PopupTest() { t_.palette = ParsePalette("15010702000300040005"); }

  // One input per key text.
  void Keys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) console_.QueueInput({key, {}, 0, 0});
  }
  // Fills every row with its own letter, A at the top.
  void FillScreen() {
    for (int row = 1; row <= 25; ++row) {
      console_.MoveCursor(row, 1);
      console_.WriteText(std::string(80, static_cast<char>('A' + row - 1)));
    }
  }

  BasicPopupFixture<FrameConsole> t_;
  FrameConsole& console_ = t_.console;
};

}  // namespace zul::testing

#endif  // ZUL_TESTS_POPUPS_POPUP_TEST_H_
