#include "card/vcard_reader.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vardelo {
namespace {

// The ten texts of a contact from those that are not empty.
ContactTexts texts(std::initializer_list<std::pair<CardText, std::string>> filled) {
  ContactTexts all;
  for (const auto& [field, text] : filled) all[static_cast<size_t>(field)] = text;
  return all;
}

using enum CardText;

// A contact as a case expects it: its texts and its problem.
struct Expected {
  ContactTexts texts;
  std::string problem;
};

struct ReadCase {
  const char* what;
  std::string file;
  std::vector<Expected> contacts;
};

// Files as phones and mail programs write them, with the contacts each one gives.
std::vector<ReadCase> readCases() {
  return {
      {"2.1, quoted-printable UTF-8 with soft line breaks, one cut inside a character",
       "BEGIN:VCARD\r\n"
       "VERSION:2.1\r\n"
       "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D8=AD=D8=B3=D9=86;=D8=B9=D9=84=D9=8A;;;\r\n"
       "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D8=B9=D9=84=D9=8A =D8=AD=D8=\r\n"
       "=B3=D9=86\r\n"
       "TEL;CELL;VOICE:+961 3 123456\r\n"
       "TEL;HOME;VOICE:01 234567\r\n"
       "TEL;WORK;FAX:01 234568\r\n"
       "EMAIL;INTERNET:ali@example.com\r\n"
       "ADR;HOME;CHARSET=UTF-8;QUOTED-PRINTABLE:;;=D8=B4=D8=A7=D8=B1=D8=B9 =D8=A7=D9=84=D8=AD=\r\n"
       "=D9=85=D8=B1=D8=A7;=D8=A8=D9=8A=D8=B1=D9=88=D8=AA;;;=D9=84=D8=A8=D9=86=D8=A7=D9=86\r\n"
       "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:=D8=B3=D8=B7=D8=B1=0D=0A=\r\n"
       "=D8=A2=D8=AE=D8=B1\r\n"
       "END:VCARD\r\n",
       {{texts({{Name, "علي حسن"},
                {Info, "سطر\r\nآخر"},
                {Mobile, "+961 3 123456"},
                {Phone1, "01 234567"},
                {Fax, "01 234568"},
                {Email1, "ali@example.com"},
                {Address, "شارع الحمرا, بيروت, لبنان"}}),
         ""}}},
      {"3.0, folded inside a UTF-8 character, lower-case names, groups, TYPE lists, escapes",
       "BEGIN:VCARD\n"
       "VERSION:3.0\n"
       "FN:رامي ح\xD8\n"
       " \xAF\xD8\xA7\xD8\xAF\n"
       "tel;type=voice,cell:+961 70 000001\n"
       "TEL;TYPE=\"work,voice\":01 111111\n"
       "item1.EMAIL;type=INTERNET;type=pref:rami@example.com\n"
       "item1.X-ABLabel:_$!<Other>!$_\n"
       "URL:https\\://example.com/rami\n"
       "NOTE:first\\, line\\nsecond\\; li\n"
       "\tne\\\\end\\N\n"
       "END:VCARD\n",
       {{texts({{Name, "رامي حداد"},
                {Info, "first, line\r\nsecond; line\\end"},
                {Mobile, "+961 70 000001"},
                {Phone1, "01 111111"},
                {Email1, "rami@example.com"},
                {Web, "https://example.com/rami"}}),
         ""}}},
      {"4.0, more numbers, addresses and e-mails than fields: the rest on lines of the info",
       "BEGIN:VCARD\r\n"
       "VERSION:4.0\r\n"
       "FN:Sami Nasr\r\n"
       "TEL;VALUE=uri;TYPE=\"cell,voice\":tel:+961-3-111111\r\n"
       "TEL;VALUE=uri;TYPE=cell:tel:+961-3-222222\r\n"
       "TEL;TYPE=home:01-100000\r\n"
       "TEL;TYPE=work:01-200000\r\n"
       "TEL;TYPE=voice:01-300000\r\n"
       "TEL;TYPE=fax:01-400000\r\n"
       "TEL;TYPE=\"fax,work\":01-500000\r\n"
       "EMAIL:a@example.com\r\n"
       "EMAIL;TYPE=work:b@example.com\r\n"
       "EMAIL:c@example.com\r\n"
       "URL:https://one.example\r\n"
       "URL:https://two.example\r\n"
       "ADR;LABEL=\"12 Main St^nBeirut\":;;12 Main St;Beirut;;;Lebanon\r\n"
       "ADR;TYPE=work:;;3 Side St\\nFloor 2;Tripoli;;;Lebanon\r\n"
       "ORG:Acme;Sales\r\n"
       "TITLE:Engineer\r\n"
       "NOTE:met in 2020\r\n"
       "END:VCARD\r\n",
       {{texts({{Name, "Sami Nasr"},
                {Info,
                 "met in 2020\r\n"
                 "جوال: +961-3-222222\r\n"
                 "هاتف: 01-300000\r\n"
                 "فاكس: 01-500000\r\n"
                 "بريد: c@example.com\r\n"
                 "موقع: https://two.example\r\n"
                 "عنوان: 3 Side St, Floor 2, Tripoli, Lebanon\r\n"
                 "مؤسسة: Acme, Sales\r\n"
                 "وظيفة: Engineer"},
                {Mobile, "+961-3-111111"},
                {Phone1, "01-100000"},
                {Phone2, "01-200000"},
                {Fax, "01-400000"},
                {Email1, "a@example.com"},
                {Email2, "b@example.com"},
                {Web, "https://one.example"},
                {Address, "12 Main St\r\nBeirut"}}),
         ""}}},
      {"N without FN, a 2.1 LABEL as the address, and no name at all",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Haddad;Rami;;;\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Khoury;;;;\r\nLABEL:PO Box 5\r\n"
       "END:VCARD\r\n"
       "BEGIN:VCARD\r\nVERSION:3.0\r\nTEL:01 999999\r\nEND:VCARD\r\n",
       {{texts({{Name, "Rami Haddad"}}), ""},
        {texts({{Name, "Khoury"}, {Address, "PO Box 5"}}), ""},
        {texts({{Phone1, "01 999999"}}), "no name"}}},
      {"Windows-1256 and ISO-8859-6 named, Windows-1256 guessed for bytes that are not UTF-8",
       "BEGIN:VCARD\r\n"
       "VERSION:2.1\r\n"
       "FN;CHARSET=windows-1256:\xDA\xE1\xED\r\n"
       "NOTE;CHARSET=ISO-8859-6;ENCODING=QUOTED-PRINTABLE:=D9=E4=EA\r\n"
       "TITLE:\xDA\xE1\xED\r\n"
       "END:VCARD\r\n",
       {{texts({{Name, "علي"}, {Info, "علي\r\nوظيفة: علي"}}), ""}}},
      {"a byte order mark, lines outside any vCard, and a last one without its END",
       "\xEF\xBB\xBFstray: line\r\nBEGIN:VCARD\r\nFN:One\r\nno colon\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nFN:Two\r\nEMAIL:two@example.com",
       {{texts({{Name, "One"}}), ""}, {texts({{Name, "Two"}, {Email1, "two@example.com"}}), ""}}},
      {"values that cannot be read say why",
       "BEGIN:VCARD\r\nFN;CHARSET=x-none:A\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nFN:B\r\nNOTE;CHARSET=UTF-8:\xD8\r\nEND:VCARD\r\n",
       {{texts({}), "FN: its character set is not known"},
        {texts({{Name, "B"}}), "NOTE: its text is not valid in its character set"}}},
  };
}

TEST(VCardReaderTest, ContactsAsPhonesAndMailProgramsWriteThem) {
  for (const ReadCase& c : readCases()) {
    SCOPED_TRACE(c.what);
    const std::vector<ReadContact> read = readVCards(c.file);
    ASSERT_EQ(read.size(), c.contacts.size());
    for (size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i].texts, c.contacts[i].texts);
      EXPECT_EQ(read[i].problem, c.contacts[i].problem);
    }
  }
}

