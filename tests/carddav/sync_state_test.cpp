// What a sync keeps between runs: every card's place and version on the server, read back
// as written whatever its name holds, in a file of its own for each card file and address.
#include "carddav/sync_state.h"

#include <gtest/gtest.h>

#include "tests/support/headless.h"

namespace vardelo {
namespace {

TEST(SyncState, ReadsBackWhatItWrote) {
  test::TemporaryHome home;
  SyncState state;
  state.syncToken = "http://radicale.org/ns/sync/a\tb";
  // Names hold whatever a card's name may: Arabic, blanks, "%", a tab.
  const std::vector<AnsiText> names = {ansi("أحمد بن علي"), ansi("100% مضمون"),
                                       AnsiText::fromBytes("a\tb"), ansi("Layla")};
  for (size_t i = 0; i < names.size(); ++i)
    state.cards[names[i]] = {.href = "/u/c/" + std::to_string(i) + "%20x.vcf",
                             .etag = "\"e" + std::to_string(i) + "\"",
                             .uid = "uid-" + std::to_string(i),
                             .hash = 0xfedcba9876543210ULL + i};
  const AnsiText path = SyncState::pathFor(ansi(home.root() + "/a.hat"), "https://h/u/c/");
  ASSERT_TRUE(state.save(path).ok());
  EXPECT_TRUE(test::readBytes(toUtf8(path)).starts_with("vardelo-sync 1\r\n"));

  SyncState read;
  ASSERT_TRUE(read.load(path).ok());
  EXPECT_EQ(read.syncToken, state.syncToken);
  ASSERT_EQ(read.cards.size(), names.size());
  for (const auto& [name, card] : state.cards) {
    SCOPED_TRACE(toUtf8(name));
    ASSERT_TRUE(read.cards.contains(name));
    EXPECT_EQ(read.cards.at(name).href, card.href);
    EXPECT_EQ(read.cards.at(name).etag, card.etag);
    EXPECT_EQ(read.cards.at(name).uid, card.uid);
    EXPECT_EQ(read.cards.at(name).hash, card.hash);
  }
}

TEST(SyncState, AMissingFileIsTheFirstSyncAndAForeignOneIsRefused) {
  test::TemporaryHome home;
  SyncState state;
  const AnsiText path = SyncState::pathFor(ansi(home.root() + "/a.hat"), "https://h/u/c/");
  ASSERT_TRUE(state.load(path).ok());
  EXPECT_TRUE(state.cards.empty());
  EXPECT_TRUE(state.syncToken.empty());

  test::writeBytes(toUtf8(path), "card\t/x\t\"1\"\tu\t1\tname\r\n");
  EXPECT_FALSE(state.load(path).ok());
}

TEST(SyncState, OneFileForEachCardFileAndAddress) {
  test::TemporaryHome home;
  const std::string file = home.root() + "/a.hat";
  test::writeBytes(file, "");
  const AnsiText one = SyncState::pathFor(ansi(file), "https://h/u/c/");
  // The same card file by another way of naming it.
  EXPECT_EQ(SyncState::pathFor(ansi(home.root() + "/./a.hat"), "https://h/u/c/"), one);
  EXPECT_NE(SyncState::pathFor(ansi(file), "https://h/u/other/"), one);
  EXPECT_NE(SyncState::pathFor(ansi(home.root() + "/b.hat"), "https://h/u/c/"), one);
  EXPECT_TRUE(toUtf8(one).starts_with(home.settingsFolder() + "/"));
}

}  // namespace
}  // namespace vardelo
