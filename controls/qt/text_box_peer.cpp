#include "controls/qt/text_box_peer.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <limits>
#include <utility>

#include "controls/qt/conversions.h"
#include "controls/qt/reading_order.h"
#include "controls/qt/window_peer.h"

namespace vardelo {

namespace {

constexpr WidgetPeer::Roles kBoxRoles{QPalette::Base, QPalette::Text};

// Qt lays out a one-line text whole at every change and paint, seconds for megabytes, while
// a box shows a few dozen characters of it: a longer text is held by the widget only up to
// here, the rest staying with the box, after whatever the user edits in sight.
constexpr size_t kLongestShownLine = 1000;

bool hasSelection(const QLineEdit& edit) { return edit.hasSelectedText(); }
bool hasSelection(const QPlainTextEdit& edit) { return edit.textCursor().hasSelection(); }

}  // namespace

template <class Edit>
class SelectingEdit : public Edit {
 public:
  using Edit::Edit;

  bool selectsAllOnFocus = false;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    Edit::focusInEvent(event);
    selectOnRelease_ = false;
    // Back from a menu or another window, the box only gets again the focus it had, and
    // the user's cursor or selection in it stays.
    const Qt::FocusReason reason = event->reason();
    if (!selectsAllOnFocus || reason == Qt::ActiveWindowFocusReason ||
        reason == Qt::PopupFocusReason)
      return;
    // The click that gives the focus goes on to place the cursor: its release selects.
    if (reason == Qt::MouseFocusReason)
      selectOnRelease_ = true;
    else
      this->selectAll();
  }
  void focusOutEvent(QFocusEvent* event) override {
    Edit::focusOutEvent(event);
    selectOnRelease_ = false;
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    Edit::mouseReleaseEvent(event);
    // A selection the user dragged out with that click is theirs to keep.
    if (std::exchange(selectOnRelease_, false) && !hasSelection(*this)) this->selectAll();
  }

 private:
  bool selectOnRelease_ = false;
};

TextBoxPeer::TextBoxPeer(TextBox& box, QWidget* widget, QFont font, const TypingRefusals& refusals)
    : WidgetPeer(box, widget, kBoxRoles, std::move(font)), box_(box), refusals_(refusals) {
  widget->installEventFilter(this);
}

void TextBoxPeer::changed(Property what) {
  WidgetPeer::changed(what);
  switch (what) {
    case Property::Text:
      showText();
      break;
    case Property::ReadingOrder:
    case Property::Alignment:
      showAlignment();
      break;
    case Property::Locked:
      showLocked();
      break;
    case Property::SelectsAllOnFocus:
      showSelectsAllOnFocus();
      break;
    case Property::MaxLength:
      break;  // the box checks it as the user types; the widget keeps any text
    case Property::MultiLine:
      break;  // another kind of widget: the box is set before it is attached
    default:
      break;
  }
}

Refusal TextBoxPeer::whyRefused() const {
  return box_.locked() ? Refusal::Locked : Refusal::TooLong;
}

bool TextBoxPeer::isMenuShortcut(QEvent* event) const {
  const auto* window = dynamic_cast<const WindowWidget*>(widget()->window());
  return window && window->isMenuShortcut(*static_cast<QKeyEvent*>(event));
}

bool TextBoxPeer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != widget()) return false;
  if (event->type() == QEvent::ShortcutOverride && isMenuShortcut(event)) {
    event->ignore();  // the menu's key, even where the box has a use for it
    return true;
  }
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (const int code = keyCode(key)) box_.userKeyDown(code);
  // A menu key that reaches the box belongs to a disabled or hidden item: the program hears
  // it (Shift+F4 sizes the general information), the widget does nothing with it.
  if (isMenuShortcut(event)) return true;
  if (key == Qt::Key_Backspace || key == Qt::Key_Delete) stepOverMarks(key == Qt::Key_Backspace);
  return false;
}

LineBoxPeer::LineBoxPeer(TextBox& box, QWidget* parent, QFont font, const TypingRefusals& refusals)
    : TextBoxPeer(box, new SelectingEdit<QLineEdit>(parent), std::move(font), refusals),
      edit_(static_cast<SelectingEdit<QLineEdit>*>(widget())) {
  // The box's own maximum length is checked by the box; the widget keeps any text.
  edit_->setMaxLength(std::numeric_limits<int>::max());
  connect(edit_, &QLineEdit::textEdited, this, &LineBoxPeer::userTyped);
  // Told after textEdited, so during an edit this still holds the cursor from before it.
  connect(edit_, &QLineEdit::cursorPositionChanged, this,
          [this](int, int now) { cursorBeforeEdit_ = now; });
  connect(edit_, &QLineEdit::selectionChanged, this, [this] {
    allSelectedBeforeEdit_ =
        edit_->hasSelectedText() && edit_->selectedText().size() == edit_->text().size();
  });
}

