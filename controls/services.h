#pragma once

#include <string>

#include "text/ansi_text.h"

namespace vardelo {

enum class MessageIcon { None, Critical, Question, Information };
// YesNo takes Yes for Return; YesNoDefaultNo, for what deletes or throws away, takes No.
enum class MessageButtons { Ok, YesNo, YesNoDefaultNo };
enum class MessageAnswer { Ok, Yes, No };

// Modal message boxes.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual MessageAnswer show(const AnsiText& prompt, MessageButtons buttons, MessageIcon icon,
                             const AnsiText& title) = 0;
};

// The modal input box: the text typed, empty on Cancel.
class InputBoxes {
 public:
  virtual ~InputBoxes() = default;
  virtual AnsiText ask(const AnsiText& prompt, const AnsiText& title) = 0;
  // The same for a secret: what is typed is not shown.
  virtual AnsiText askSecret(const AnsiText& prompt, const AnsiText& title) = 0;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void setText(const AnsiText& text) = 0;
};

// Keystrokes sent to the focused control, waiting until they are processed.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual void sendCtrlShift() = 0;
};

// The screen's size in twips.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual int widthTwips() const = 0;
  virtual int heightTwips() const = 0;
};

// The desktop's handler for an address (a mailto: or web address, a local file).
class Desktop {
 public:
  virtual ~Desktop() = default;
  // Whether the desktop would hand the address to a handler at all: a malformed one (a port
  // out of range, an unclosed "[") opens nothing, and says nothing of it.
  virtual bool takes(const std::string& utf8Address) const = 0;
  virtual bool open(const std::string& utf8Address) = 0;
};

// Everything of the host a window reaches besides its controls and files.
struct Services {
  MessageBoxes& messages;
  InputBoxes& input;
  Clipboard& clipboard;
  Keyboard& keyboard;
  Screen& screen;
  Desktop& desktop;
};

}  // namespace vardelo