// A large file read in runs side by side gives the contacts of the whole file, in its order:
// no run is cut inside a vCard, whatever the vCards around the cuts hold.
TEST(VCardReaderTest, RunsOfALargeFileReadAsTheWholeFile) {
  std::string one;
  for (const ReadCase& c : readCases()) one += c.file + "\r\n";
  std::string file;
  while (file.size() < (4u << 20) + one.size()) file += one;
  const std::vector<ReadContact> whole = readVCards(file);
  for (const size_t pieces : {1u, 2u, 4u}) {
    SCOPED_TRACE(std::to_string(pieces) + " pieces");
    const std::vector<std::string_view> runs = vCardRuns(file, pieces);
    EXPECT_EQ(runs.size(), pieces);
    std::string joined;
    std::vector<ReadContact> read;
    for (const std::string_view run : runs) {
      joined += run;
      readVCards(run, [&read](const ReadContact& contact) { read.push_back(contact); });
    }
    EXPECT_EQ(joined, file);
    ASSERT_EQ(read.size(), whole.size());
    for (size_t i = 0; i < read.size(); ++i) {
      ASSERT_EQ(read[i].texts, whole[i].texts) << i;
      ASSERT_EQ(read[i].problem, whole[i].problem) << i;
    }
  }
}

// A stray "=" at the end of a quoted-printable value takes the next line in, even one that
// begins a vCard: no run may start there, only after an END.
TEST(VCardReaderTest, NoRunStartsAtABeginThatAValueTakesIn) {
  const std::string first =
      "BEGIN:VCARD\r\nFN:A\r\nNOTE:" + std::string(600'000, 'a') + "\r\nEND:VCARD\r\n";
  const std::string second =
      "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Soft\r\nNOTE:" + std::string(1'000'000, 'x') +
      "\r\nNOTE;ENCODING=QUOTED-PRINTABLE:y=\r\n"
      "BEGIN:VCARD\r\nFN:Inner\r\nEND:VCARD\r\n";
  const std::string third =
      "BEGIN:VCARD\r\nFN:B\r\nNOTE:" + std::string(1'000'000, 'b') + "\r\nEND:VCARD\r\n";
  const std::string file = first + second + third;
  const std::vector<std::string_view> runs = vCardRuns(file, 2);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1], third);
  const std::vector<ReadContact> read = readVCards(runs[0]);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].texts[static_cast<size_t>(Name)], "Soft");
  EXPECT_TRUE(read[1].texts[static_cast<size_t>(Info)].ends_with("\r\nyBEGIN:VCARD"));
}

}  // namespace
}  // namespace vardelo