void LineBoxPeer::changed(Property what) {
  TextBoxPeer::changed(what);
  if (what != Property::Masked) return;
  edit_->setEchoMode(box().masked() ? QLineEdit::Password : QLineEdit::Normal);
  holdShownPart();
}

QString LineBoxPeer::shownForm(const QString& text) const {
  // A mask shows a mark for each character, so it shows no reading marks.
  return box().masked() ? text : vardelo::shownForm(text);
}

void LineBoxPeer::holdShownPart() {
  const AnsiText& text = box().text();
  hidden_ = text.size() > kLongestShownLine ? text.size() - kLongestShownLine : 0;
  const QString shown =
      shownForm(toQt(hidden_ > 0 ? AnsiText(AnsiView(text).substr(0, kLongestShownLine)) : text));
  if (edit_->text() != shown) edit_->setText(shown);
}

void LineBoxPeer::showText() { holdShownPart(); }

void LineBoxPeer::showAlignment() {
  edit_->setAlignment(toQtAlignment(box().alignment(), box().rightToLeft()) | Qt::AlignVCenter);
}

void LineBoxPeer::showLocked() { edit_->setReadOnly(box().locked()); }

void LineBoxPeer::showSelectsAllOnFocus() { edit_->selectsAllOnFocus = box().selectsAllOnFocus(); }

void LineBoxPeer::stepOverMarks(bool backwards) {
  if (edit_->hasSelectedText()) return;
  const QString text = edit_->text();
  int at = edit_->cursorPosition();
  if (backwards)
    while (at > 0 && isReadingMark(text[at - 1])) --at;
  else
    while (at < text.size() && isReadingMark(text[at])) ++at;
  edit_->setCursorPosition(at);
}

void LineBoxPeer::userTyped(const QString& text) {
  const TakenText taken =
      takeTyped(withoutMarks(text), textPosition(text, edit_->cursorPosition()));
  // What the widget does not hold follows the edit, unless the edit replaced all there was.
  const size_t hidden = allSelectedBeforeEdit_ ? 0 : hidden_;
  AnsiText typed = taken.text;
  if (hidden > 0) typed.append(AnsiView(box().text()).substr(box().text().size() - hidden));
  if (!box().userEdited(typed)) {
    const int cursor = cursorBeforeEdit_;
    holdShownPart();
    edit_->setCursorPosition(cursor);
    return tellRefused(edit_, refusals(), whyRefused());
  }
  if (!taken.refused.empty()) tellRefused(edit_, refusals(), Refusal::NotInCodePage, taken.refused);
  if (box().text() != typed) return;  // the program answered with a text of its own, shown
  hidden_ = hidden;
  const QString shown = shownForm(toQt(taken.text));
  if (edit_->text() == shown) return;
  edit_->setText(shown);
  edit_->setCursorPosition(shownPosition(shown, static_cast<int>(taken.cursor)));
}

MultiLineBoxPeer::MultiLineBoxPeer(TextBox& box, QWidget* parent, QFont font,
                                   const TypingRefusals& refusals)
    : TextBoxPeer(box, new SelectingEdit<QPlainTextEdit>(parent), std::move(font), refusals),
      edit_(static_cast<SelectingEdit<QPlainTextEdit>*>(widget())) {
  edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit_->setTabChangesFocus(true);  // Tab goes on to the next control, as in every other box
  connect(edit_->document(), &QTextDocument::contentsChange, this, [this](int at, int, int) {
    if (!showing_) changeAt_ = at;
  });
  connect(edit_, &QPlainTextEdit::textChanged, this, [this] {
    if (!showing_) userTyped();
  });
}

void MultiLineBoxPeer::changed(Property what) {
  TextBoxPeer::changed(what);
  if (what == Property::VerticalScrollBar)
    edit_->setVerticalScrollBarPolicy(box().verticalScrollBar() ? Qt::ScrollBarAlwaysOn
                                                                : Qt::ScrollBarAlwaysOff);
}

