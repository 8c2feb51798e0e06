/*
 * Checks the reading of vCard files into contacts, and the cutting of large files into runs that
 * can be read apart. A table pairs the bytes of small files with the contacts, changes, guessed
 * character set and failure expected from readVCards(). The run tests build files of some
 * megabytes, cut them with vCardRuns(), read the runs with a guess made over the whole file, and
 * compare the result with one reading of the uncut file. The same table feeds the large file, so a
 * new case is also tried around the cuts.
 */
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
  // ContactTexts is indexed by the number of a CardText, so a field not named in the list stays an
  // empty text and is compared as such: a case also fails when the reader fills a field it does
  // not mention. A field named twice keeps its later text.
  ContactTexts all;
  for (const auto& [field, text] : filled) all[static_cast<size_t>(field)] = text;
  return all;
}

using enum CardText;
using enum ContactChangeKind;

// A file as Windows programs write UTF-16: little-endian, after its byte order mark.
std::string utf16(std::u16string_view text) {
  // FF FE is the byte order mark U+FEFF with its low byte first, which is how a reader tells this
  // byte order from the other.
  std::string bytes = "\xFF\xFE";
  // Low byte before high byte: U+0633, the first letter of the Arabic name used below, becomes 33
  // 06. A character outside the basic plane is already two units in the literal, and they go out
  // in order as they stand.
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// A contact as a case expects it: its texts and what the reading changed.
struct Expected {
  // Texts are UTF-8 whatever the character set of the file, with CR LF between the lines of a
  // field.
  ContactTexts texts;
  // Left empty by most cases, which then claims that the reading changed nothing, not that changes
  // go unchecked.
  std::vector<ContactChange> changes = {};
};

// One file and all that its reading must report. The defaults make a plain case short, and they
// are checked like the rest: no guess and no failure.
struct ReadCase {
  const char* what;
  std::string file;
  std::vector<Expected> contacts;
  // The character set taken for values that name none. Empty when there was nothing to guess, as
  // for a file in plain ASCII or in UTF-8 without a bad byte.
  std::string guessedCharset = {};
  std::string failure = {};  // why the file is no vCard file, when it is not
};

// Files as phones and mail programs write them, with the contacts each one gives.
std::vector<ReadCase> readCases() {
  // Bytes that are not UTF-8 are written as hex escapes. Such an escape takes in every hex digit
  // after it, so a literal is closed and reopened where the next character is one: "Stra\xDF" "e
  // 5" keeps the e of Straße out of the escape. Cases with several vCards in one file also check
  // that what one of them holds does not leak into the next. Numbers, e-mails or addresses beyond
  // the fields of a card are expected on labelled lines at the end of the info, after the note,
  // wherever the note stood in the vCard.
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
                {Address, "شارع الحمرا, بيروت, لبنان"}})}}},
      {"2.1 escapes only \";\": a backslash and a comma are text",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Dupont\\; fils, Paul\r\n"
       "ADR:;;1, rue A\\;B;Oran;;;\r\nNOTE:C:\\new\\dir\\; a,b\r\nEND:VCARD\r\n",
       {{texts({{Name, "Dupont; fils, Paul"},
                {Info, "C:\\new\\dir; a,b"},
                {Address, "1, rue A;B, Oran"}})}}},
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
                {Web, "https://example.com/rami"}})}}},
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
                {Address, "12 Main St, Beirut, Lebanon"}})}}},
      {"names without FN: N, the first number, the first line of a note; none for no text",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Haddad;Rami;;;\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Khoury;;;;\r\nLABEL:PO Box 5\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nVERSION:3.0\r\nTEL:01 999999\r\nTEL:01 888888\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nVERSION:3.0\r\nNOTE:Call back\\nabout the offer\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nVERSION:3.0\r\nX-UNKNOWN:what\r\nFN: \r\nEND:VCARD\r\n",
       {{texts({{Name, "Rami Haddad"}})},
        {texts({{Name, "Khoury"}, {Address, "PO Box 5"}})},
        {texts({{Name, "01 999999"}, {Phone1, "01 999999"}, {Phone2, "01 888888"}})},
        {texts({{Name, "Call back"}, {Info, "Call back\r\nabout the offer"}})},
        {texts({})}}},
      {"a company card: ORG is its name",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nORG:Acme Trading;Sales\r\nTEL;TYPE=WORK:01 777777\r\n"
       "EMAIL:sales@acme.example\r\nNOTE:Open 9-5\r\nEND:VCARD\r\n",
       {{texts({{Name, "Acme Trading, Sales"},
                {Info, "Open 9-5\r\nمؤسسة: Acme Trading, Sales"},
                {Phone1, "01 777777"},
                {Email1, "sales@acme.example"}})}}},
      {"a phone's e-mail-only contact: the address is its name",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL;TYPE=INTERNET:only@example.com\r\nEND:VCARD\r\n",
       {{texts({{Name, "only@example.com"}, {Email1, "only@example.com"}})}}},
      {"dates, nickname, categories, role, chat and relations on lines of the info",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nNICKNAME:Abu Sami,Sam\r\nBDAY:1980-04-12\r\n"
       "ANNIVERSARY:20050610\r\nCATEGORIES:Family,Friends\r\nROLE:Manager\r\n"
       "IMPP:xmpp:sami@example.com\r\nRELATED;TYPE=spouse;VALUE=text:Rana\r\nNOTE:first\r\n"
       "END:VCARD\r\n",
       {{texts({{Name, "Abu Sami, Sam"},
                {Info,
                 "first\r\n"
                 "لقب: Abu Sami, Sam\r\n"
                 "تاريخ الميلاد: 1980-04-12\r\n"
                 "ذكرى: 20050610\r\n"
                 "فئات: Family, Friends\r\n"
                 "دور: Manager\r\n"
                 "مراسلة فورية: xmpp:sami@example.com\r\n"
                 "صلة: Rana"}})}}},
      {"Apple's labels name the lines of their groups, before or after them",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Karim\r\nTEL;type=CELL:03 111111\r\n"
       "TEL;type=HOME:01 111111\r\nTEL;type=WORK:01 222222\r\n"
       "item1.TEL:01 333333\r\nitem1.X-ABLabel:Work shop\r\n"
       "item2.X-ABLabel:_$!<Other>!$_\r\nitem2.TEL:01 444444\r\n"
       "item3.X-ABRELATEDNAMES:Huda\r\nitem3.X-ABLabel:_$!<Sister>!$_\r\n"
       "item4.URL:https://karim.example\r\nitem4.X-ABLabel:_$!<HomePage>!$_\r\n"
       "item5.X-ABDATE:2010-05-01\r\nEND:VCARD\r\n",
       {{texts({{Name, "Karim"},
                {Info,
                 "Work shop: 01 333333\r\n"
                 "Other: 01 444444\r\n"
                 "Sister: Huda\r\n"
                 "تاريخ: 2010-05-01"},
                {Mobile, "03 111111"},
                {Phone1, "01 111111"},
                {Phone2, "01 222222"},
                {Web, "https://karim.example"}})}}},
      {"Arabic-Indic and Persian digits in numbers, kept as they are",
       "BEGIN:VCARD\nVERSION:3.0\nFN:Nour\nTEL;TYPE=CELL:٠٣ ١٢٣٤٥٦\nTEL:۰۱ ۲۳۴۵۶۷\nEND:VCARD\n",
       {{texts({{Name, "Nour"}, {Mobile, "٠٣ ١٢٣٤٥٦"}, {Phone1, "۰۱ ۲۳۴۵۶۷"}})}}},
      {"an iPhone's CR CR LF line ends, with folding and a soft line break",
       "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nFN:Rima Haddad\r\r\n"
       "TEL;type=CELL;type=VOICE;type=pref:+961 3 55\r\r\n 5555\r\r\n"
       "item1.EMAIL;type=INTERNET:rima@example.com\r\r\nEND:VCARD\r\r\n"
       "BEGIN:VCARD\r\r\nVERSION:2.1\r\r\nFN:Second\r\r\n"
       "NOTE;ENCODING=QUOTED-PRINTABLE:one=\r\r\ntwo\r\r\nEND:VCARD\r\r\n",
       {{texts({{Name, "Rima Haddad"}, {Mobile, "+961 3 555555"}, {Email1, "rima@example.com"}})},
        {texts({{Name, "Second"}, {Info, "onetwo"}})}}},
      {"CR line ends alone, with folding and a soft line break",
       "BEGIN:VCARD\rVERSION:2.1\rFN:Old Mac\rTEL;HOME:01\r 234\r"
       "NOTE;ENCODING=QUOTED-PRINTABLE:a=0D=0Ab=\rc\rEND:VCARD\r"
       "BEGIN:VCARD\rFN:Next\rEND:VCARD",
       {{texts({{Name, "Old Mac"}, {Info, "a\r\nbc"}, {Phone1, "01 234"}})},
        {texts({{Name, "Next"}})}}},
      {"UTF-16 with its byte order mark",
       utf16(u"BEGIN:VCARD\r\nVERSION:3.0\r\nFN:سارة\r\nTEL:+961 1 234567\r\nEND:VCARD\r\n"),
       {{texts({{Name, "سارة"}, {Phone1, "+961 1 234567"}})}}},
      {"Windows-1256 and ISO-8859-6 named, and a value naming none",
       "BEGIN:VCARD\r\n"
       "VERSION:2.1\r\n"
       "FN;CHARSET=windows-1256:\xDA\xE1\xED\r\n"
       "NOTE;CHARSET=ISO-8859-6;ENCODING=QUOTED-PRINTABLE:=D9=E4=EA\r\n"
       "TITLE:\xDA\xE1\xED\r\n"
       "END:VCARD\r\n",
       {{texts({{Name, "علي"}, {Info, "علي\r\nوظيفة: علي"}})}},
       "windows-1256"},
      {"Windows-1256 naming no character set",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:\xDA\xE1\xED \xCD\xD3\xE4\r\n"
       "ADR:;;\xD4\xC7\xD1\xDA "
       "\xC7\xE1\xCD\xE3\xD1\xC7;\xC8\xED\xD1\xE6\xCA;;;\xE1\xC8\xE4\xC7\xE4\r\n"
       "END:VCARD\r\n",
       {{texts({{Name, "علي حسن"}, {Address, "شارع الحمرا, بيروت, لبنان"}})}},
       "windows-1256"},
      {"Latin-1 naming no character set",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nN:M\xFCller;Hans;;;\r\n"
       "ADR;HOME:;;M\xFCller Stra\xDF"
       "e 5;K\xF6ln;;;Deutschland\r\nEND:VCARD\r\n",
       {{texts({{Name, "Hans Müller"}, {Address, "Müller Straße 5, Köln, Deutschland"}})}},
       "ISO-8859-1"},
      {"one bad byte in UTF-8, named and not: read with a replacement character",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Zoé \xFF\r\nNOTE;CHARSET=UTF-8:ok \xFF ok\r\n"
       "TEL:01 555555\r\nEND:VCARD\r\n",
       {{texts({{Name, "Zoé \uFFFD"}, {Info, "ok \uFFFD ok"}, {Phone1, "01 555555"}}),
         {{Undecodable, Name, "FN"}, {Undecodable, Info, "NOTE"}}}},
       "UTF-8"},
      {"a wrong character set, and one not known, read as if none were named",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=UTF-8:\xDA\xE1\xED\r\nTEL:01 1\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nFN;CHARSET=x-none:A\r\nNOTE;CHARSET=x-none:سلام\r\nEND:VCARD\r\n",
       {{texts({{Name, "\uFFFD\uFFFD\uFFFD"}, {Phone1, "01 1"}}), {{Undecodable, Name, "FN"}}},
        {texts({{Name, "A"}, {Info, "سلام"}}), {{Undecodable, Info, "NOTE"}}}}},
      {"a note cut inside its last character, as abook writes them",
       "BEGIN:VCARD\nVERSION:2.1\nFN:سامي\nNOTE:ملاحظة \xD8\nEND:VCARD\n",
       {{texts({{Name, "سامي"}, {Info, "ملاحظة \uFFFD"}}), {{Undecodable, Info, "NOTE"}}}},
       "UTF-8"},
      {"an agent's vCard, 2.1 after its AGENT and 3.0 within it, is read into its contact",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Boss\r\nTEL;CELL:03 100000\r\nAGENT:\r\n"
       "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Assistant\r\nTEL;WORK:01 200000\r\nTEL;CELL:03 200000\r\n"
       "END:VCARD\r\nTEL;WORK:01 100000\r\nEMAIL:boss@example.com\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Chief\r\n"
       "AGENT:BEGIN:VCARD\\nFN:Susan Jones\\nTEL:+1 555 0100\\nEND:VCARD\r\n"
       "NOTE:after the agent\r\nEND:VCARD\r\n",
       {{texts({{Name, "Boss"},
                {Info, "وكيل: Assistant, 03 200000, 01 200000"},
                {Mobile, "03 100000"},
                {Phone1, "01 100000"},
                {Email1, "boss@example.com"}})},
        {texts({{Name, "Chief"}, {Info, "after the agent\r\nوكيل: Susan Jones, +1 555 0100"}})}}},
      {"the slots Vardelo wrote its numbers and e-mails from, while they are free",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Slots\r\n"
       "TEL;TYPE=VOICE;X-VARDELO-SLOT=phone2:01 222222\r\n"
       "TEL;TYPE=CELL;X-VARDELO-SLOT=fax:01 999999\r\n"
       "EMAIL;X-VARDELO-SLOT=email2:second@example.com\r\n"
       "TEL;X-VARDELO-SLOT=phone2:01 333333\r\nEND:VCARD\r\n",
       {{texts({{Name, "Slots"},
                {Phone1, "01 333333"},
                {Phone2, "01 222222"},
                {Fax, "01 999999"},
                {Email2, "second@example.com"}})}}},
      {"line breaks within ADR parts, and a LABEL taken when it says what the ADR says",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Agrees\r\n"
       "ADR;TYPE=HOME:;;12 Main St\\nFloor 3;Beirut;;;Lebanon\r\n"
       "LABEL;TYPE=HOME:12 Main St\\nFloor 3\\nBeirut\\nLebanon\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Differs\r\n"
       "ADR:;;12 Main St\\nFloor 3;Beirut;;;Lebanon\r\nLABEL:PO Box 5\\nBeirut\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Parameter\r\n"
       "ADR;LABEL=\"12 Main St^nBeirut\":;;12 Main St;Beirut;;;\r\nEND:VCARD\r\n",
       {{texts({{Name, "Agrees"}, {Address, "12 Main St\r\nFloor 3\r\nBeirut\r\nLebanon"}})},
        {texts({{Name, "Differs"}, {Address, "12 Main St\r\nFloor 3, Beirut, Lebanon"}})},
        {texts({{Name, "Parameter"}, {Address, "12 Main St\r\nBeirut"}})}}},
      {"a line break in a one-line value is passed on, and the next contact still read",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ali\\nHassan\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Next\r\nEND:VCARD\r\n",
       {{texts({{Name, "Ali\r\nHassan"}})}, {texts({{Name, "Next"}})}}},
      {"a byte order mark, lines outside any vCard, and a last one without its END",
       "\xEF\xBB\xBFstray: line\r\nBEGIN:VCARD\r\nFN:One\r\nno colon\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nFN:Two\r\nEMAIL:two@example.com",
       {{texts({{Name, "One"}})}, {texts({{Name, "Two"}, {Email1, "two@example.com"}})}}},
      {"a CSV file holds no vCard",
       "name,mobile\r\nAli,03 111111\r\n",
       {},
       {},
       "it holds no vCard"},
      {"an empty file holds no vCard", "", {}, {}, "it holds no vCard"},
  };
}

