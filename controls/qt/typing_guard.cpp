#include "controls/qt/typing_guard.h"

#include <QApplication>
#include <QToolTip>

#include "controls/qt/conversions.h"

namespace vardelo {

namespace {

const AnsiText& textOf(const TypingRefusals& texts, Refusal why) {
  switch (why) {
    case Refusal::NotInCodePage:
      return texts.notInCodePage;
    case Refusal::TooLong:
      return texts.tooLong;
    case Refusal::Locked:
      break;
  }
  return texts.locked;
}

constexpr int kToolTipMilliseconds = 3000;

}  // namespace

void tellRefused(QWidget* box, const TypingRefusals& texts, Refusal why) {
  QApplication::beep();
  QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), toQt(textOf(texts, why)), box,
                     QRect(), kToolTipMilliseconds);
}

CodePageValidator::CodePageValidator(QWidget* box, const TypingRefusals& texts)
    : QValidator(box), box_(box), texts_(texts) {}

QValidator::State CodePageValidator::validate(QString& input, int&) const {
  if (fromQt(input)) return Acceptable;
  if (box_) tellRefused(box_, texts_, Refusal::NotInCodePage);
  return Invalid;
}

}  // namespace vardelo
