#ifndef ZUL_POPUPS_HOT_KEY_POPUP_H_
#define ZUL_POPUPS_HOT_KEY_POPUP_H_

#include <string>

namespace zul {

// A pop-up tool that its hot key opens at any key wait (see RegisterHotKey).
class HotKeyPopup {
 public:
  virtual ~HotKeyPopup() = default;
  // Runs nested inside the key wait that saw the hot key and leaves the screen as it found it.
  // Returns the text to type into the waiting screen, possibly empty.
  virtual std::string Open() = 0;
};

}  // namespace zul

#endif  // ZUL_POPUPS_HOT_KEY_POPUP_H_