// Runs the whole table through the callback form of readVCards(), which hands over contacts one at
// a time in file order and returns what holds for the file as a whole.
TEST(VCardReaderTest, ContactsAsPhonesAndMailProgramsWriteThem) {
  for (const ReadCase& c : readCases()) {
    // Names the case in a failure message, since all cases share the same checks.
    SCOPED_TRACE(c.what);
    std::vector<ReadContact> read;
    // The callback copies each contact into the vector, so the comparison can wait until the
    // reading is over and the totals are known.
    const ContactSource source =
        readVCards(c.file, [&read](const ReadContact& contact) { read.push_back(contact); });
    // An assertion that ends the test, because the loop below uses one index for both lists and
    // would run past the shorter one.
    ASSERT_EQ(read.size(), c.contacts.size());
    for (size_t i = 0; i < read.size(); ++i) {
      // In the 4.0 case, for example, two cell numbers meet one Mobile field: +961-3-111111 fills
      // it and +961-3-222222 becomes an info line. Three other numbers meet two phone fields, so
      // 01-300000 goes to the info too, and of two fax numbers the second does.
      EXPECT_EQ(read[i].texts, c.contacts[i].texts);
      // A change names its kind, the field and the vCard property. FN named as UTF-8 but holding
      // the bytes DA E1 ED gives three replacement characters and one change, {Undecodable, Name,
      // "FN"}: one for the value, not one for each byte.
      EXPECT_EQ(read[i].changes, c.contacts[i].changes);
      // Holds even for the vCard with just an unknown property and a blank FN: it is a contact
      // with ten empty texts, not a problem.
      EXPECT_EQ(read[i].problem, "");
    }
    // An agent's vCard inside another does not count: the file with Boss and Chief has two
    // contacts although it holds four BEGIN lines.
    EXPECT_EQ(source.contacts, c.contacts.size());
    // A set that is named needs no guess. In the case with windows-1256 and ISO-8859-6 the guess
    // comes from TITLE, the value naming none.
    EXPECT_EQ(source.guessedCharset, c.guessedCharset);
    // Empty for a file that could be read. The two cases with a reason are also those that expect
    // no contact.
    EXPECT_EQ(source.status.reason(), c.failure);
  }
}

