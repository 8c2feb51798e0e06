// The sync of a card file with a real CardDAV server (Radicale on the loopback), as a person
// meets it: the first sync each way, a change on either side and on both, deletions, every
// field in Arabic, a thousand cards, a server that goes away, a wrong password.
#include "carddav/card_sync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "card/card_list.h"
#include "tests/support/headless.h"
#include "tests/support/radicale_server.h"

namespace vardelo {
namespace {

// One key for the writing helpers, the reading helpers and the sync, since all of them open the
// same card file.
const CodecKey kKey(ansi("§5"));

// Takes UTF-8 and stores AnsiText, so tests can write literals as they are. Fields not listed stay
// empty.
Card cardOf(std::string_view name,
            std::initializer_list<std::pair<CardText, std::string_view>> texts) {
  Card card;
  card[CardText::Name] = ansi(name);
  for (const auto& [which, text] : texts) card[which] = ansi(text);
  return card;
}

// A card with every field, all in Arabic where a field takes it.
Card everyField() {
  // The info holds a comma, a semicolon and a line break, which vCard text has to escape; the
  // address has a line break too.
  return cardOf("فاطمة الزهراء بن علي",
                {{CardText::Info, "صديقة من الجامعة\r\nتحب الشعر، والقهوة; كثيراً"},
                 {CardText::Mobile, "0661 23 45 67"},
                 {CardText::Phone1, "021 23 45 67"},
                 {CardText::Phone2, "+213 21 76 54 32"},
                 {CardText::Fax, "021 99 88 77"},
                 {CardText::Email1, "fatima@example.org"},
                 {CardText::Email2, "f.z@example.net"},
                 {CardText::Web, "https://example.org/فاطمة"},
                 {CardText::Address, "12 شارع الأمير عبد القادر\r\nالجزائر العاصمة"}});
}

// Gives each test its own home and its own server, both empty at first. The card file does not
// exist until write() or a sync makes it. The helpers open the file anew on each call instead of
// keeping a CardList, so they see what a sync wrote and a sync sees what they changed.
class Sync : public ::testing::Test {
 protected:
  AnsiText file() const { return ansi(home.root() + "/amis.hat"); }

  // Starts a new list under the file's name and writes it whole, so the cards given are all the
  // file holds. The assertion ends this helper, not the test that called it.
  void write(const std::vector<Card>& cards) const {
    CardList list(kKey);
    list.startNew(file());
    for (const Card& card : cards) {
      const StoredCard stored = card.encoded(kKey);
      list.append(stored.title, stored.body, card.name());
    }
    ASSERT_TRUE(list.write().ok());
  }
  // The cards of the file by name.
  std::map<std::string, Card> cards() const {
    CardList list(kKey);
    list.load(file());
    std::map<std::string, Card> byName;
    // Two cards of one name would leave one entry, the later, so a size checked on this map counts
    // names.
    for (size_t i = 0; i < list.size(); ++i) byName[toUtf8(list.card(i).name())] = list.card(i);
    return byName;
  }
  // One card of the file as the card window would change it.
  void change(const Card& card) const {
    CardList list(kKey);
    list.load(file());
    // Finds the card by the name of its new version, so this helper can change the fields of a
    // card but not rename it.
    ASSERT_TRUE(list.replace(list.lastNamed(card.name()), card).done());
  }
  void remove(std::string_view name) const {
    CardList list(kKey);
    list.load(file());
    ASSERT_TRUE(list.remove(list.lastNamed(ansi(name))).done());
  }

  // An empty password stands for the right one, so a test that wants a refusal has to pass some
  // other text. The progress callback is also the way into the middle of a sync: several tests use
  // it to stop the server or write a card between two steps.
  SyncReport sync(const SyncProgress& progress = {}, std::string password = "") const {
    return syncCardFile({.cardFile = file(),
                         .url = server.addressBookUrl(),
                         .user = server.user(),
                         .password = password.empty() ? server.password() : password,
                         .key = kKey},
                        progress);
  }
  // The server's cards by their FN.
  std::map<std::string, test::ServerCard> onServer() {
    std::map<std::string, test::ServerCard> byName;
    // std::move() only permits the move; the assignment makes it after card.fn has served as the
    // key.
    for (test::ServerCard& card : server.readBack()) byName[card.fn] = std::move(card);
    return byName;
  }
  // The file name of a member, as the harness takes it.
  static std::string fileNameOf(const std::string& href) {
    // "/user/book/a.vcf" gives "a.vcf". Without a slash, npos + 1 wraps to 0 and the whole text is
    // returned.
    return href.substr(href.rfind('/') + 1);
  }

