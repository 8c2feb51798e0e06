#include "controls/qt/text_box_peer.h"

#include <QFocusEvent>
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
  if (const int code = keyCode(static_cast<QKeyEvent*>(event)->key())) box_.userKeyDown(code);
  // A menu key that reaches the box belongs to a disabled or hidden item: the program hears
  // it (Shift+F4 sizes the general information), the widget does nothing with it.
  return isMenuShortcut(event);
}

LineBoxPeer::LineBoxPeer(TextBox& box, QWidget* parent, QFont font, const TypingRefusals& refusals)
    : TextBoxPeer(box, new SelectingEdit<QLineEdit>(parent), std::move(font), refusals),
      edit_(static_cast<SelectingEdit<QLineEdit>*>(widget())) {
  // The box's own maximum length is checked by the box; the widget keeps any text.
  edit_->setMaxLength(std::numeric_limits<int>::max());
  edit_->setValidator(new CodePageValidator(edit_, refusals));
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
  if (what == Property::Masked)
    edit_->setEchoMode(box().masked() ? QLineEdit::Password : QLineEdit::Normal);
}

void LineBoxPeer::holdShownPart() {
  const AnsiText& text = box().text();
  hidden_ = text.size() > kLongestShownLine ? text.size() - kLongestShownLine : 0;
  const QString shown =
      toQt(hidden_ > 0 ? AnsiText(AnsiView(text).substr(0, kLongestShownLine)) : text);
  if (edit_->text() != shown) edit_->setText(shown);
}

void LineBoxPeer::showText() { holdShownPart(); }

void LineBoxPeer::showAlignment() {
  edit_->setAlignment(toQtAlignment(box().alignment(), box().rightToLeft()) | Qt::AlignVCenter);
}

void LineBoxPeer::showLocked() { edit_->setReadOnly(box().locked()); }

void LineBoxPeer::showSelectsAllOnFocus() { edit_->selectsAllOnFocus = box().selectsAllOnFocus(); }

void LineBoxPeer::userTyped(const QString& text) {
  // The validator has let only text of the code page through.
  std::optional<AnsiText> typed = fromQt(text);
  // What the widget does not hold follows the edit, unless the edit replaced all there was.
  const size_t hidden = allSelectedBeforeEdit_ ? 0 : hidden_;
  if (typed && hidden > 0)
    typed->append(AnsiView(box().text()).substr(box().text().size() - hidden));
  if (typed && box().userEdited(*typed)) {
    hidden_ = hidden;
    return;
  }
  const int cursor = cursorBeforeEdit_;
  holdShownPart();
  edit_->setCursorPosition(cursor);
  tellRefused(edit_, refusals(), typed ? whyRefused() : Refusal::NotInCodePage);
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
  if (linesFromQt(edit_->document()->toRawText()) == box().text()) return;
  const QScopedValueRollback showing(showing_, true);
  edit_->setPlainText(linesToQt(box().text()));
}

void MultiLineBoxPeer::showAlignment() {
  QTextOption option = edit_->document()->defaultTextOption();
  option.setAlignment(toQtAlignment(box().alignment(), box().rightToLeft()));
  option.setTextDirection(box().rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  const QScopedValueRollback showing(showing_, true);
  edit_->document()->setDefaultTextOption(option);
}

void MultiLineBoxPeer::showLocked() { edit_->setReadOnly(box().locked()); }

void MultiLineBoxPeer::showSelectsAllOnFocus() {
  edit_->selectsAllOnFocus = box().selectsAllOnFocus();
}

void MultiLineBoxPeer::userTyped() {
  const std::optional<AnsiText> typed = linesFromQt(edit_->document()->toRawText());
  if (!typed) return refuse(Refusal::NotInCodePage);
  if (!box().userEdited(*typed)) refuse(whyRefused());
}

void MultiLineBoxPeer::refuse(Refusal why) {
  {
    const QScopedValueRollback showing(showing_, true);
    edit_->setPlainText(linesToQt(box().text()));
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(std::clamp(changeAt_, 0, edit_->document()->characterCount() - 1));
    edit_->setTextCursor(cursor);
  }
  tellRefused(edit_, refusals(), why);
}

}  // namespace vardelo