// The contacts of runs of a file, each read alone with the guess made over the whole file.
std::vector<ReadContact> readInRuns(std::string_view file,
                                    const std::vector<std::string_view>& runs) {
  // Made once from the whole file because a run may hold too little to judge by. A run whose bytes
  // happen to be plain ASCII or valid UTF-8 would otherwise guess differently from its neighbour,
  // and the same bytes would read differently depending on where the cuts fell.
  const VCardCharsetGuess guess(file);
  std::vector<ReadContact> read;
  // The runs are read one after another into one vector, so the contacts keep the order of the
  // file. The guess is shared and read by each call.
  for (const std::string_view run : runs)
    readVCards(run, guess, [&read](const ReadContact& contact) { read.push_back(contact); });
  return read;
}

// Asserts instead of expecting, so that it stops at the first contact that differs: after one
// missing or doubled contact all later ones are shifted, and thousands of messages would bury the
// cause. The assertions leave this function alone; the calling test goes on with its next round.
void expectSameContacts(const std::vector<ReadContact>& read,
                        const std::vector<ReadContact>& whole) {
  // Checked before the loop, which indexes both lists by the size of the first.
  ASSERT_EQ(read.size(), whole.size());
  for (size_t i = 0; i < read.size(); ++i) {
    ASSERT_EQ(read[i].texts, whole[i].texts) << i;
    ASSERT_EQ(read[i].changes, whole[i].changes) << i;
  }
}

