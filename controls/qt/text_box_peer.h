#pragma once

#include "controls/qt/typing_guard.h"
#include "controls/qt/widget_peer.h"
#include "controls/text_box.h"

class QLineEdit;
class QPlainTextEdit;

namespace vardelo {

// An edit widget that can select its whole text each time it takes the focus.
template <class Edit>
class SelectingEdit;

// What the one-line and the multi-line box share: the program hears the keys pressed in
// the box, the keys of the window's menu reach the menu, a locked box is read-only, a box
// may select its whole text as it takes the focus, and a refused typing is told in the
// program's words.
class TextBoxPeer : public WidgetPeer {
 public:
  void changed(Property what) override;

 protected:
  TextBoxPeer(TextBox& box, QWidget* widget, QFont font, const TypingRefusals& refusals);

  TextBox& box() const { return box_; }
  const TypingRefusals& refusals() const { return refusals_; }
  // Why the box refused what the user typed, the code page aside.
  Refusal whyRefused() const;

  virtual void showText() = 0;
  virtual void showAlignment() = 0;
  virtual void showLocked() = 0;
  virtual void showSelectsAllOnFocus() = 0;
  // Moves the cursor past the reading marks beside it, so that Backspace or Delete takes the
  // character a person sees there.
  virtual void stepOverMarks(bool backwards) = 0;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool isMenuShortcut(QEvent* event) const;

  TextBox& box_;
  const TypingRefusals& refusals_;
};

// A one-line box, masked or not, as a QLineEdit.
class LineBoxPeer : public TextBoxPeer {
 public:
  LineBoxPeer(TextBox& box, QWidget* parent, QFont font, const TypingRefusals& refusals);
  // Besides what every box shows, the mask over the text.
  void changed(Property what) override;

 private:
  void showText() override;
  void showAlignment() override;
  void showLocked() override;
  void showSelectsAllOnFocus() override;
  void stepOverMarks(bool backwards) override;
  void userTyped(const QString& text);
  // The text as the widget shows it: with the reading marks, unless it is masked.
  QString shownForm(const QString& text) const;
  // Gives the widget the part of the box's text that it is to hold.
  void holdShownPart();

  SelectingEdit<QLineEdit>* edit_;
  int cursorBeforeEdit_ = 0;
  // How many characters at the end of the box's text the widget does not hold.
  size_t hidden_ = 0;
  // Whether the widget's whole text was selected when the user's edit came.
  bool allSelectedBeforeEdit_ = false;
};

// A multi-line box as a QPlainTextEdit; the box holds CR LF where Qt holds '\n'.
class MultiLineBoxPeer : public TextBoxPeer {
 public:
  MultiLineBoxPeer(TextBox& box, QWidget* parent, QFont font, const TypingRefusals& refusals);
  // Besides what every box shows, the vertical scroll bar.
  void changed(Property what) override;

 private:
  void showText() override;
  void showAlignment() override;
  void showLocked() override;
  void showSelectsAllOnFocus() override;
  void stepOverMarks(bool backwards) override;
  void userTyped();
  // Makes the widget's text, now shown, the shown form of what was taken, changing only
  // what differs, so that an undo takes back the user's edit and this together.
  void showTaken(const QString& shown, const QString& taken, size_t cursor);
  // Puts the box's own text back, the cursor where the refused change began.
  void refuse(Refusal why);

  SelectingEdit<QPlainTextEdit>* edit_;
  bool showing_ = false;  // the program's own change is on its way to the widget
  int changeAt_ = 0;
};

// The boxes show their texts with reading marks: what they copy, to the clipboard or to the
// selection, goes out without them, as the text the box holds. Watches for as long as owner
// lives.
void keepReadingMarksOffTheClipboard(QObject& owner);

}  // namespace vardelo
