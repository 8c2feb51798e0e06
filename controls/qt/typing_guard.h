#pragma once

#include <QPointer>
#include <QValidator>
#include <QWidget>

#include "controls/text_box.h"

namespace vardelo {

// Why what the user typed or pasted was not taken.
enum class Refusal {
  NotInCodePage,  // a character Windows-1256 cannot hold
  TooLong,        // past the box's maximum length
  Locked,
};

// Lets the user hear and see that a box refused the typing: a beep and a short tooltip
// under the box, in the program's words.
void tellRefused(QWidget* box, const TypingRefusals& texts, Refusal why);

// Refuses, as it is typed or pasted, a text with a character the code page cannot hold:
// the box keeps its text and its cursor, and the user is told.
class CodePageValidator : public QValidator {
 public:
  CodePageValidator(QWidget* box, const TypingRefusals& texts);
  State validate(QString& input, int& position) const override;

 private:
  QPointer<QWidget> box_;
  const TypingRefusals& texts_;
};

}  // namespace vardelo