// A large file read in runs side by side gives the contacts of the whole file, in its order:
// no run is cut inside a vCard, whatever the vCards around the cuts hold.
TEST(VCardReaderTest, RunsOfALargeFileReadAsTheWholeFile) {
  // Every case of the table in one text, among them a UTF-16 file, a vCard without its END, nested
  // vCards and lines outside any vCard. The CR LF added after each keeps its last line from
  // running into the next case.
  std::string one;
  for (const ReadCase& c : readCases()) one += c.file + "\r\n";
  // Grown past 4 MiB by whole copies of the table, so that even with four pieces each has more
  // than 1 MiB on average and the cuts fall at different places within the table.
  std::string file;
  while (file.size() < (4u << 20) + one.size()) file += one;
  // The measure for all three rounds: not a list written by hand but the reading of the uncut
  // file, which the table test checks case by case for the small files.
  const std::vector<ReadContact> whole = readVCards(file);
  // One piece is the plain case: the single run has to be the file itself.
  for (const size_t pieces : {1u, 2u, 4u}) {
    SCOPED_TRACE(std::to_string(pieces) + " pieces");
    const std::vector<std::string_view> runs = vCardRuns(file, pieces);
    EXPECT_EQ(runs.size(), pieces);
    // Joined again, the runs must give the file byte for byte. That rules out a gap, an overlap
    // and a changed order, which a comparison of contacts alone could miss where the bytes lost
    // lie outside any vCard.
    std::string joined;
    for (const std::string_view run : runs) joined += run;
    EXPECT_EQ(joined, file);
    expectSameContacts(readInRuns(file, runs), whole);
  }
}

