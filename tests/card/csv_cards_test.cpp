/*
 * Checks reading CSV files of contacts, in the layouts of several address books and of this
 * program, and writing cards as CSV. A table of whole files goes through readCsvContacts, which
 * hands over one contact at a time, and through checkCsvContacts, which makes none; both must say
 * the same of the file. Export is compared with the exact text expected, then read back and
 * compared with the cards it came from. CardText values index the texts of a contact, in the same
 * order as kCardKeys. Expected texts are in UTF-8 whatever the character set of the file.
 */
#include "card/csv_cards.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/ansi_text.h"

namespace vardelo {
namespace {

using enum CardText;

// The ten texts of a contact from those that are not empty.
ContactTexts texts(std::initializer_list<std::pair<CardText, std::string>> filled) {
  ContactTexts all;
  for (const auto& [field, text] : filled) all[static_cast<size_t>(field)] = text;
  return all;
}

// A UTF-8 text in another character set, as another program writes it.
std::string encoded(std::string_view utf8, const char* charset) {
  // UTF-16LE takes at most two bytes for each byte of UTF-8, as when an ASCII letter goes from one
  // to two, so double the size is enough. The four extra bytes leave room for the ending zero.
  std::string out(utf8.size() * 2 + 4, '\0');
  // ICU functions do nothing if the status they are given is already a failure, so it must start
  // as success.
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      ucnv_convert(charset, "UTF-8", out.data(), static_cast<int32_t>(out.size()), utf8.data(),
                   static_cast<int32_t>(utf8.size()), &status);
  EXPECT_TRUE(U_SUCCESS(status)) << charset;
  out.resize(static_cast<size_t>(length));
  return out;
}

struct Expected {
  ContactTexts texts;
  // Empty for a contact that reads without trouble. A contact with a problem still comes with its
  // texts, so both are compared.
  std::string problem;
};

// What the source says of the file besides its contacts.
struct Source {
  std::string failure = {};  // empty when it reads
  // Stays empty in the cases that are in UTF-8 or begin with a byte order mark; those in an 8-bit
  // Arabic or Western set name the set.
  std::string guessedCharset = {};
  // Columns whose names are not known. Their values are not lost: the column colour with the value
  // Abu adds the line "colour: Abu" to the notes.
  std::vector<std::string> unusedColumns = {};
  // The first column of a name fills the field. A later one is listed here and its value goes to
  // the notes, as "mobile: 0661" does beside the Mobile text 0550.
  std::vector<std::string> repeatedColumns = {};
};

struct ReadCase {
  const char* what;
  std::string file;
  std::vector<Expected> contacts;
  Source source;
};

// Ends with its line break, so a case only appends rows. Kind and value are separate columns: a
// phone goes to Mobile, Phone1 or Fax by the word in its Type column, not by its place among the
// phones.
const std::string kGoogleOld =
    "Name,Given Name,Additional Name,Family Name,Nickname,Birthday,Notes,Group Membership,"
    "E-mail 1 - Type,E-mail 1 - Value,E-mail 2 - Type,E-mail 2 - Value,Phone 1 - Type,"
    "Phone 1 - Value,Phone 2 - Type,Phone 2 - Value,Phone 3 - Type,Phone 3 - Value,"
    "Address 1 - Type,Address 1 - Formatted,Address 1 - Street,Address 1 - City,"
    "Organization 1 - Type,Organization 1 - Name,Organization 1 - Title,Website 1 - Type,"
    "Website 1 - Value\r\n";
const std::string kGoogleNew =
    "First Name,Middle Name,Last Name,Organization Name,Organization Title,Birthday,Notes,"
    "Labels,E-mail 1 - Label,E-mail 1 - Value,Phone 1 - Label,Phone 1 - Value,Phone 2 - Label,"
    "Phone 2 - Value,Address 1 - Label,Address 1 - Formatted,Address 1 - Street,"
    "Address 1 - City,Address 1 - Postal Code,Address 1 - Country,Custom Field 1 - Label,"
    "Custom Field 1 - Value\r\n";

// The rows without a name show what takes its place: the organization Sonelgaz in one, the e-mail
// address in another. What finds its field already taken goes to the notes under a label, as the
// second mobile number 0770 does. Values that say nothing are dropped, such as the group "*
// myContacts" or the birthday 0/0/00.
std::vector<ReadCase> readCases() {
  return {
      {"Google's older header: numbers and e-mails by their kinds, the rest to the notes",
       kGoogleOld +
           "Ali Saleh,Ali,,Saleh,Abu Omar,1980-05-12,\"met in Oran\nfriend\","
           "* myContacts ::: Friends,* Home,ali@example.dz,Work,ali@work.dz,Mobile,0550 11,"
           "Work,021 22,Work Fax,021 23,Home,\"12 rue X\nOran\",12 rue X,Oran,,,,Blog,"
           "https://ali.dz\r\n"
           ",,,,,,,* myContacts,,,,,Work,021 00,Mobile,0661,Mobile,0770,,,,,,Sonelgaz,"
           "Manager,,\r\n",
       {{texts({{Name, "Ali Saleh"},
                {Info,
                 "met in Oran\nfriend\r\nلقب: Abu Omar\r\nتاريخ الميلاد: 1980-05-12\r\n"
                 "Group Membership: Friends"},
                {Mobile, "0550 11"},
                {Phone1, "021 22"},
                {Fax, "021 23"},
                {Email1, "ali@example.dz"},
                {Email2, "ali@work.dz"},
                {Web, "https://ali.dz"},
                {Address, "12 rue X\nOran"}}),
         ""},
        {texts({{Name, "Sonelgaz"},
                {Info, "جوال: 0770\r\nوظيفة: Manager"},
                {Mobile, "0661"},
                {Phone1, "021 00"}}),
         ""}},
       {"", "", {}, {}}},
      {"Google's newer header: an address of parts, a custom field, an e-mail as the name",
       kGoogleNew +
           "Omar,,Kacimi,Sonatrach,Engineer,,,* myContacts,* Work,o@k.dz,Mobile,0550,Home,021,"
           "Work,,Hay 5,Alger,16000,Algeria,Pet,Cat\r\n"
           ",,,,,,,* myContacts,Other,only@mail.dz,,,,,,,,,,,,\r\n",
       {{texts({{Name, "Omar Kacimi"},
                {Info, "مؤسسة: Sonatrach\r\nوظيفة: Engineer\r\nPet: Cat"},
                {Mobile, "0550"},
                {Phone1, "021"},
                {Email1, "o@k.dz"},
                {Address, "Hay 5, Alger, 16000, Algeria"}}),
         ""},
        {texts({{Name, "only@mail.dz"}, {Email1, "only@mail.dz"}}), ""}},
       {}},
      {"Outlook in Windows-1256: Arabic names, two addresses, dates of none left out",
       fromUtf8("\"First Name\",\"Last Name\",\"Company\",\"E-mail Address\",\"E-mail Type\","
                "\"Mobile Phone\",\"Business Phone\",\"Home Phone\",\"Business Fax\","
                "\"Web Page\",\"Notes\",\"Home Street\",\"Home City\",\"Business Street\","
                "\"Business City\",\"Birthday\",\"Priority\"\r\n"
                "\"مريم\",\"السعدي\",\"\",\"m@x.dz\",\"SMTP\",\"0550\",\"021\",\"023\",\"024\","
                "\"x.dz\",\"زميلة\",\"شارع 1\",\"وهران\",\"شارع 2\",\"الجزائر\",\"0/0/00\","
                "\"Normal\"\r\n")
           ->bytes(),
       {{texts({{Name, "مريم السعدي"},
                {Info, "زميلة\r\nعنوان: شارع 2, الجزائر"},
                {Mobile, "0550"},
                {Phone1, "021"},
                {Phone2, "023"},
                {Fax, "024"},
                {Email1, "m@x.dz"},
                {Web, "x.dz"},
                {Address, "شارع 1, وهران"}}),
         ""}},
       {"", "Windows-1256", {}, {}}},
      {"Outlook in French, in Windows-1252, with semicolons",
       encoded("Prénom;Nom;Adresse de messagerie;Téléphone mobile;Téléphone (bureau);"
               "Télécopie (bureau);Page Web;Notes;Société\r\n"
               "François;Lefèvre;f@l.fr;06 11;04 91;04 92;l.fr;\"Aime; la poésie\";Librairie\r\n",
               "windows-1252"),
       {{texts({{Name, "François Lefèvre"},
                {Info, "Aime; la poésie\r\nمؤسسة: Librairie"},
                {Mobile, "06 11"},
                {Phone1, "04 91"},
                {Fax, "04 92"},
                {Email1, "f@l.fr"},
                {Web, "l.fr"}}),
         ""}},
       {"", "Windows-1252", {}, {}}},
      {"Thunderbird in French, in UTF-16 with tabs",
       "\xFF\xFE" + encoded("Prénom\tNom de famille\tNom à afficher\tSurnom\tAdresse électronique "
                            "principale\tAdresse électronique secondaire\tTél. professionnel\t"
                            "Tél. personnel\tFax\tPortable\r\n"
                            "Zoé\tMartin\tZoé M.\tZo\tz@m.fr\tz2@m.fr\t01\t02\t03\t06\r\n",
                            "UTF-16LE"),
       {{texts({{Name, "Zoé M."},
                {Info, "Surnom: Zo"},
                {Mobile, "06"},
                {Phone1, "01"},
                {Phone2, "02"},
                {Fax, "03"},
                {Email1, "z@m.fr"},
                {Email2, "z2@m.fr"}}),
         ""}},
       {"", "", {"Surnom"}, {}}},
      {"our keys after a byte order mark: a repeated column, an unknown one, an unnamed one",
       "\xEF\xBB\xBF Mobile ,colour,NAME,info,,name,mobile\r\n"
       "0550,Abu,علي,note,loose,again,0661\r\n",
       {{texts({{Name, "علي"},
                {Info, "note\r\ncolour: Abu\r\nname: again\r\nmobile: 0661\r\nloose"},
                {Mobile, "0550"}}),
         ""}},
       {"", "", {"colour"}, {"name", "mobile"}}},
      {"blank lines, trailing empty fields, and text beyond the header row",
       "\r\nname,info\r\n\r\n\r\nA,,,,\r\n,,\r\nB,b,,x,\r\n\n",
       {{texts({{Name, "A"}}), ""},
        {texts({{Name, "B"}, {Info, "b"}}),
         "line 7 has 4 fields, the "
         "header row 2"}},
       {}},
      {"our own Arabic header, with cells guarded against running as formulas",
       "الاسم,معلومات عامة,الجوال,الهاتف 2,البريد 2\r\n"
       "'=HYPERLINK(\"x\"),'@home,+213 (0) 550,'-,'+ a\r\n"
       "''=1,'plain,-5,'','+\r\n",
       {{texts({{Name, "=HYPERLINK(\"x\")"},
                {Info, "@home"},
                {Mobile, "+213 (0) 550"},
                {Phone2, "-"},
                {Email2, "+ a"}}),
         ""},
        {texts({{Name, "'=1"}, {Info, "'plain"}, {Mobile, "-5"}, {Phone2, "''"}, {Email2, "+"}}),
         ""}},
       {}},
      {"Arabic in ISO-8859-6",
       encoded("name\r\nمريم\r\n", "ISO-8859-6"),
       {{texts({{Name, "مريم"}}), ""}},
       {"", "ISO-8859-6", {}, {}}},
      {"a file that is no CSV of contacts",
       "Vorname,Telefon\r\nAli,0550\r\n",
       {},
       {"the header row names no column of a contact that this program knows"}},
      {"a quote left open",
       "name\r\nA\r\n\"B\r\n",
       {},
       {"the quoted field that begins on line 3 has no closing quote"}},
      {"only a header row", "name,mobile\r\n\r\n", {}, {"no contact follows the header row"}},
      {"nothing at all", "\r\n", {}, {"there is no header row"}},
  };
}

TEST(CsvCardsTest, ReadsTheFilesOfAddressBooksAndSpreadsheets) {
  for (const ReadCase& c : readCases()) {
    SCOPED_TRACE(c.what);
    std::vector<Expected> read;
    const ContactSource source = readCsvContacts(c.file, [&read](const ReadContact& contact) {
      EXPECT_TRUE(contact.changes.empty());
      read.push_back({contact.texts, contact.problem});
    });
    EXPECT_EQ(source.status.ok() ? "" : source.status.reason(), c.source.failure);
    // A look through the file, making no contact, tells the same of it.
    const ContactSource checked = checkCsvContacts(CsvText(c.file));
    EXPECT_EQ(checked.status.ok() ? "" : checked.status.reason(), c.source.failure);
    EXPECT_EQ(checked.contacts, source.contacts);
    EXPECT_EQ(checked.guessedCharset, source.guessedCharset);
    EXPECT_EQ(checked.unusedColumns, source.unusedColumns);
    EXPECT_EQ(checked.repeatedColumns, source.repeatedColumns);
    // For a file that does not read, the table holds only the failure, so there is nothing more to
    // compare with. The two functions have already been compared with each other above.
    if (!c.source.failure.empty()) continue;
    EXPECT_EQ(source.guessedCharset, c.source.guessedCharset);
    EXPECT_EQ(source.unusedColumns, c.source.unusedColumns);
    EXPECT_EQ(source.repeatedColumns, c.source.repeatedColumns);
    EXPECT_EQ(source.contacts, c.contacts.size());
    // Stops the test on a different count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(read.size(), c.contacts.size());
    for (size_t i = 0; i < read.size(); ++i) {
      SCOPED_TRACE(i);
      for (size_t t = 0; t < kCardTextCount; ++t)
        EXPECT_EQ(read[i].texts[t], c.contacts[i].texts[t]) << kCardKeys[t];
      EXPECT_EQ(read[i].problem, c.contacts[i].problem);
    }
  }
}

// The CSV of cards given as their texts in UTF-8.
std::string csvOf(CsvHeader header, const std::vector<ContactTexts>& cards) {
  CsvCardWriter writer(header);
  for (const ContactTexts& card : cards) {
    std::array<AnsiText, kCardTextCount> ansiTexts;
    std::array<AnsiView, kCardTextCount> views;
    // The converted text is a temporary, so it is first stored in ansiTexts and the view is then
    // made from the stored one; a view of the temporary would dangle after this statement. The
    // card's text must be one that converts, as the result is dereferenced at once.
    for (size_t t = 0; t < kCardTextCount; ++t) views[t] = ansiTexts[t] = *fromUtf8(card[t]);
    writer.add(views);
  }
  // Comes after the last add and before the text is read. The text is then copied, as the writer
  // ends with this function.
  writer.finish();
  return std::string(writer.text());
}

// The guard goes on before the quoting: the HYPERLINK text gets an apostrophe in front and, as it
// holds a comma and quotes, is then put in quotes with its own doubled. The plain number 021 stays
// bare, while @b becomes '@b.
TEST(CsvCardsTest, ExportNamesItsColumnsAndGuardsFormulas) {
  const std::vector<ContactTexts> cards = {
      texts({{Name, "=HYPERLINK(\"http://x.dz\",\"x\")"}, {Phone2, "021"}, {Email2, "@b"}}),
  };
  EXPECT_EQ(csvOf(CsvHeader::Arabic, cards),
            "\xEF\xBB\xBF"
            "الاسم,معلومات عامة,الجوال,الهاتف 1,الهاتف 2,الفاكس,البريد 1,البريد 2,الموقع,"
            "العنوان\r\n"
            "\"'=HYPERLINK(\"\"http://x.dz\"\",\"\"x\"\")\",,,,021,,,'@b,,\r\n");
  // Google's layout repeats the name as the given name. A Type column is filled only beside a
  // value: Email2 writes its Arabic label and '@b, while the empty first e-mail leaves both its
  // columns empty.
  EXPECT_EQ(csvOf(CsvHeader::Google, cards),
            "\xEF\xBB\xBF"
            "Name,Given Name,Notes,E-mail 1 - Type,E-mail 1 - Value,E-mail 2 - Type,"
            "E-mail 2 - Value,Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value,"
            "Phone 3 - Type,Phone 3 - Value,Phone 4 - Type,Phone 4 - Value,"
            "Address 1 - Formatted,Website 1 - Value\r\n"
            "\"'=HYPERLINK(\"\"http://x.dz\"\",\"\"x\"\")\","
            "\"'=HYPERLINK(\"\"http://x.dz\"\",\"\"x\"\")\",,,,البريد 2,'@b,,,,,"
            "الهاتف 2,021,,,,\r\n");
}

TEST(CsvCardsTest, ExportThenImportGivesBackEveryCard) {
  // The texts hold what CSV or the guard could spoil: separators, quotes, line breaks of several
  // kinds, outer spaces, and formula signs with and without an apostrophe already there. The text
  // '=x must not lose its own apostrophe along with the guard.
  const std::vector<ContactTexts> cards = {
      texts({{Name, "Semi; colon, and \\ back"},
             {Info, "one\r\ntwo\r\n\r\nfour, \"q\" ; \\"},
             {Mobile, "+213 (0) 550"},
             {Phone1, "021"},
             {Phone2, "second"},
             {Fax, "f"},
             {Email1, "a@b.dz"},
             {Email2, "c@d.dz"},
             {Web, "http://x.dz/a,b;c\\d"},
             {Address, "rue 1, bloc B; \"2\"\r\nOran ^ caret"}}),
      texts({{Name, " =1+2 "}, {Info, "'=x"}, {Phone2, "-"}, {Email2, "@me"}, {Web, "'"}}),
      texts({{Name, "'quoted"}, {Info, "cr\ralone"}, {Fax, "+fax"}, {Address, "€ é"}}),
      texts({{Name, "طويل"}, {Mobile, "- 1"}, {Email1, "+"}}),
  };
  for (const CsvHeader header : {CsvHeader::Arabic, CsvHeader::Google}) {
    SCOPED_TRACE(header == CsvHeader::Arabic ? "Arabic" : "Google");
    std::vector<ContactTexts> read;
    const ContactSource source =
        readCsvContacts(csvOf(header, cards), [&read](const ReadContact& contact) {
          EXPECT_EQ(contact.problem, "");
          read.push_back(contact.texts);
        });
    EXPECT_TRUE(source.status.ok()) << source.status.reason();
    // The export begins with a byte order mark, so its character set is known and not guessed.
    EXPECT_EQ(source.guessedCharset, "");
    EXPECT_EQ(source.unusedColumns, std::vector<std::string>());
    EXPECT_EQ(read, cards);
  }
}

}  // namespace
}  // namespace vardelo
