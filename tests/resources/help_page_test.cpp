// The help page as the program carries it: a whole document that an XML reader takes, in
// the code page, with every topic where the table of contents sends the reader.
#include "resources/help_page.h"

#include <gtest/gtest.h>

#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <set>

#include "text/ansi_text.h"

namespace vardelo {
namespace {

struct PageOutline {
  std::set<QString> anchors;  // name of each <a name=...>
  std::set<QString> links;    // target of each <a href="#...">
  std::set<QString> metas;    // http-equiv=content of each <meta>
  QString bodyColour;
  QString language;
  int rightToLeftParagraphs = 0;
  int paragraphs = 0;
};

PageOutline outlineOf(std::string_view page) {
  QXmlStreamReader reader(QByteArray(page.data(), static_cast<qsizetype>(page.size())));
  PageOutline outline;
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes a = reader.attributes();
    const QStringView tag = reader.name();
    if (tag == u"a" && a.hasAttribute("name")) outline.anchors.insert(a.value("name").toString());
    if (tag == u"a" && a.value("href").startsWith(u'#'))
      outline.links.insert(a.value("href").mid(1).toString());
    if (tag == u"meta")
      outline.metas.insert(a.value("http-equiv").toString() + u'=' + a.value("content").toString());
    if (tag == u"body") outline.bodyColour = a.value("bgcolor").toString();
    if (tag == u"html") outline.language = a.value("lang").toString();
    if (tag == u"p") {
      ++outline.paragraphs;
      if (a.value("dir") == u"rtl") ++outline.rightToLeftParagraphs;
    }
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << " at line "
                                  << reader.lineNumber();
  return outline;
}

TEST(HelpPage, IsAWholeRightToLeftDocumentWithEveryTopicReachable) {
  const PageOutline page = outlineOf(helpPageSource());
  const std::set<QString> anchors = {"top", "s01", "s02", "s03", "s04", "s05", "s06", "notes"};
  EXPECT_EQ(page.anchors, anchors);
  EXPECT_EQ(page.links, anchors);  // the contents, and the way back to the top
  EXPECT_TRUE(page.metas.count("Content-Type=text/html; charset=windows-1256"));
  EXPECT_TRUE(page.metas.count("Content-Language=ar-dz"));
  EXPECT_EQ(page.bodyColour, "#FFFFCC");
  EXPECT_EQ(page.language, "ar-dz");
  EXPECT_GT(page.paragraphs, 10);
  EXPECT_EQ(page.rightToLeftParagraphs, page.paragraphs);
}

// Written out in the code page it declares, and larger than a page cut short.
TEST(HelpPage, FitsTheCodePageAndIsLargerThanAPageCutShort) {
  const std::optional<AnsiText> page = fromUtf8(helpPageSource());
  ASSERT_TRUE(page);
  const size_t lines = static_cast<size_t>(std::count(page->begin(), page->end(), '\n'));
  EXPECT_GT(page->size() + lines, 9000u);
  EXPECT_LE(page->size() + lines, 40000u);  // the most the box that holds it takes
}

}  // namespace
}  // namespace vardelo
