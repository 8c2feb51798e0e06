// Contacts of other programs fitted into cards: every contact with any text becomes one, each
// text as the card window would hold it, and every change is told field by field.
#include "card/card_import.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vardelo {

// GoogleTest finds this through the namespace of ContactChange, so it cannot move into the unnamed
// namespace below. Without it a failed comparison would not show the change in readable form.
void PrintTo(const ContactChange& change, std::ostream* out) {
  *out << "{" << static_cast<int>(change.kind) << ", "
       << kCardKeys[static_cast<size_t>(change.text)] << ", \"" << change.detail << "\"}";
}

namespace {

using Kind = ContactChangeKind;
using Texts = std::vector<std::pair<CardText, std::string>>;  // UTF-8; the others empty

const AnsiText kKey = ansi("§5");

// Texts not listed stay empty. When a text is listed twice the later one wins, which the test of
// field lengths relies on.
ReadContact contactOf(const Texts& texts, std::vector<ContactChange> changes = {}) {
  ReadContact contact;
  for (const auto& [which, text] : texts) contact.texts[static_cast<size_t>(which)] = text;
  contact.changes = std::move(changes);
  return contact;
}

// Each contact meets a new, empty card list, so no result depends on a contact prepared before it.
PreparedContact prepared(const ReadContact& contact) {
  CardList cards(kKey);
  return CardImport(kKey, cards).prepare(contact);
}

// The card as the card window shows it, each text in UTF-8.
std::vector<std::string> shown(const PreparedContact& prepared) {
  // Decoding the stored title and body checks what a saved card would give back; the key has to be
  // the one prepared used.
  const Card card = Card::decoded(kKey, prepared.title, prepared.body);
  std::vector<std::string> texts;
  for (const AnsiText& text : card.texts) texts.push_back(toUtf8(text));
  return texts;
}

// Fills the unlisted texts with empty ones, so a comparison also catches text that lands in a
// field where none is expected.
std::vector<std::string> cardOf(const Texts& texts) {
  std::vector<std::string> card(kCardTextCount);
  for (const auto& [which, text] : texts) card[static_cast<size_t>(which)] = text;
  return card;
}

std::string repeated(const std::string& part, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += (i > 0 ? " " : "") + part;
  return text;
}

// Each row gives a contact, the whole card expected and the changes in their order. A replaced
// character is told once however often it occurs: the name with three Persian yehs and one keheh
// reports just the two letters.
TEST(CardImport, FitsEachTextToItsFieldAndTellsWhatChanged) {
  // Six words of 10 characters and five spaces make 65. The name keeps four words, 43 characters,
  // as a fifth would make 54. The address of 110 characters has no space to cut at, so it is cut
  // at exactly 100.
  const std::string sixWords = repeated("Abdelkader", 6);  // 65 characters
  const std::string longPhone = "0550 1234 5678 9012 3456 7890 12345";
  const std::string longMail = std::string(105, 'a') + "@b.dz";
  struct Row {
    const char* what;
    ReadContact contact;
    Texts card;
    std::vector<ContactChange> changes;
  };
  // The body separator turns into a line break in the general information and into a space
  // elsewhere. A line break in a field of one line becomes one space, even when it is a CR LF
  // pair, and is told as LineBreak. In the row with 480 characters, the line break, the label of 7
  // and one word of 10 bring the text to 499; another word would pass 500, so the other five are
  // told as Cut.
  const Row rows[] = {
      {"digits of other scripts, Persian letters",
       contactOf({{CardText::Name, "علی کریمی"}, {CardText::Mobile, "٠٥٥٠ ۱۲ ٣٤"}}),
       {{CardText::Name, "علي كريمي"}, {CardText::Mobile, "0550 12 34"}},
       {{Kind::Replaced, CardText::Name, "یک"}, {Kind::Replaced, CardText::Mobile, "٠٥۱۲٣٤"}}},
      {"presentation forms, Latin letters the code page lacks, an emoji",
       contactOf({{CardText::Name, "\uFEE3\uFEAE\uFEF3\uFEE2 Muñoz"},
                  {CardText::Info, "ok 😀"},
                  {CardText::Address, "Großstraße 5, À côté, ÉCOLE"}}),
       {{CardText::Name, "مريم Munoz"},
        {CardText::Info, "ok ?"},
        {CardText::Address, "Grossstrasse 5, A côté, ECOLE"}},
       {{Kind::Replaced, CardText::Name, "\uFEE3\uFEAE\uFEF3\uFEE2ñ"},
        {Kind::Replaced, CardText::Info, "😀"},
        {Kind::Replaced, CardText::Address, "ßÀÉ"}}},
      {"the body separator, line breaks",
       contactOf({{CardText::Name, "Ali\nBaba¶"},
                  {CardText::Info, "one¶two\rthree\r\n"},
                  {CardText::Mobile, "1¶2"},
                  {CardText::Email1, "a@b.dz\r\n"}}),
       {{CardText::Name, "Ali Baba "},
        {CardText::Info, "one\r\ntwo\r\nthree\r\n"},
        {CardText::Mobile, "1 2"},
        {CardText::Email1, "a@b.dz "}},
       {{Kind::Replaced, CardText::Name, "¶"},
        {Kind::LineBreak, CardText::Name, ""},
        {Kind::Replaced, CardText::Info, "¶"},
        {Kind::Replaced, CardText::Mobile, "¶"},
        {Kind::LineBreak, CardText::Email1, ""}}},
      {"the codec's wrapper, which would be read back decoded",
       contactOf({{CardText::Name, "\x01\x01\x01\x01x\x01\x01\x01\x01"}}),
       {{CardText::Name, "????x????"}},
       {{Kind::Replaced, CardText::Name, "\x01"}}},
      {"texts too long for their fields, cut before a word",
       contactOf({{CardText::Name, sixWords},
                  {CardText::Info, "note"},
                  {CardText::Mobile, longPhone},
                  {CardText::Email1, longMail}}),
       {{CardText::Name, repeated("Abdelkader", 4)},
        {CardText::Info,
         "note\r\nالاسم: " + sixWords + "\r\nالجوال: " + longPhone + "\r\nالبريد 1: " + longMail},
        {CardText::Mobile, "0550 1234 5678 9012 3456 7890"},
        {CardText::Email1, std::string(100, 'a')}},
       {{Kind::Moved, CardText::Name, ""},
        {Kind::Moved, CardText::Mobile, ""},
        {Kind::Moved, CardText::Email1, ""}}},
      {"general information that cannot hold what is moved into it",
       contactOf({{CardText::Name, sixWords}, {CardText::Info, std::string(480, 'n')}}),
       {{CardText::Name, repeated("Abdelkader", 4)},
        {CardText::Info, std::string(480, 'n') + "\r\nالاسم: Abdelkader"}},
       {{Kind::Moved, CardText::Name, ""}, {Kind::Cut, CardText::Info, repeated("Abdelkader", 5)}}},
      {"general information too long of its own, the reader's changes first",
       contactOf({{CardText::Name, "x"}, {CardText::Info, std::string(520, 'n') + "ی"}},
                 {{Kind::Undecodable, CardText::Info, "NOTE"}}),
       {{CardText::Name, "x"}, {CardText::Info, std::string(500, 'n')}},
       {{Kind::Undecodable, CardText::Info, "NOTE"},
        {Kind::Replaced, CardText::Info, "ی"},
        {Kind::Cut, CardText::Info, std::string(20, 'n') + "ي"}}},
      {"no name: the first e-mail, else the first number, else another text",
       contactOf({{CardText::Name, " "}, {CardText::Phone1, "021"}, {CardText::Email2, "c@d.dz"}}),
       {{CardText::Name, "c@d.dz"}, {CardText::Phone1, "021"}, {CardText::Email2, "c@d.dz"}},
       {}},
      {"no name, only a note",
       contactOf({{CardText::Info, "\r\n  first line\r\nsecond"}}),
       {{CardText::Name, "first line"}, {CardText::Info, "\r\n  first line\r\nsecond"}},
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const PreparedContact fitted = prepared(row.contact);
    // A contact left out has no card to compare, and the assertion ends the whole test, so the
    // rows after it are not tried.
    ASSERT_FALSE(fitted.verdict.leftOut);
    EXPECT_EQ(shown(fitted), cardOf(row.card));
    EXPECT_EQ(toUtf8(fitted.name), cardOf(row.card)[0]);
    // The order counts too: changes the reader brought come first, then the replaced characters,
    // then what was moved or cut.
    EXPECT_EQ(fitted.changes, row.changes);
  }
}

// A text as long as its field stays whole; one more character, and the field keeps what it
// holds while the general information keeps the whole text under the field's name.
TEST(CardImport, EachFieldHoldsAsMuchAsTheCardWindowTakes) {
  // In the order of CardText, since the loop uses one index for labels, limits and texts. The
  // second is empty because the general information is never moved into itself.
  const char* const labels[] = {"الاسم: ",  "",           "الجوال: ",   "الهاتف 1: ", "الهاتف 2: ",
                                "الفاكس: ", "البريد 1: ", "البريد 2: ", "الموقع: ",   "العنوان: "};
  for (size_t i = 0; i < kCardTextCount; ++i) {
    const CardText which = static_cast<CardText>(i);
    SCOPED_TRACE(kCardKeys[i]);
    // A run of digits without spaces leaves no word to cut before, so the cut falls exactly at the
    // limit.
    const std::string fits(kCardTextLimits[i], '7');
    // When the field is the name itself, the text under test replaces the "n" given before it.
    EXPECT_EQ(shown(prepared(contactOf({{CardText::Name, "n"}, {which, fits}})))[i], fits);
    // Too long a general information has nowhere to move to; its excess is told as Cut, as the
    // rows above show.
    if (which == CardText::Info) continue;
    const PreparedContact moved = prepared(contactOf({{CardText::Name, "n"}, {which, fits + "8"}}));
    const std::vector<std::string> card = shown(moved);
    EXPECT_EQ(card[i], fits);
    // The general information was empty, so the label starts it with no line break before.
    EXPECT_EQ(card[1], labels[i] + fits + "8");
    EXPECT_EQ(moved.changes, (std::vector<ContactChange>{{Kind::Moved, which, ""}}));
  }
  // A line break counts two, as the box counts it, and is never cut in half.
  const std::string address = std::string(98, 'x') + "\nyz";
  // With the break counted as two the address is 98 + 2 + 2 = 102 characters. What is kept ends
  // before the break, with no lone carriage return left behind.
  EXPECT_EQ(shown(prepared(contactOf({{CardText::Name, "n"}, {CardText::Address, address}})))[9],
            std::string(98, 'x'));
}

// Spaces, tabs and line breaks alone do not count as text, so such a contact is left out like an
// empty one.
TEST(CardImport, LeavesOutOnlyAContactWithNoTextOrAProblem) {
  EXPECT_EQ(prepared(contactOf({})).verdict.leftOut, LeftOut::NoName);
  EXPECT_EQ(
      prepared(contactOf({{CardText::Name, "  "}, {CardText::Info, "\r\n\t"}})).verdict.leftOut,
      LeftOut::NoName);
  // The name alone would make a card, so this shows that a problem leaves the contact out whatever
  // texts it has.
  ReadContact broken = contactOf({{CardText::Name, "Ali"}});
  broken.problem = "line 3 has 5 fields, the header row 4";
  EXPECT_EQ(prepared(broken).verdict.leftOut, LeftOut::Problem);
}

}  // namespace
}  // namespace vardelo
