#include "card/recovery_file.h"

#include "card/field_split.h"

namespace vardelo {

AnsiText recoveryRecord(const RecoveryFields& fields) {
  static const AnsiText untitled = ansi("بدون عـنوان");
  AnsiText record;
  for (size_t i = 0; i < fields.size(); ++i) {
    record += (i == 0 && fields[0].empty()) ? untitled : fields[i];
    record += kRecoverySeparator;
  }
  record += "\r\n";
  return record;
}

RecoveryFields splitRecoveryRecord(std::string_view text) {
  const auto slots = fieldSplit(text, kRecoverySeparator);
  RecoveryFields fields;
  for (size_t i = 0; i < fields.size(); ++i) fields[i] = slots[i];
  return fields;
}

}  // namespace vardelo
