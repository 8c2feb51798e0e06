#include "controls/qt/typing_guard.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

#include "controls/qt/conversions.h"

namespace vardelo {

namespace {

const AnsiText& textOf(const TypingRefusals& texts, Refusal why, size_t characters) {
  switch (why) {
    case Refusal::NotInCodePage:
      return characters > 1 ? texts.notInCodePageSeveral : texts.notInCodePage;
    case Refusal::TooLong:
      return texts.tooLong;
    case Refusal::Locked:
      break;
  }
  return texts.locked;
}

constexpr int kNoteMilliseconds = 3000;
constexpr size_t kNamedCharacters = 6;

// Each character as it looks, a mark on a dotted circle, and its code, which names even
// one that shows nothing.
QString names(std::u32string_view characters) {
  QStringList named;
  for (const char32_t c : characters.substr(0, kNamedCharacters)) {
    const QString shown = QString::fromUcs4(&c, 1);
    const QString base = QChar::isMark(c) ? QStringLiteral("\u25CC") : QString();
    const QString code = QString::number(c, 16).toUpper().rightJustified(4, u'0');
    named << QStringLiteral("\u2066%1%2 U+%3\u2069").arg(base, shown, code);
  }
  if (characters.size() > kNamedCharacters) named << QStringLiteral("…");
  return named.join(QStringLiteral("، "));
}

// The window's one note, made the first time a box of it refuses something. It lies in the
// window, over the other controls, and lets the mouse through to them.
QLabel& noteOf(QWidget& window) {
  if (auto* note = window.findChild<QLabel*>(kRefusalNoteName, Qt::FindDirectChildrenOnly))
    return *note;
  auto* note = new QLabel(&window);
  note->setObjectName(kRefusalNoteName);
  note->setAttribute(Qt::WA_TransparentForMouseEvents);
  note->setAutoFillBackground(true);
  note->setPalette(QToolTip::palette());
  note->setBackgroundRole(QPalette::ToolTipBase);
  note->setForegroundRole(QPalette::ToolTipText);
  note->setFont(QToolTip::font());
  note->setFrameStyle(QFrame::Box | QFrame::Plain);
  note->setMargin(3);
  auto* hiding = new QTimer(note);
  hiding->setSingleShot(true);
  hiding->setInterval(kNoteMilliseconds);
  QObject::connect(hiding, &QTimer::timeout, note, &QWidget::hide);
  return *note;
}

// Above the box, on the side its text starts from: the field below it is the one a person
// goes on to, and stays in sight. Below it only when the window has no room above.
QPoint placeOf(const QWidget& box, const QWidget& window, QSize note) {
  const QRect area(box.mapTo(&window, QPoint(0, 0)), box.size());
  int x = box.layoutDirection() == Qt::RightToLeft ? area.right() + 1 - note.width() : area.left();
  int y = area.top() - note.height();
  if (y < 0) y = area.bottom() + 1;
  x = std::clamp(x, 0, std::max(0, window.width() - note.width()));
  return {x, y};
}

}  // namespace

void tellRefused(QWidget* box, const TypingRefusals& texts, Refusal why,
                 std::u32string_view characters) {
  QApplication::beep();
  QString text = toQt(textOf(texts, why, characters.size()));
  if (why == Refusal::NotInCodePage && !characters.empty())
    text += QStringLiteral(":\n") + names(characters);
  QWidget& window = *box->window();
  QLabel& note = noteOf(window);
  note.setLayoutDirection(box->layoutDirection());
  note.setText(text);
  note.adjustSize();
  note.move(placeOf(*box, window, note.size()));
  note.show();
  note.raise();
  note.findChild<QTimer*>()->start();
}

CodePageValidator::CodePageValidator(QWidget* box, const TypingRefusals& texts)
    : QValidator(box), box_(box), texts_(texts) {}

QValidator::State CodePageValidator::validate(QString& input, int& position) const {
  const TakenText taken = takeTyped(input, position);
  if (!taken.refused.empty() && box_)
    tellRefused(box_, texts_, Refusal::NotInCodePage, taken.refused);
  input = toQt(taken.text);
  position = static_cast<int>(taken.cursor);
  return Acceptable;
}

}  // namespace vardelo
