#pragma once

#include <functional>

#include "controls/services.h"
#include "controls/text_box.h"

class QWidget;

namespace vardelo {

class Application;

// Modal message boxes read right to left, their texts as the program gives them.
class QtMessageBoxes : public MessageBoxes {
 public:
  MessageAnswer show(const AnsiText& prompt, MessageButtons buttons, MessageIcon icon,
                     const AnsiText& title) override;
};

// The modal input box; what it takes is held to the code page as it is typed, a refused
// character told in the program's words.
class QtInputBoxes : public InputBoxes {
 public:
  explicit QtInputBoxes(const TypingRefusals& refusals) : refusals_(refusals) {}
  AnsiText ask(const AnsiText& prompt, const AnsiText& title) override;
  AnsiText askSecret(const AnsiText& prompt, const AnsiText& title) override;

 private:
  const TypingRefusals& refusals_;
};

class QtClipboard : public Clipboard {
 public:
  void setText(const AnsiText& text) override;
};

// Control and Shift pressed and released in the focused control, handled before it returns.
class QtKeyboard : public Keyboard {
 public:
  // focusedWidget: the widget of the control that has the focus in the active window.
  explicit QtKeyboard(std::function<QWidget*()> focusedWidget);
  void sendCtrlShift() override;

 private:
  std::function<QWidget*()> focusedWidget_;
};

// The primary screen, in logical pixels made twips.
class QtScreen : public Screen {
 public:
  int widthTwips() const override;
  int heightTwips() const override;
};

// Hands an address the caller has checked to the desktop's handler.
class QtDesktop : public Desktop {
 public:
  bool takes(const std::string& utf8Address) const override;
  bool open(const std::string& utf8Address) override;
};

}  // namespace vardelo