// Runs are cut between whole vCards whatever ends the lines of the file.
TEST(VCardReaderTest, RunsAreCutBetweenVCardsWithEveryLineEnd) {
  // The last one, CR CR LF, is what the table knows from an iPhone. A search for a BEGIN after LF
  // alone would find no cut in the file with bare CRs.
  for (const std::string_view end : {"\r\n", "\n", "\r", "\r\r\n"}) {
    // Printed with escapes, since a raw CR or LF would be invisible in the message.
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    std::string file;
    // Each vCard takes a little over 3,000 bytes, so 3 MiB hold about a thousand of them. The
    // number in the name tells them apart, and a contact that is lost, doubled or out of order
    // shows up.
    for (int i = 0; file.size() < (3u << 20); ++i) {
      // The line " folded" begins with a blank and so continues the NOTE before it.
      for (const std::string_view line :
           {"BEGIN:VCARD", "VERSION:3.0", "FN:Name ", "NOTE:", " folded", "END:VCARD"}) {
        file += line;
        if (line == "FN:Name ") file += std::to_string(i);
        // The long note makes up nearly all the bytes, so an even division of the file lands
        // inside a value far more often than at a line end.
        if (line == "NOTE:") file += std::string(3000, 'n');
        file += end;
      }
    }
    const std::vector<std::string_view> runs = vCardRuns(file, 3);
    // Ends this test if the count is wrong: fewer runs would make the checks below pass without
    // any cut to test.
    ASSERT_EQ(runs.size(), 3u);
    for (const std::string_view run : runs) EXPECT_TRUE(run.starts_with("BEGIN:VCARD"));
    const std::vector<ReadContact> whole = readVCards(file);
    // Shows that folding was undone with this line end: the line break and the one blank after it
    // are gone and the two parts stand together. Without this check, whole and runs could agree on
    // the same wrong text.
    EXPECT_EQ(whole.back().texts[static_cast<size_t>(Info)], std::string(3000, 'n') + "folded");
    expectSameContacts(readInRuns(file, runs), whole);
  }
}

