#pragma once

#include <QTranslator>
#include <chrono>
#include <functional>
#include <memory>

#include "controls/services.h"
#include "controls/text_box.h"

class QProgressDialog;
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

// Qt's own file dialog rather than the desktop's, so that it reads right to left and speaks
// the program's words.
class QtFileDialogs : public FileDialogs {
 public:
  std::optional<ChosenFile> chooseToOpen(const AnsiText& title, const AnsiText& folder,
                                         const std::vector<AnsiText>& filters) override;
  std::optional<ChosenFile> chooseToSave(const AnsiText& title, const AnsiText& folder,
                                         const AnsiText& fileName,
                                         const std::vector<AnsiText>& filters) override;
};

// The file dialog's own words as Qt's Arabic translation has them, but with no "&": the
// underline of a mnemonic would split the joined letters of a word ("&Open" on the button
// of a folder, the commands of its menu). Installed after that translation, it is asked
// first.
class FileDialogWords : public QTranslator {
 public:
  explicit FileDialogWords(const QTranslator& arabic) : arabic_(arabic) {}
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override;
  bool isEmpty() const override { return false; }

 private:
  const QTranslator& arabic_;
};

// A modal progress dialog, right to left, shown at once and moved on at each thousandth of
// the work: Qt runs its events at every step, which would slow a long import.
class QtProgressBoxes : public ProgressBoxes {
 public:
  QtProgressBoxes();
  ~QtProgressBoxes() override;
  void open(const AnsiText& label, const AnsiText& title) override;
  void advance(size_t done, size_t total) override;
  void close() override;

 private:
  std::unique_ptr<QProgressDialog> dialog_;
  // When the events were last handled: a new value handles them, and so does a box that has
  // not moved for a while.
  std::chrono::steady_clock::time_point handled_;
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