void MultiLineBoxPeer::showText() {
  if (linesFromQt(withoutMarks(edit_->document()->toRawText())) == box().text()) return;
  const QScopedValueRollback showing(showing_, true);
  edit_->setPlainText(shownForm(linesToQt(box().text())));
}

void MultiLineBoxPeer::showAlignment() {
  QTextOption option = edit_->document()->defaultTextOption();
  option.setAlignment(toQtAlignment(box().alignment(), box().rightToLeft()));
  // Each line reads in the direction of its first strong letter; one with none, as a
  // telephone number, left to right.
  option.setTextDirection(Qt::LayoutDirectionAuto);
  const QScopedValueRollback showing(showing_, true);
  edit_->document()->setDefaultTextOption(option);
}

void MultiLineBoxPeer::showLocked() { edit_->setReadOnly(box().locked()); }

void MultiLineBoxPeer::showSelectsAllOnFocus() {
  edit_->selectsAllOnFocus = box().selectsAllOnFocus();
}

void MultiLineBoxPeer::stepOverMarks(bool backwards) {
  QTextCursor cursor = edit_->textCursor();
  if (cursor.hasSelection()) return;
  const QTextDocument& document = *edit_->document();
  int at = cursor.position();
  if (backwards)
    while (at > 0 && isReadingMark(document.characterAt(at - 1))) --at;
  else
    while (isReadingMark(document.characterAt(at))) ++at;
  cursor.setPosition(at);
  edit_->setTextCursor(cursor);
}

void MultiLineBoxPeer::userTyped() {
  const QString shown = asLines(edit_->document()->toRawText());
  const TakenText taken =
      takeTyped(withoutMarks(shown), textPosition(shown, edit_->textCursor().position()));
  const AnsiText typed = linesFromTyped(taken.text);
  if (!box().userEdited(typed)) return refuse(whyRefused());
  if (!taken.refused.empty()) tellRefused(edit_, refusals(), Refusal::NotInCodePage, taken.refused);
  if (box().text() == typed) showTaken(shown, toQt(taken.text), taken.cursor);
}

void MultiLineBoxPeer::showTaken(const QString& shown, const QString& taken, size_t cursor) {
  const QString wanted = shownForm(taken);
  if (shown == wanted) return;
  const QScopedValueRollback showing(showing_, true);
  // What the two share at either end stays as it is.
  const qsizetype shorter = std::min(shown.size(), wanted.size());
  qsizetype same = 0;
  while (same < shorter && shown[same] == wanted[same]) ++same;
  qsizetype sameAtEnd = 0;
  while (sameAtEnd < shorter - same &&
         shown[shown.size() - 1 - sameAtEnd] == wanted[wanted.size() - 1 - sameAtEnd])
    ++sameAtEnd;
  QTextCursor change(edit_->document());
  change.joinPreviousEditBlock();
  change.setPosition(static_cast<int>(same));
  change.setPosition(static_cast<int>(shown.size() - sameAtEnd), QTextCursor::KeepAnchor);
  change.insertText(wanted.mid(same, wanted.size() - sameAtEnd - same));
  change.endEditBlock();
  QTextCursor placed = edit_->textCursor();
  placed.setPosition(shownPosition(wanted, static_cast<int>(cursor)));
  edit_->setTextCursor(placed);
}

void MultiLineBoxPeer::refuse(Refusal why) {
  {
    const QScopedValueRollback showing(showing_, true);
    edit_->setPlainText(shownForm(linesToQt(box().text())));
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(std::clamp(changeAt_, 0, edit_->document()->characterCount() - 1));
    edit_->setTextCursor(cursor);
  }
  tellRefused(edit_, refusals(), why);
}

void keepReadingMarksOffTheClipboard(QObject& owner) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  QObject::connect(clipboard, &QClipboard::changed, &owner, [clipboard](QClipboard::Mode mode) {
    // What another program put there is its own; the marks come only from our boxes.
    const bool ours = mode == QClipboard::Clipboard   ? clipboard->ownsClipboard()
                      : mode == QClipboard::Selection ? clipboard->ownsSelection()
                                                      : false;
    if (!ours) return;
    const QString text = clipboard->text(mode);
    const QString plain = withoutMarks(text);
    if (plain.size() != text.size()) clipboard->setText(plain, mode);
  });
}

}  // namespace vardelo
