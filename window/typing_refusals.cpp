/*
 * Builds the Arabic messages for refused typing, with separate wording for one character that
 * cannot be kept and for several.
 */
#include "window/typing_refusals.h"

#include "text/ansi_text.h"

namespace vardelo {

TypingRefusals typingRefusals() {
  return {.notInCodePage = ansi("لا يمكن حفظ هذا الحرف في البطاقة"),
          .notInCodePageSeveral = ansi("لا يمكن حفظ هذه الحروف في البطاقة"),
          .tooLong = ansi("لا يتسع هذا الحقل لحروف أخرى"),
          .locked = ansi("هذا الحقل مقفل")};
}

}  // namespace vardelo
