// The recovery record over any bytes: the input is the text of a recovery file.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "card/recovery_file.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardelo;
  static const AnsiText untitled = ansi("بدون عـنوان");
  const AnsiView text =
      AnsiView::fromBytes(std::string_view(reinterpret_cast<const char*>(data), size));

  // Any text gives a card: the first ten slots of the split at "}".
  const Card card = splitRecoveryRecord(text);
  const auto slots = fieldSplit(text, kRecoverySeparator);
  for (std::size_t i = 0; i < kCardTextCount; ++i) CHECK(card.texts[i] == slots[i]);

  // Its record is its ten texts, each followed by "}", then CR LF, and gives the card back;
  // an empty name comes back as the untitled name.
  const AnsiText record = recoveryRecord(card);
  AnsiText expected;
  for (std::size_t i = 0; i < kCardTextCount; ++i)
    expected += (i == 0 && card.name().empty() ? untitled : card.texts[i]) + kRecoverySeparator;
  CHECK(record == expected + ansi("\r\n"));
  Card named = card;
  if (named.name().empty()) named[CardText::Name] = untitled;
  CHECK(splitRecoveryRecord(record) == named);
  return 0;
}
