#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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

// A file a file dialog gave: its path in UTF-8, as the system names it (it may hold a
// character the code page has no place for), and the filter it was chosen under.
struct ChosenFile {
  std::string utf8Path;
  size_t filter = 0;
};

// The modal dialogs that choose a file, from a folder, shown first under the first of the
// filters, each written "Label (*.a *.b)". None on Cancel.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // A file to read.
  virtual std::optional<ChosenFile> chooseToOpen(const AnsiText& title, const AnsiText& folder,
                                                 const std::vector<AnsiText>& filters) = 0;
  // A file to write, there or not, offered under fileName. One that is there is not asked
  // about: the caller asks in its own words.
  virtual std::optional<ChosenFile> chooseToSave(const AnsiText& title, const AnsiText& folder,
                                                 const AnsiText& fileName,
                                                 const std::vector<AnsiText>& filters) = 0;
};

// A modal box that shows how far a long piece of work has come while it runs; it has no
// button, since the work cannot stop half done.
class ProgressBoxes {
 public:
  virtual ~ProgressBoxes() = default;
  virtual void open(const AnsiText& label, const AnsiText& title) = 0;
  virtual void advance(size_t done, size_t total) = 0;
  virtual void close() = 0;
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
  FileDialogs& files;
  ProgressBoxes& progress;
  Clipboard& clipboard;
  Keyboard& keyboard;
  Screen& screen;
  Desktop& desktop;
};

}  // namespace vardelo