// A stray "=" at the end of a quoted-printable value takes the next line in, even one that
// begins a vCard: no run may start there, only after an END.
TEST(VCardReaderTest, NoRunStartsAtABeginThatAValueTakesIn) {
  // The sizes place the middle of the file. This vCard takes about 0.6 MB and the next two about 1
  // MB each, so half of the 2.6 MB lies near 1.3 MB, inside the long note of the second.
  const std::string first =
      "BEGIN:VCARD\r\nFN:A\r\nNOTE:" + std::string(600'000, 'a') + "\r\nEND:VCARD\r\n";
  // From the middle of the file onward, the first BEGIN line is the one that the soft line break
  // after "y=" joins to the value. What follows belongs to the same vCard: FN:Inner is a second
  // name for Soft, and the one END closes it.
  const std::string second =
      "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Soft\r\nNOTE:" + std::string(1'000'000, 'x') +
      "\r\nNOTE;ENCODING=QUOTED-PRINTABLE:y=\r\n"
      "BEGIN:VCARD\r\nFN:Inner\r\nEND:VCARD\r\n";
  const std::string third =
      "BEGIN:VCARD\r\nFN:B\r\nNOTE:" + std::string(1'000'000, 'b') + "\r\nEND:VCARD\r\n";
  const std::string file = first + second + third;
  const std::vector<std::string_view> runs = vCardRuns(file, 2);
  ASSERT_EQ(runs.size(), 2u);
  // The cut comes after the END of the second vCard, past the BEGIN inside it, so the second run
  // is exactly the third vCard.
  EXPECT_EQ(runs[1], third);
  const std::vector<ReadContact> read = readVCards(runs[0]);
  // A and Soft. Had the inner BEGIN been taken for a new vCard, there would be three.
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].texts[static_cast<size_t>(Name)], "Soft");
  // The second NOTE goes on a new line of the info after the first, and its value has the BEGIN
  // line joined directly to the y, without the equals sign.
  EXPECT_TRUE(read[1].texts[static_cast<size_t>(Info)].ends_with("\r\nyBEGIN:VCARD"));
}

}  // namespace
}  // namespace vardelo
