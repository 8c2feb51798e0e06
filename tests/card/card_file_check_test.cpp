#include "card/card_file_check.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "card/card.h"
#include "card/codec.h"
#include "card/field_split.h"

namespace vardelo {
namespace {

const CodecKey kKey(ansi("§5"));

// The lines of a card of a name and a first field, encoded with key, each ended by CR LF.
std::string cardLines(const std::string& name, const AnsiText& key = ansi("§5")) {
  return (codeur(key, ansi(name)) + ansi("\r\n") + codeur(key, ansi(name + "¶¶¶¶¶¶¶¶¶")) +
          ansi("\r\n"))
      .bytes();
}

struct CheckCase {
  const char* what;
  std::string bytes;
  CardFileVerdict verdict;
  std::vector<std::pair<size_t, LineFault>> damaged;
  std::optional<size_t> nameWithoutBody;
};

// What the lines of a file say of it, found without a key where no key is needed.
TEST(CardFileCheck, NamesWhatIsWrongWithAFileByItsLines) {
  const std::string three = cardLines("Ali") + cardLines("Mona") + cardLines("Zed");
  const size_t secondLine = three.find('\n') + 1, thirdLine = three.find('\n', secondLine) + 1;
  const std::string otherKey = cardLines("Karim", ansi("autre"));
  const CheckCase cases[] = {
      {"zero bytes", "", CardFileVerdict::Sound, {}, {}},
      {"three cards", three, CardFileVerdict::Sound, {}, {}},
      {"the last line without its line end",
       three.substr(0, three.size() - 2),
       CardFileVerdict::Sound,
       {},
       {}},
      {"one empty line", "\r\n", CardFileVerdict::NotCardFile, {}, {}},
      {"text", "root:x:0:0:root:/root:/bin/bash\n", CardFileVerdict::NotCardFile, {}, {}},
      {"a picture", std::string("\x89PNG\r\n\x1A\n\0\0", 10), CardFileVerdict::NotCardFile, {}, {}},
      {"JSON", "[{\"name\": \"Ali\"}]\n", CardFileVerdict::NotCardFile, {}, {}},
      {"another key", otherKey + otherKey, CardFileVerdict::OtherKey, {}, {}},
      {"cut inside the first name",
       three.substr(0, 10),
       CardFileVerdict::Damaged,
       {{1, LineFault::CutShort}},
       1},
      {"cut just past the codes 1 that begin a body",
       three.substr(0, secondLine + 6),
       CardFileVerdict::Damaged,
       {{2, LineFault::CutShort}},
       {}},
      {"cut inside a body",
       three.substr(0, secondLine + 12),
       CardFileVerdict::Damaged,
       {{2, LineFault::CutShort}},
       {}},
      {"cut inside a line end",
       three.substr(0, thirdLine - 1),
       CardFileVerdict::Damaged,
       {{2, LineFault::CutShort}},
       {}},
      {"cut after a name",
       three.substr(0, thirdLine + cardLines("Mona").find('\n') + 1),
       CardFileVerdict::Damaged,
       {},
       3},
      {"a body of another key",
       three.substr(0, secondLine) + otherKey.substr(otherKey.find('\n') + 1) +
           three.substr(thirdLine),
       CardFileVerdict::Damaged,
       {{2, LineFault::Undecodable}},
       {}},
      {"a body removed",
       three.substr(0, secondLine) + three.substr(thirdLine),
       CardFileVerdict::Damaged,
       {{2, LineFault::OutOfPlace}},
       5},
      {"a body given twice",
       three.substr(0, thirdLine) + three.substr(secondLine),
       CardFileVerdict::Damaged,
       {{3, LineFault::OutOfPlace}},
       7},
      {"a line of text among the cards",
       three.substr(0, thirdLine) + "note\r\n" + three.substr(thirdLine),
       CardFileVerdict::Damaged,
       {{3, LineFault::NotEncoded}, {5, LineFault::OutOfPlace}},
       7},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    const CardFileCheck check = checkCardFile(cardFileContent(c.bytes), kKey);
    EXPECT_EQ(check.verdict, c.verdict);
    std::vector<std::pair<size_t, LineFault>> damaged;
    for (const DamagedLine& line : check.damaged) damaged.emplace_back(line.line, line.fault);
    EXPECT_EQ(damaged, c.damaged);
    EXPECT_EQ(check.nameWithoutBody, c.nameWithoutBody);
  }
}

// Past the most cards a card file holds, no card is looked at: the file is too long.
TEST(CardFileCheck, MoreThanTheMostCardsIsTooMany) {
  std::string file;
  for (size_t card = 0; card <= kMostCards; ++card) file += cardLines("c" + std::to_string(card));
  EXPECT_EQ(checkCardFile(cardFileContent(file), kKey).verdict, CardFileVerdict::TooManyCards);
  file.resize(file.size() - cardLines("c32767").size());
  EXPECT_EQ(checkCardFile(cardFileContent(file), kKey).verdict, CardFileVerdict::Sound);
}

// A stored text decodes exactly when readStored decodes it.
TEST(CardFileCheck, DecodesAgreesWithReadStored) {
  const AnsiText encoded = codeur(kKey, ansi("أحمد\x01\r\n"));
  std::vector<AnsiText> texts = {encoded, codeur(ansi("autre"), ansi("x")), ansi("plain"),
                                 ansi("\x01\x01\x01\x01\x01\x01\x01\x01"),
                                 ansi("\x01\x01\x01\x01stored\x01\x01\x01\x01")};
  // An escape whose partner is of code 0, past a right header.
  texts.push_back(encoded.substr(0, encoded.size() - 4) +
                  AnsiText::fromBytes(std::string("\x01\0", 2)) + ansi("\x01\x01\x01\x01"));
  for (size_t cut = 5; cut < encoded.size(); ++cut)
    texts.push_back(encoded.substr(0, cut) + ansi("\x01\x01\x01\x01"));
  // A header whose first code is written as an escape, which the encoder would not write:
  // it decodes all the same, to the same text.
  const AnsiText plainName = ansi("Karim");
  const AnsiText encodedName = codeur(kKey, plainName);
  size_t raw = 4;  // past the wrapper, the first code of the header not escaped
  while (encodedName[raw] == '\x01') raw += 2;
  ASSERT_LT(raw, 4 + 18u);
  const AnsiText escapedHeader =
      encodedName.substr(0, raw) +
      AnsiText::fromBytes(std::string{'\x01', char(encodedName[raw] + 1)}) +
      encodedName.substr(raw + 1);
  AnsiText read;
  EXPECT_TRUE(readStored(kKey, escapedHeader, read));
  EXPECT_EQ(read, plainName);
  texts.push_back(escapedHeader);
  // Texts thick with escapes, with codes 0 and escapes put in at random: runs of escapes of
  // every length, before a code 0 and at the end.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string plainText;
    for (int i = 0; i < 12; ++i)
      plainText += static_cast<char>(random() % 4 == 0 ? 1 : random() % 256);
    AnsiText text = codeur(kKey, AnsiText::fromBytes(plainText));
    const size_t inner = text.size() - 8;
    for (int change = static_cast<int>(random() % 4); change > 0; --change) {
      const size_t at = 4 + random() % inner;
      text[at] = random() % 2 ? '\0' : '\x01';
    }
    texts.push_back(text);
  }
  for (const AnsiText& text : texts) {
    AnsiText plain;
    EXPECT_EQ(decodes(kKey, text), isWrapped(text) && readStored(kKey, text, plain))
        << testing::PrintToString(text.bytes());
  }
}

}  // namespace
}  // namespace vardelo
