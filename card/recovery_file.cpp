#include "card/recovery_file.h"

#include "card/field_split.h"

namespace vardelo {

AnsiText recoveryRecord(const Card& card) {
  static const AnsiText untitled = ansi("بدون عـنوان");
  AnsiText record;
  for (size_t i = 0; i < kCardTextCount; ++i) {
    record += (i == 0 && card.name().empty()) ? untitled : card.texts[i];
    record += kRecoverySeparator;
  }
  record += '\r';
  record += '\n';
  return record;
}

Card splitRecoveryRecord(AnsiView text) {
  const auto slots = fieldSplit(text, kRecoverySeparator);
  Card card;
  for (size_t i = 0; i < kCardTextCount; ++i) card.texts[i] = AnsiText(slots[i]);
  return card;
}

}  // namespace vardelo
