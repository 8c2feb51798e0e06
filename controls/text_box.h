#pragma once

#include <functional>

#include "controls/control.h"

namespace vardelo {

// Key codes the program reacts to.
namespace key {
inline constexpr int Escape = 27;
inline constexpr int Return = 13;
inline constexpr int F1 = 112;
inline constexpr int F4 = 115;
inline constexpr int F9 = 120;
}  // namespace key

// What a box tells the user, in the program's words, when it refuses what was typed or
// pasted. Windows-1256, like every text of the program.
struct TypingRefusals {
  AnsiText notInCodePage;         // a character the code page cannot hold
  AnsiText notInCodePageSeveral;  // several of them
  AnsiText tooLong;               // past the box's maximum length
  AnsiText locked;
};

// An edit box. Its text is Windows-1256; the maximum length counts those bytes.
class TextBox : public Control {
 public:
  using Control::Control;
  ControlKind kind() const override { return ControlKind::TextBox; }

  const AnsiText& text() const { return text_; }
  // Set by the program: raises onChange when the text differs, as a typed change does.
  void setText(AnsiText t);

  bool locked() const { return locked_; }
  void setLocked(bool l);
  int maxLength() const { return maxLength_; }  // 0: no limit
  void setMaxLength(int n);
  bool multiLine() const { return multiLine_; }
  // Set before a peer is attached: a toolkit shows one line and several lines by widgets
  // of different kinds, and a peer does not trade one for the other afterwards.
  void setMultiLine(bool m);
  bool verticalScrollBar() const { return verticalScrollBar_; }
  void setVerticalScrollBar(bool s);
  bool masked() const { return masked_; }  // shows a mask character for each one of its text
  void setMasked(bool m);
  // Whether the box's whole text is selected each time it takes the focus, however it is
  // given, so that what the user types replaces it.
  bool selectsAllOnFocus() const { return selectsAllOnFocus_; }
  void setSelectsAllOnFocus(bool s);

  // What the user typed, as the peer reports it: stored without echo, then onChange.
  // Refused (false) when the box is locked or the text is longer than the maximum length.
  bool userEdited(AnsiText t);
  // A key pressed while the box has the focus.
  void userKeyDown(int keyCode) {
    if (onKeyDown) onKeyDown(keyCode);
  }

  std::function<void()> onChange;
  std::function<void(int keyCode)> onKeyDown;

 private:
  AnsiText text_;
  bool locked_ = false;
  int maxLength_ = 0;
  bool multiLine_ = false;
  bool verticalScrollBar_ = false;
  bool masked_ = false;
  bool selectsAllOnFocus_ = false;
};

}  // namespace vardelo
