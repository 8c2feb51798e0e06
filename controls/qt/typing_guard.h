#pragma once

#include <QPointer>
#include <QValidator>
#include <QWidget>
#include <string_view>

#include "controls/text_box.h"

namespace vardelo {

// Why what the user typed or pasted was not taken.
enum class Refusal {
  NotInCodePage,  // a character Windows-1256 cannot hold
  TooLong,        // past the box's maximum length
  Locked,
};

// Lets the user hear and see that a box refused the typing: a beep and for a few seconds a
// note above the box, in the program's words, naming the characters the code page has no
// place for. Clicks go through the note to what lies beneath it.
void tellRefused(QWidget* box, const TypingRefusals& texts, Refusal why,
                 std::u32string_view characters = {});

// The note's name among the window's widgets.
inline constexpr char kRefusalNoteName[] = "refusalNote";

// Takes what is typed or pasted in a line of a dialog as a box does: faithful forms for
// what the code page lacks, the rest left out and told.
class CodePageValidator : public QValidator {
 public:
  CodePageValidator(QWidget* box, const TypingRefusals& texts);
  State validate(QString& input, int& position) const override;

 private:
  QPointer<QWidget> box_;
  const TypingRefusals& texts_;
};

}  // namespace vardelo
