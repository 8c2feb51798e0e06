/*
 * Tells the user why typing was refused, with a beep and a tooltip below the box, and keeps out
 * text that fromQt() cannot convert.
 */
#include "platform/qt/typing_guard.h"

#include <QApplication>
#include <QToolTip>

#include "platform/qt/conversions.h"

namespace vardelo {

namespace {

QString message(Refusal why) {
  switch (why) {
    case Refusal::NotInCodePage:
      return QString::fromUtf8("لا يمكن حفظ هذا الحرف في البطاقة");
    case Refusal::TooLong:
      return QString::fromUtf8("لا يتسع هذا الحقل لحروف أخرى");
    case Refusal::Locked:
      // Leads to the message after the switch, so every path returns a text.
      break;
  }
  return QString::fromUtf8("هذا الحقل مقفل");
}

constexpr int kToolTipMilliseconds = 3000;

}  // namespace

void tellRefused(QWidget* box, Refusal why) {
  QApplication::beep();
  QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), message(why), box, QRect(),
                     kToolTipMilliseconds);
}

CodePageValidator::CodePageValidator(QWidget* box) : QValidator(box), box_(box) {}

QValidator::State CodePageValidator::validate(QString& input, int&) const {
  // The whole input is tried, not just the new character; Invalid makes a Qt line edit refuse the
  // change.
  if (fromQt(input)) return Acceptable;
  if (box_) tellRefused(box_, Refusal::NotInCodePage);
  return Invalid;
}

}  // namespace vardelo
