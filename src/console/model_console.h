#ifndef ZUL_CONSOLE_MODEL_CONSOLE_H_
#define ZUL_CONSOLE_MODEL_CONSOLE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "console/screen_buffer.h"

namespace zul {

// A console whose screen is the 25 x 80 screen model: the output half of Console, kept once for
// every console. A console that shows the model somewhere learns of each change through the
// hooks; the input half is each console's own.
class ModelConsole : public Console {
 public:
  int Rows() const final { return model_.Rows(); }
  int Columns() const final { return model_.Columns(); }
  void SetColour(int foreground, int background) final { model_.SetColour(foreground, background); }
  void MoveCursor(int row, int column) final {
    model_.MoveCursor(row, column);
    CursorMoved();
  }
  int CursorRow() const final {
    CursorRead();
    return model_.CursorRow();
  }
  int CursorColumn() const final {
    CursorRead();
    return model_.CursorColumn();
  }
  void WriteText(std::string_view text) final;
  void WriteBlanks(int count) final;
  uint8_t CharAt(int row, int column) const final { return model_.CharAt(row, column); }
  uint8_t AttrAt(int row, int column) const final { return model_.AttrAt(row, column); }
  void ShowCursor(bool on) final {
    model_.ShowCursor(on);
    CursorShown();
  }

  // The model as the program left it.
  const ScreenBuffer& screen() const { return model_; }

 protected:
  // Changes the model without telling the hooks.
  ScreenBuffer& model() { return model_; }

  // Told before `cells` cells (at least one) are written from the cursor on.
  virtual void WillWrite(size_t /*cells*/) {}
  // Told after the program moved the cursor, or showed or hid it.
  virtual void CursorMoved() {}
  virtual void CursorShown() {}
  // Told when the program asks where the cursor is.
  virtual void CursorRead() const {}

 private:
  ScreenBuffer model_;
};

}  // namespace zul

#endif  // ZUL_CONSOLE_MODEL_CONSOLE_H_
