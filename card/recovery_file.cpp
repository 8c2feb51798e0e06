/*
 * Turns the card being edited into one line of text and back, and keeps a five-line note of the
 * edit it belongs to. The note's reader accepts only the exact shape its writer makes, and gives
 * none for anything else.
 */
#include "card/recovery_file.h"

#include "card/field_split.h"
#include "system/text_file.h"

namespace vardelo {

AnsiText recoveryRecord(const Card& card) {
  static const AnsiText untitled = ansi("بدون عـنوان");
  AnsiText record;
  for (size_t i = 0; i < kCardTextCount; ++i) {
    // The placeholder is not turned back on reading: an unnamed card returns with it as its name.
    record += (i == 0 && card.name().empty()) ? untitled : card.texts[i];
    record += kRecoverySeparator;
  }
  record += '\r';
  record += '\n';
  return record;
}

Card splitRecoveryRecord(AnsiView text) {
  // The final CR LF follows the tenth separator, so it lands in no slot. A cut-off "a}b}" gives a,
  // b, empty, then a again.
  const auto slots = fieldSplit(text, kRecoverySeparator);
  Card card;
  for (size_t i = 0; i < kCardTextCount; ++i) card.texts[i] = AnsiText(slots[i]);
  return card;
}

Status readRecoveryFile(const AnsiText& path, Card& card) {
  TextFileReader reader;
  if (Status opened = reader.open(path); !opened.ok()) return opened;
  // Assigned only once the file is open, so a failed open leaves the caller's card as it was.
  card = splitRecoveryRecord(reader.readChars(reader.length()));
  return Status::success();
}

namespace {

constexpr std::string_view kNewCard = "new", kModifiedCard = "modify";
constexpr std::string_view kOffered = "offered", kWaiting = "waiting";

}  // namespace

std::optional<UnendedEdit> readUnendedEdit(const AnsiText& path) {
  TextFileReader reader;
  if (!reader.open(path).ok()) return std::nullopt;
  std::optional<AnsiText> lines[5];
  for (std::optional<AnsiText>& line : lines)
    if (!(line = reader.readLine())) return std::nullopt;
  const std::string_view kind = lines[0]->bytes(), offered = lines[1]->bytes();
  if (!reader.atEnd() || (kind != kNewCard && kind != kModifiedCard) ||
      (offered != kOffered && offered != kWaiting) || lines[2]->empty() || lines[3]->empty())
    return std::nullopt;
  UnendedEdit edit{*lines[2], *lines[3], std::nullopt, offered == kOffered};
  // An empty fifth line here means a modified card with an empty name, which differs from a new
  // card.
  if (kind == kModifiedCard) edit.modified = *lines[4];
  return edit;
}

Status writeUnendedEdit(const AnsiText& path, const UnendedEdit& edit) {
  AtomicFileWriter writer(path);
  writer.writeLine(edit.modified ? kModifiedCard : kNewCard);
  writer.writeLine(edit.offered ? kOffered : kWaiting);
  writer.writeLine(edit.recoveryFile.bytes());
  writer.writeLine(edit.cardFile.bytes());
  // Written even for a new card, since the reader requires five lines.
  writer.writeLine(edit.modified.value_or(AnsiText()).bytes());
  return writer.commit();
}

}  // namespace vardelo