  // Declared before the server, so it is made first and destroyed last.
  test::TemporaryHome home;
  test::RadicaleServer server;
};

// The text in more goes in directly before END:VCARD, so each of its lines must bring its own CR
// LF, or the END would be joined to the last one. N carries the whole name as its given part.
std::string vCard(std::string_view uid, std::string_view fn, std::string_view more = "",
                  std::string_view version = "3.0") {
  return "BEGIN:VCARD\r\nVERSION:" + std::string(version) + "\r\nUID:" + std::string(uid) +
         "\r\nFN:" + std::string(fn) + "\r\nN:;" + std::string(fn) + ";;;\r\n" + std::string(more) +
         "END:VCARD\r\n";
}

// Expects a sync that went through with nothing left out. Called with three zeros after another
// sync, it checks that both sides are settled: a card that kept going back and forth would be
// counted here.
void expectCounts(const SyncReport& report, size_t sent, size_t received, size_t merged) {
  EXPECT_TRUE(report.status.ok()) << report.status.reason();
  EXPECT_EQ(report.sent, sent);
  EXPECT_EQ(report.received, received);
  EXPECT_EQ(report.merged, merged);
  EXPECT_TRUE(report.leftOut.empty());
}

TEST_F(Sync, FirstSyncUpPutsEveryCardOnTheServerWithEveryField) {
  write({everyField(), cardOf("Layla", {{CardText::Mobile, "0550"}})});
  expectCounts(sync(), 2, 0, 0);

  std::map<std::string, test::ServerCard> there = onServer();
  ASSERT_EQ(there.size(), 2u);
  const test::ServerCard& fatima = there.at("فاطمة الزهراء بن علي");
  EXPECT_FALSE(fatima.uid.empty());
  // The card has CR LF between its lines; the value read back from the server has LF.
  EXPECT_EQ(fatima.note, "صديقة من الجامعة\nتحب الشعر، والقهوة; كثيراً");
  ASSERT_EQ(fatima.tel.size(), 4u);
  // The numbers come in the order of the card's fields, so index 0 is Mobile and index 3 is Fax,
  // after the two phones.
  EXPECT_EQ(fatima.tel[0], (test::TypedValue{{"CELL"}, "0661 23 45 67"}));
  EXPECT_EQ(fatima.tel[3], (test::TypedValue{{"FAX"}, "021 99 88 77"}));
  ASSERT_EQ(fatima.email.size(), 2u);
  EXPECT_EQ(fatima.email[1].value, "f.z@example.net");
  EXPECT_EQ(fatima.url, "https://example.org/فاطمة");
  ASSERT_EQ(fatima.adr.size(), 7u);
  // An address of a card is one text, so it goes whole into the street, the third of the seven
  // parts of ADR, with its line break.
  EXPECT_EQ(fatima.adr[2], "12 شارع الأمير عبد القادر\nالجزائر العاصمة");
  EXPECT_EQ(there.at("Layla").tel, (std::vector<test::TypedValue>{{{"CELL"}, "0550"}}));

  // Nothing changed since: nothing goes either way.
  expectCounts(sync(), 0, 0, 0);
}

TEST_F(Sync, FirstSyncDownFillsAMissingCardFile) {
  // One card as version 4.0 and one as 3.0, to show that both are taken. No write() comes first,
  // so the sync has to create the card file.
  ASSERT_EQ(server.putVCard("a.vcf", vCard("a", "أحمد بن علي",
                                           "TEL;TYPE=CELL:0661\r\nEMAIL:ahmed@example.org\r\n"
                                           "NOTE:سطر أول\\nسطر ثان\r\n",
                                           "4.0")),
            201);
  ASSERT_EQ(server.putVCard("b.vcf", vCard("b", "Omar", "ADR:;;5 rue Didouche;Alger;;;\r\n")), 201);
  expectCounts(sync(), 0, 2, 0);

  const std::map<std::string, Card> here = cards();
  ASSERT_EQ(here.size(), 2u);
  const Card& ahmed = here.at("أحمد بن علي");
  EXPECT_EQ(ahmed[CardText::Mobile], ansi("0661"));
  EXPECT_EQ(ahmed[CardText::Email1], ansi("ahmed@example.org"));
  EXPECT_EQ(ahmed[CardText::Info], ansi("سطر أول\r\nسطر ثان"));
  EXPECT_NE(toUtf8(here.at("Omar")[CardText::Address]).find("5 rue Didouche"), std::string::npos);
  expectCounts(sync(), 0, 0, 0);
}

TEST_F(Sync, AChangeOnEachSideGoesToTheOther) {
  write({cardOf("Layla", {{CardText::Mobile, "0550"}}),
         cardOf("Omar", {{CardText::Mobile, "0660"}})});
  expectCounts(sync(), 2, 0, 0);
  change(cardOf("Layla", {{CardText::Mobile, "0551"}}));
  const test::ServerCard omar = onServer().at("Omar");
  // Keeps the file name and the UID, which makes this a new version of the same card and not a
  // second card named Omar.
  ASSERT_EQ(
      server.putVCard(fileNameOf(omar.href), vCard(omar.uid, "Omar", "TEL;TYPE=CELL:0661\r\n")),
      201);

  expectCounts(sync(), 1, 1, 0);
  EXPECT_EQ(onServer().at("Layla").tel, (std::vector<test::TypedValue>{{{"CELL"}, "0551"}}));
  EXPECT_EQ(cards().at("Omar")[CardText::Mobile], ansi("0661"));
  // The server's UID stays the card's.
  EXPECT_EQ(onServer().at("Omar").uid, omar.uid);
  expectCounts(sync(), 0, 0, 0);
}

TEST_F(Sync, AChangeOnBothSidesKeepsBothVersions) {
  write({cardOf("Layla", {{CardText::Mobile, "0550"}, {CardText::Info, "زميلة"}})});
  expectCounts(sync(), 1, 0, 0);
  change(cardOf("Layla", {{CardText::Mobile, "0551"}, {CardText::Info, "زميلة"}}));
  const test::ServerCard layla = onServer().at("Layla");
  ASSERT_EQ(server.putVCard(fileNameOf(layla.href),
                            vCard(layla.uid, "Layla", "TEL;TYPE=CELL:0559\r\nNOTE:زميلة\r\n")),
            201);

  // A card changed on both sides counts as merged and not also as sent or received, although both
  // sides get the result.
  expectCounts(sync(), 0, 0, 1);
  const Card merged = cards().at("Layla");
  EXPECT_EQ(merged[CardText::Mobile], ansi("0551"));
  // The file's number stays in its field, and the server's 0559 is added to the info under a
  // heading. The note is the same on both sides and so appears once.
  EXPECT_EQ(merged[CardText::Info], ansi("زميلة\r\nنسخة الخادم:\r\nالجوال: 0559"));
  // The server has the same, so that every device sees both.
  const test::ServerCard after = onServer().at("Layla");
  EXPECT_EQ(after.tel, (std::vector<test::TypedValue>{{{"CELL"}, "0551"}}));
  EXPECT_EQ(after.note, "زميلة\nنسخة الخادم:\nالجوال: 0559");
  expectCounts(sync(), 0, 0, 0);
}

TEST_F(Sync, DeletionsGoBothWaysAndACardChangedMeanwhileStays) {
  write({cardOf("A", {{CardText::Mobile, "1"}}), cardOf("B", {{CardText::Mobile, "2"}}),
         cardOf("C", {{CardText::Mobile, "3"}}), cardOf("D", {{CardText::Mobile, "4"}})});
  expectCounts(sync(), 4, 0, 0);
  // Taken before anything is deleted, because the file names and UIDs of B, C and D are needed for
  // the changes on the server.
  std::map<std::string, test::ServerCard> there = onServer();
  // A deleted here, B deleted there: each goes from the other side.
  remove("A");
  ASSERT_EQ(server.deleteItem(fileNameOf(there.at("B").href)), 200);
  // C deleted here but changed there, D deleted there but changed here: both kept.
  remove("C");
  ASSERT_EQ(server.putVCard(fileNameOf(there.at("C").href),
                            vCard(there.at("C").uid, "C", "TEL;TYPE=CELL:33\r\n")),
            201);
  ASSERT_EQ(server.deleteItem(fileNameOf(there.at("D").href)), 200);
  change(cardOf("D", {{CardText::Mobile, "44"}}));

  // Deletions count like cards. Sent are the deletion of A and the changed D; received are the
  // deletion of B and the changed C.
  expectCounts(sync(), 2, 2, 0);
  const std::map<std::string, Card> here = cards();
  EXPECT_FALSE(here.contains("A"));
  EXPECT_FALSE(here.contains("B"));
  EXPECT_EQ(here.at("C")[CardText::Mobile], ansi("33"));
  EXPECT_EQ(here.at("D")[CardText::Mobile], ansi("44"));
  there = onServer();
  EXPECT_FALSE(there.contains("A"));
  EXPECT_FALSE(there.contains("B"));
  EXPECT_EQ(there.at("C").tel[0].value, "33");
  EXPECT_EQ(there.at("D").tel[0].value, "44");
  expectCounts(sync(), 0, 0, 0);
}

TEST_F(Sync, AThousandCardsGoUpAndComeDownAlike) {
  std::vector<Card> many;
  // Adding 100000 keeps the numbers at one length, from 0661100000 to 0661100999.
  for (int i = 0; i < 1000; ++i)
    many.push_back(cardOf("بطاقة رقم " + std::to_string(i),
                          {{CardText::Mobile, "0661" + std::to_string(100000 + i)},
                           {CardText::Email1, "p" + std::to_string(i) + "@example.org"}}));
  write(many);
  expectCounts(sync(), 1000, 0, 0);
  EXPECT_EQ(server.readBack().size(), 1000u);
  expectCounts(sync(), 0, 0, 0);

  // A second card file, empty, takes them all.
  const std::map<std::string, Card> first = cards();
  // The card file alone is not enough: the sync files in the settings folder go as well, so that
  // the next call is a first sync and brings the cards down.
  ASSERT_TRUE(std::filesystem::remove(toUtf8(file())));
  for (const auto& entry : std::filesystem::directory_iterator(home.settingsFolder()))
    if (entry.path().filename().string().starts_with("sync-")) std::filesystem::remove(entry);
  expectCounts(sync(), 0, 1000, 0);
  // Compares every field of every card, so a text that changed on its way up or down fails here
  // even though the counts are right.
  EXPECT_EQ(cards(), first);
}

TEST_F(Sync, AServerThatGoesAwayInTheMiddleLeavesTheCardFileAsItWas) {
  std::vector<Card> some;
  for (int i = 0; i < 20; ++i) some.push_back(cardOf("Card " + std::to_string(i), {}));
  write(some);
  // Gives the sync something to bring down too, so the card file would have to change if it
  // succeeded.
  ASSERT_EQ(server.putVCard("x.vcf", vCard("x", "From the server")), 201);
  const std::string before = test::readBytes(toUtf8(file()));
  size_t steps = 0;
  const SyncReport report = sync([&](size_t, size_t) {
    // Counts calls and stops the server at the fifth, when the sync is under way with 21 cards to
    // exchange. The equality makes it stop once.
    if (++steps == 5) server.stop();
  });
  EXPECT_FALSE(report.status.ok());
  // Distinct from Unreachable, which the next test expects from a server that is gone before the
  // sync begins.
  EXPECT_EQ(report.failure, SyncFailure::WentAway);
  // Compared by bytes, so even a rewrite with the same cards would have to give the identical
  // file.
  EXPECT_EQ(test::readBytes(toUtf8(file())), before);
}

TEST_F(Sync, AWrongPasswordOrNoServerChangesNothing) {
  write({cardOf("Layla", {})});
  const std::string before = test::readBytes(toUtf8(file()));
  SyncReport report = sync({}, "not-the-password");
  EXPECT_FALSE(report.status.ok());
  EXPECT_EQ(report.failure, SyncFailure::Authentication);
  EXPECT_EQ(test::readBytes(toUtf8(file())), before);
  // The refused sync has sent nothing. Read before server.stop(), while there is still a server to
  // ask.
  EXPECT_TRUE(server.readBack().empty());

  server.stop();
  report = sync();
  EXPECT_EQ(report.failure, SyncFailure::Unreachable);
  EXPECT_EQ(test::readBytes(toUtf8(file())), before);
  // Neither failed sync may leave a sync file behind: no sync has succeeded yet, so there is
  // nothing to remember for the next one.
  for (const auto& entry : std::filesystem::directory_iterator(home.settingsFolder()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("sync-")) << entry.path();
}

TEST_F(Sync, AChangeOfAnotherDeviceMeanwhileIsNotOverwritten) {
  write({cardOf("Layla", {{CardText::Mobile, "0550"}})});
  expectCounts(sync(), 1, 0, 0);
  change(cardOf("Layla", {{CardText::Mobile, "0551"}}));
  const test::ServerCard layla = onServer().at("Layla");
  // Another device writes the card once this sync has read what changed there.
  bool written = false;
  // The flag lets the other device write once, at the first progress call; later calls would make
  // yet another version of the card.
  const SyncReport report = sync([&](size_t, size_t) {
    if (written) return;
    written = true;
    EXPECT_EQ(server.putVCard(fileNameOf(layla.href),
                              vCard(layla.uid, "Layla", "TEL;TYPE=CELL:0999\r\n")),
              201);
  });
  // The write is refused for this card alone and reported under its name, while the number of the
  // other device stays on the server.
  ASSERT_EQ(report.leftOut.size(), 1u);
  EXPECT_EQ(report.leftOut[0].name, "Layla");
  EXPECT_EQ(onServer().at("Layla").tel[0].value, "0999");
  // The next sync meets both versions and keeps both.
  expectCounts(sync(), 0, 0, 1);
  // Layla had no info, so the text begins with the heading, without an empty line before it.
  EXPECT_EQ(cards().at("Layla")[CardText::Info], ansi("نسخة الخادم:\r\nالجوال: 0999"));
}

TEST_F(Sync, ACardSavedInTheFileMeanwhileIsKept) {
  write({cardOf("Layla", {})});
  ASSERT_EQ(server.putVCard("x.vcf", vCard("x", "Omar")), 201);
  bool saved = false;
  const SyncReport report = sync([&](size_t, size_t) {
    if (saved) return;
    saved = true;
    // A second CardList on the same file plays the open card window. Its card reaches the disk
    // while the sync is running, so a sync that wrote back the cards it read at the start would
    // lose it.
    CardList window(kKey);
    window.load(file());
    EXPECT_TRUE(window.add(cardOf("Saved meanwhile", {})).done());
  });
  EXPECT_TRUE(report.status.ok()) << report.status.reason();
  const std::map<std::string, Card> here = cards();
  EXPECT_TRUE(here.contains("Saved meanwhile"));
  EXPECT_TRUE(here.contains("Omar"));
  EXPECT_TRUE(here.contains("Layla"));
}

TEST_F(Sync, AMergedCardChangedAgainMeanwhileKeepsItsNewVersion) {
  write({cardOf("Layla", {{CardText::Mobile, "0550"}})});
  expectCounts(sync(), 1, 0, 0);
  change(cardOf("Layla", {{CardText::Mobile, "0551"}}));
  const test::ServerCard layla = onServer().at("Layla");
  ASSERT_EQ(
      server.putVCard(fileNameOf(layla.href), vCard(layla.uid, "Layla", "TEL;TYPE=CELL:0559\r\n")),
      201);
  // The window saves the card again while the sync merges it.
  bool saved = false;
  const SyncReport report = sync([&](size_t, size_t) {
    if (saved) return;
    saved = true;
    // A third version beside 0551 in the file and 0559 on the server, written to the file after
    // the sync has begun.
    change(cardOf("Layla", {{CardText::Mobile, "0552"}}));
  });
  expectCounts(report, 0, 0, 1);
  // The newest number from the window stays: neither the merge made from 0551 nor the server's
  // 0559 replaces it.
  EXPECT_EQ(cards().at("Layla")[CardText::Mobile], ansi("0552"));
}

TEST_F(Sync, WhatCannotBeACardIsLeftOutAndSaid) {
  // Two vCards with different UIDs but one name. The card file takes one of them, and the other is
  // reported, not merged into it or dropped in silence.
  ASSERT_EQ(server.putVCard("a.vcf", vCard("a", "Twice", "TEL:1\r\n")), 201);
  ASSERT_EQ(server.putVCard("b.vcf", vCard("b", "Twice", "TEL:2\r\n")), 201);
  const SyncReport report = sync();
  ASSERT_EQ(report.leftOut.size(), 1u);
  EXPECT_EQ(report.leftOut[0].name, "Twice");
  EXPECT_EQ(report.leftOut[0].why, SyncLeftOut::NameTaken);
  EXPECT_EQ(cards().size(), 1u);
  // Said again at every sync until it is settled on the server.
  EXPECT_EQ(sync().leftOut.size(), 1u);
  // A new name for b.vcf ends the clash. The next sync receives it as one card and, as
  // expectCounts() checks, leaves nothing out.
  ASSERT_EQ(server.putVCard("b.vcf", vCard("b", "Twice too", "TEL:2\r\n")), 201);
  expectCounts(sync(), 0, 1, 0);
  EXPECT_EQ(cards().size(), 2u);
}

}  // namespace
}  // namespace vardelo
