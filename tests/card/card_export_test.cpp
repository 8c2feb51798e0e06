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

// What the window learns of an export: how many cards went out, and which did not decode
// (written as stored); a failure leaves the output as it was.
TEST_F(CardExportTest, ReportSaysWhatWasWrittenAndAFailureLeavesTheOutput) {
  const CodecKey key(ansi("k"));
  const std::string stored = "\x01\x01\x01\x01stored\x01\x01\x01\x01";  // the codec's wrapper
  const std::vector<AnsiText> titles{codeur(key, ansi("Ali")), AnsiText::fromBytes(stored),
                                     codeur(key, ansi("Omar"))};
  const std::vector<AnsiText> fields =
      test::ansiTexts({"note", "0550", "", "", "", "", "", "", ""});
  const std::vector<AnsiText> bodies{codeur(key, joinBody(fields)), ansi(""), ansi("")};
  ASSERT_TRUE(writeCardFile(ansi(path("cards.hat")), titles, bodies).ok());

  const ExportReport report = exportCardFile(ansi(path("cards.hat")), key,
                                             {.format = ExportFormat::VCard4}, ansi(path("out")));
  EXPECT_TRUE(report.status.ok()) << report.status.reason();
  EXPECT_EQ(report.written, 3u);
  EXPECT_EQ(report.undecoded, std::vector<size_t>{2});
  EXPECT_EQ(readBytes(path("out")),
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ali\r\nN:;Ali;;;\r\n"
            "TEL;TYPE=cell;X-VARDELO-SLOT=mobile:0550\r\nNOTE:note\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:" +
                stored + "\r\nN:;" + stored +
                ";;;\r\nEND:VCARD\r\n"
                "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Omar\r\nN:;Omar;;;\r\nEND:VCARD\r\n");

  writeBytes(path("out"), "before");
  const ExportReport missing = exportCardFile(ansi(path("missing.hat")), key,
                                              {.format = ExportFormat::Csv}, ansi(path("out")));
  EXPECT_FALSE(missing.status.ok());
  EXPECT_EQ(missing.written, 0u);
  EXPECT_EQ(readBytes(path("out")), "before");
}

}  // namespace
}  // namespace vardelo
