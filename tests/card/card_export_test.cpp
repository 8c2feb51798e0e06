/*
 * Runs a card file export end to end on real files: cards encoded with a key are written to a card
 * file, exported, and the output compared byte for byte. One sound file goes out as vCard 4.0,
 * then a damaged and a missing one are tried as CSV on the same output path, so the order of the
 * steps matters.
 */
#include "card/card_export.h"

#include <gtest/gtest.h>

#include <vector>

#include "card/card_file.h"
#include "card/codec.h"
#include "card/field_split.h"
#include "tests/support/ansi_texts.h"
#include "tests/support/headless.h"

namespace vardelo {
namespace {

using test::readBytes;
using test::writeBytes;

class CardExportTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return home_.root() + "/" + name; }
  test::TemporaryHome home_;
};

// What the window learns of an export: how many cards went out, and what is wrong with a card
// file that is not sound; every failure leaves the output as it was.
TEST_F(CardExportTest, ReportSaysWhatWasWrittenAndAFailureLeavesTheOutput) {
  const CodecKey key(ansi("k"));
  // Only the first two of the nine fields are filled: they come out as the NOTE and TEL lines, and
  // the empty ones give no line.
  const std::vector<AnsiText> fields =
      test::ansiTexts({"note", "0550", "", "", "", "", "", "", ""});
  const std::vector<AnsiText> titles{codeur(key, ansi("Ali")), codeur(key, ansi("Omar"))};
  const std::vector<AnsiText> bodies{codeur(key, joinBody(fields)),
                                     codeur(key, joinBody(test::ansiTexts({""})))};
  ASSERT_TRUE(writeCardFile(ansi(path("cards.hat")), titles, bodies).ok());

  const ExportReport report = exportCardFile(ansi(path("cards.hat")), key,
                                             {.format = ExportFormat::VCard4}, ansi(path("out")));
  EXPECT_TRUE(report.done()) << report.status.reason();
  EXPECT_EQ(report.written, 2u);
  EXPECT_EQ(readBytes(path("out")),
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ali\r\nN:;Ali;;;\r\n"
            "TEL;TYPE=cell;X-VARDELO-SLOT=mobile:0550\r\nNOTE:note\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Omar\r\nN:;Omar;;;\r\nEND:VCARD\r\n");

  // The name of card 2 in the wrapper, but made with no key at all.
  const std::vector<AnsiText> damagedTitles{
      titles[0], AnsiText::fromBytes("\x01\x01\x01\x01stored\x01\x01\x01\x01")};
  ASSERT_TRUE(writeCardFile(ansi(path("damaged.hat")), damagedTitles, bodies).ok());
  // Replaces the vCards of the first export with a known text, so that any write by the two
  // failing exports would show.
  writeBytes(path("out"), "before");
  const ExportReport damaged = exportCardFile(ansi(path("damaged.hat")), key,
                                              {.format = ExportFormat::Csv}, ansi(path("out")));
  EXPECT_FALSE(damaged.done());
  EXPECT_EQ(damaged.check.verdict, CardFileVerdict::Damaged);
  ASSERT_EQ(damaged.check.damaged.size(), 1u);
  // The place in the card file, not the card's number, which is 2.
  EXPECT_EQ(damaged.check.damaged[0].line, 3u);
  EXPECT_EQ(damaged.check.damaged[0].fault, LineFault::Undecodable);
  // Card 1 is still sound, yet it is not exported alone: one bad name stops the whole export.
  EXPECT_EQ(damaged.written, 0u);
  EXPECT_EQ(readBytes(path("out")), "before");

  const ExportReport missing = exportCardFile(ansi(path("missing.hat")), key,
                                              {.format = ExportFormat::Csv}, ansi(path("out")));
  EXPECT_FALSE(missing.status.ok());
  EXPECT_EQ(missing.written, 0u);
  // Still the text put there before the damaged export.
  EXPECT_EQ(readBytes(path("out")), "before");
}

}  // namespace
}  // namespace vardelo
